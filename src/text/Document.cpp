#include "text/Document.h"

#include "text/Failure.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

// One bit for each of the 64 bytes at `p` that is below 14: a zero, tab, LF or CR, or one of
// the other control bytes, which are glyphs like any other. Text is long runs of printable
// bytes, so the scan below looks at these bits only.
std::uint64_t controlBits(const unsigned char* p)
{
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(13);
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes);
        bits |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(below))) << (16 * part);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= std::uint64_t(p[i] < 14) << i;
    return bits;
#endif
}

} // namespace

Document::Document() : starts_{0} {}

Document Document::fromFileBytes(TextBuffer bytes, std::size_t capacity)
{
    Document doc;
    const Scan scan = doc.scanLines(bytes.view());
    doc.width_ = scan.width;
    const std::size_t size = scan.end + scan.lone;
    if (size > std::min(capacity, kMaxCapacity))
        throw overCapacity();
    bytes.reserve(size);
    bytes.resize(size);
    doc.widenLoneBreaks(bytes.data(), scan.end, scan.lone);
    doc.bytes_ = std::move(bytes);
    return doc;
}

Document::Scan Document::scanLines(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t end = bytes.size();
    starts_.reserve(end / 48 + 1);
    std::size_t lone = 0; // lone CRs and LFs seen so far: each adds one byte to the text
    std::uint64_t widest = 0;
    // The column at byte `pos` of the current line is columnBase + (pos - runStart).
    std::uint64_t columnBase = 0;
    std::size_t runStart = 0;
    std::uint64_t skipFirst = 0; // the LF of a CR LF pair that began in the block before
    for (std::size_t block = 0; block < end; block += 64) {
        std::uint64_t bits;
        if (block + 64 <= end) {
            bits = controlBits(p + block);
        } else {
            unsigned char tail[64] = {};
            std::memcpy(tail, p + block, end - block);
            bits = controlBits(tail) & ((std::uint64_t{1} << (end - block)) - 1);
        }
        bits &= ~skipFirst;
        skipFirst = 0;
        for (; bits; bits &= bits - 1) {
            const std::size_t pos = block + static_cast<std::size_t>(__builtin_ctzll(bits));
            std::size_t next = pos + 1; // where the next line starts, at a break
            switch (p[pos]) {
            case 0:
                // The text ends before the first zero byte.
                return {pos, lone, std::max(widest, columnBase + (pos - runStart))};
            case '\t':
                columnBase = nextTabStop(columnBase + (pos - runStart));
                runStart = pos + 1;
                starts_.back() |= kTabFlag;
                continue;
            case '\r':
                if (next < end && p[next] == '\n') {
                    if (next - block < 64)
                        bits &= ~(std::uint64_t{1} << (next - block));
                    else
                        skipFirst = 1;
                    ++next;
                } else {
                    ++lone;
                }
                break;
            case '\n':
                ++lone;
                break;
            default:
                continue;
            }
            widest = std::max(widest, columnBase + (pos - runStart));
            columnBase = 0;
            runStart = next;
            starts_.push_back(static_cast<std::uint32_t>(next + lone));
        }
    }
    return {end, lone, std::max(widest, columnBase + (end - runStart))};
}

void Document::widenLoneBreaks(char* text, std::size_t rawEnd, std::size_t lone) const
{
    // From the last line backwards, so that every move goes to the right over bytes already read.
    for (std::size_t line = starts_.size() - 1; lone > 0; --line) {
        const std::size_t start = starts_[line] & kOffsetMask;
        const std::size_t rawStart = start - lone;
        std::memmove(text + start, text + rawStart, rawEnd - rawStart);
        const bool pair = rawStart >= 2 && text[rawStart - 1] == '\n' && text[rawStart - 2] == '\r';
        rawEnd = rawStart - (pair ? 2 : 1);
        if (!pair)
            --lone;
        text[start - 2] = '\r';
        text[start - 1] = '\n';
    }
}

std::string_view Document::line(std::size_t line) const
{
    const std::size_t start = lineStart(line);
    const std::size_t end = line + 1 < starts_.size() ? lineStart(line + 1) - 2 : bytes_.size();
    return text().substr(start, end - start);
}

std::size_t Document::offsetAt(std::size_t line, std::uint64_t column) const
{
    const std::string_view bytes = this->line(line);
    if (!lineHasTabs(line))
        return static_cast<std::size_t>(std::min<std::uint64_t>(column, bytes.size()));
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        at = bytes[i] == '\t' ? nextTabStop(at) : at + 1;
        if (at > column)
            return i;
    }
    return bytes.size();
}

} // namespace ostrane
