#include "text/Document.h"

#include "text/Failure.h"

#include <algorithm>
#include <cstring>

namespace ostrane {

namespace {

// Index of the first byte at or after `from` that is a zero, tab, LF or CR (any byte below
// 14 stops the search; the caller looks at it). Eight bytes at a time, since text is long
// stretches of printable bytes.
std::size_t findControl(const unsigned char* p, std::size_t from, std::size_t end)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    std::size_t i = from;
    while (i + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // A high bit set for each byte below 14; only bytes above a true one can be false hits.
        const std::uint64_t below = (word - ones * 14) & ~word & highs;
        if (below)
            return i + static_cast<std::size_t>(__builtin_ctzll(below) / 8);
        i += 8;
    }
    while (i < end && p[i] >= 14)
        ++i;
    return i;
}

} // namespace

Document::Document() : starts_{0} {}

Document Document::fromFileBytes(TextBuffer bytes, std::size_t capacity)
{
    capacity = std::min(capacity, kMaxCapacity);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t end = bytes.size();

    Document doc;
    doc.starts_.reserve(end / 48 + 1);
    std::size_t lone = 0; // lone CRs and LFs seen so far: each adds one byte to the text
    std::uint64_t column = 0;
    std::uint64_t widest = 0;
    std::size_t i = 0;
    while (i < end) {
        const std::size_t next = findControl(p, i, end);
        column += next - i;
        i = next;
        if (i == end)
            break;
        switch (p[i]) {
        case 0:
            end = i;
            continue;
        case '\t':
            column = nextTabStop(column);
            doc.starts_.back() |= kTabFlag;
            ++i;
            continue;
        case '\r':
            if (i + 1 < end && p[i + 1] == '\n')
                i += 2;
            else
                ++lone, ++i;
            break;
        case '\n':
            ++lone, ++i;
            break;
        default:
            ++column, ++i;
            continue;
        }
        widest = std::max(widest, column);
        column = 0;
        doc.starts_.push_back(static_cast<std::uint32_t>(i + lone));
    }
    doc.width_ = std::max(widest, column);

    const std::size_t size = end + lone;
    if (size > capacity)
        throw overCapacity();
    bytes.reserve(size);
    bytes.resize(size);

    // Widen lone breaks from the last line backwards, so every move goes to the right over
    // bytes already read.
    char* text = bytes.data();
    std::size_t rawEnd = end;
    for (std::size_t line = doc.starts_.size() - 1; lone > 0; --line) {
        const std::size_t start = doc.starts_[line] & kOffsetMask;
        const std::size_t rawStart = start - lone;
        std::memmove(text + start, text + rawStart, rawEnd - rawStart);
        const bool pair = rawStart >= 2 && text[rawStart - 1] == '\n' && text[rawStart - 2] == '\r';
        rawEnd = rawStart - (pair ? 2 : 1);
        if (!pair)
            --lone;
        text[start - 2] = '\r';
        text[start - 1] = '\n';
    }
    doc.bytes_ = std::move(bytes);
    return doc;
}

std::string_view Document::line(std::size_t line) const
{
    const std::size_t start = lineStart(line);
    const std::size_t end = line + 1 < starts_.size() ? lineStart(line + 1) - 2 : bytes_.size();
    return text().substr(start, end - start);
}

std::uint64_t Document::columnOf(std::size_t line, std::size_t offset) const
{
    if (!lineHasTabs(line))
        return offset;
    const std::string_view bytes = this->line(line).substr(0, offset);
    std::uint64_t column = 0;
    for (const char ch : bytes)
        column = ch == '\t' ? nextTabStop(column) : column + 1;
    return column;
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
