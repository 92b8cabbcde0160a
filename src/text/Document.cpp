#include "text/Document.h"

#include "text/Failure.h"
#include "text/Utf8ToCp437.h"
#include "text/WindowsText.h"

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

Document::Document()
{
    starts_.push_back(0);
}

Document Document::fromFileBytes(std::string_view bytes, std::size_t capacity)
{
    DocumentBuilder builder(capacity, bytes.size());
    builder.append(bytes);
    return builder.finish();
}

std::size_t Document::lineOf(std::size_t offset) const
{
    const std::uint32_t* const first = starts_.data();
    const std::uint32_t* const after =
        std::partition_point(first + 1, first + starts_.size(),
                             [&](std::uint32_t start) { return (start & kOffsetMask) <= offset; });
    return static_cast<std::size_t>(after - first) - 1;
}

std::string_view Document::line(std::size_t line) const
{
    const std::size_t start = lineStart(line);
    const std::size_t end = line + 1 < starts_.size() ? lineStart(line + 1) - 2 : text_.size();
    return text().substr(start, end - start);
}

std::pair<const Document::TabMark*, const Document::TabMark*>
Document::marksOf(std::size_t line) const
{
    const std::size_t start = lineStart(line);
    const std::size_t end = start + this->line(line).size();
    const TabMark* first =
        std::partition_point(marks_.data(), marks_.data() + marks_.size(),
                             [&](const TabMark& mark) { return mark.offset <= start; });
    const TabMark* last =
        std::partition_point(first, marks_.data() + marks_.size(),
                             [&](const TabMark& mark) { return mark.offset <= end; });
    return {first, last};
}

std::size_t Document::offsetAt(std::size_t line, std::uint64_t column) const
{
    const std::string_view bytes = this->line(line);
    if (!lineHasTabs(line))
        return static_cast<std::size_t>(std::min<std::uint64_t>(column, bytes.size()));
    const std::size_t start = lineStart(line);
    const auto [first, last] = marksOf(line);
    const TabMark* next = std::partition_point(
        first, last, [&](const TabMark& mark) { return mark.column <= column; });
    std::size_t at = next == first ? start : next[-1].offset;
    std::uint64_t reached = next == first ? 0 : next[-1].column;
    // No byte past the next mark's tab can hold the column, and that tab may.
    const std::size_t limit = next == last ? start + bytes.size() : next->offset - 1;
    const std::size_t walkEnd = std::min(limit, at + kMarkSpacing);
    for (; at < walkEnd; ++at) {
        const std::uint64_t after = text_[at] == '\t' ? nextTabStop(reached) : reached + 1;
        if (after > column)
            return at - start;
        reached = after;
    }
    // From here to the limit lies no tab.
    return static_cast<std::size_t>(std::min<std::uint64_t>(at + (column - reached), limit))
        - start;
}

std::uint64_t Document::columnAt(std::size_t line, std::size_t offset) const
{
    if (!lineHasTabs(line))
        return offset;
    const std::size_t start = lineStart(line);
    const std::size_t target = start + offset;
    const auto [first, last] = marksOf(line);
    const TabMark* next = std::partition_point(
        first, last, [&](const TabMark& mark) { return mark.offset <= target; });
    std::size_t at = next == first ? start : next[-1].offset;
    std::uint64_t column = next == first ? 0 : next[-1].column;
    const std::size_t walkEnd = std::min(target, at + kMarkSpacing);
    for (; at < walkEnd; ++at)
        column = text_[at] == '\t' ? nextTabStop(column) : column + 1;
    return column + (target - walkEnd);
}

DocumentBuilder::DocumentBuilder(std::size_t capacity, std::size_t expectedSize)
    : capacity_(std::min(capacity, Document::kMaxCapacity))
{
    // The file's size, and a little over for the read that finds its end; lone line breaks
    // grow the text past it later, if there are any. Lines are rarely shorter than 32 bytes.
    expected_ = std::min(expectedSize, capacity_);
    doc_.text_.reserve(expected_ + 64);
    doc_.starts_.reserve(expected_ / 32 + 16);
}

std::span<char> DocumentBuilder::room(std::size_t most)
{
    LargeArray<char>& text = doc_.text_;
    const std::size_t size = text.size();
    // One byte past the capacity may be read, to tell a text that passes it.
    const std::size_t wanted = std::min(most, capacity_ + 1 - size);
    if (text.capacity() == size)
        text.reserve(std::min(capacity_ + 1, std::max(size + wanted, size + size / 2)));
    return {text.data() + size, std::min(wanted, text.capacity() - size)};
}

inline void DocumentBuilder::startLine(std::size_t start)
{
    if (start > capacity_) [[unlikely]]
        throw overCapacity();
    doc_.starts_.push_back(static_cast<std::uint32_t>(start));
    markFrom_ = start;
}

bool DocumentBuilder::append(std::string_view bytes)
{
    // In pieces, so that the lone breaks of one piece are few enough to list.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    while (!bytes.empty()) {
        const std::span<char> into = room(std::min(bytes.size(), kPiece));
        std::memcpy(into.data(), bytes.data(), into.size());
        if (!take(into.size()))
            return false;
        bytes.remove_prefix(into.size());
    }
    return !ended_;
}

bool DocumentBuilder::take(std::size_t count)
{
    if (ended_)
        return false;
    if (count == 0)
        return true;
    std::size_t base = doc_.text_.size();
    if (utf8_ == Utf8::Refused)
        return scan(base, count);
    // An incomplete character left at the text's end is read again with the bytes after it;
    // it stood in the index as columns of the last line only.
    base -= partial_;
    count += partial_;
    column_ -= partial_;
    doc_.text_.setSize(base);
    partial_ = 0;
    char* const bytes = doc_.text_.data() + base;
    const bool atStart = fileStart_;
    if (atStart)
        bom_ = count >= 3 && std::memcmp(bytes, kUtf8Bom, 3) == 0;
    const Utf8Step step = utf8ToCp437(bytes, count, atStart);
    fileStart_ = atStart && step.read == 0 && !step.refused && !step.zero;
    if (step.refused) {
        const bool converted = utf8_ == Utf8::Converting || step.multiByte;
        utf8_ = Utf8::Refused;
        if (!converted)
            return scan(base, count); // every byte is as read
        return scan(0, restoreFileBytes(base + step.written, base + step.read, base + count));
    }
    if (step.multiByte)
        utf8_ = Utf8::Converting;
    if (step.zero) {
        bytes[step.written] = 0;
        return scan(base, step.written + 1);
    }
    partial_ = count - step.read;
    std::memmove(bytes + step.written, bytes + step.read, partial_);
    return scan(base, step.written + partial_);
}

std::size_t DocumentBuilder::restoreFileBytes(std::size_t converted, std::size_t rawFrom,
                                              std::size_t rawEnd)
{
    LargeArray<char>& text = doc_.text_;
    const std::size_t bom = bom_ ? 3 : 0;
    const std::size_t restored = bom + utf8SizeBack({text.data(), converted});
    // Nothing after a zero byte is shown: the bytes are kept up to it, and it ends the scan.
    const void* const zero = std::memchr(text.data() + rawFrom, 0, rawEnd - rawFrom);
    if (zero)
        rawEnd = static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) + 1;
    const std::size_t total = restored + (rawEnd - rawFrom);
    if (total - (zero ? 1 : 0) > capacity_)
        throw overCapacity(); // the file's own bytes are more than the text can hold
    text.setSize(rawEnd);
    text.reserve(total);
    char* const all = text.data();
    std::memmove(all + restored, all + rawFrom, rawEnd - rawFrom);
    // The text written so far is moved to end where its bytes end, then turned back from the
    // start: each byte read lies at or after the bytes written for it.
    std::memmove(all + restored - converted, all, converted);
    cp437BackToUtf8({all + restored - converted, converted}, all + bom);
    std::memcpy(all, kUtf8Bom, bom);
    text.setSize(0);
    windowsText_.reset();
    doc_.starts_.setSize(0);
    doc_.starts_.push_back(0);
    doc_.marks_.clear();
    doc_.width_ = 0;
    column_ = 0;
    markFrom_ = 0;
    taken_ = 0;
    pendingCr_ = false;
    return total;
}

bool DocumentBuilder::scan(std::size_t base, std::size_t count)
{
    if (count == 0)
        return true;
    // The bytes lie in the room past the text's end; the byte at `pos` will be at
    // base + pos + (the lone breaks before it) once they are widened.
    const auto* p = reinterpret_cast<const unsigned char*>(doc_.text_.data() + base);
    std::size_t end = count;
    loneBreaks_.clear();
    const auto textOffset = [&](std::size_t pos) { return base + pos + loneBreaks_.size(); };
    // The column at byte `pos` of the current line is columnBase + (pos - runStart).
    std::uint64_t columnBase = column_;
    std::size_t runStart = 0;
    std::uint64_t skipFirst = 0; // the LF of a CR LF pair that began in the block before

    if (pendingCr_) {
        // The CR is already in the text; an LF after it makes a pair, anything else a lone CR.
        pendingCr_ = false;
        if (p[0] == '\n')
            skipFirst = runStart = 1;
        else
            loneBreaks_.push_back(0);
        startLine(base + 1);
    }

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
                ended_ = true;
                end = pos;
                bits = 0;
                block = end; // leaves both loops
                continue;
            case '\t': {
                columnBase = nextTabStop(columnBase + (pos - runStart));
                runStart = pos + 1;
                doc_.starts_.back() |= Document::kTabFlag;
                const std::size_t after = textOffset(pos + 1);
                if (after - markFrom_ >= Document::kMarkSpacing) {
                    if (after > capacity_)
                        throw overCapacity();
                    doc_.marks_.push_back({static_cast<std::uint32_t>(after), columnBase});
                    markFrom_ = after;
                }
                continue;
            }
            case '\r':
                if (next == end) {
                    // Whether an LF follows, the next bytes tell.
                    pendingCr_ = true;
                    continue;
                }
                if (p[next] == '\n') {
                    // A pair stays as it is.
                    if (next - block < 64)
                        bits &= ~(std::uint64_t{1} << (next - block));
                    else
                        skipFirst = 1;
                    ++next;
                    break;
                }
                [[fallthrough]];
            case '\n': loneBreaks_.push_back(static_cast<std::uint32_t>(next)); break;
            default: continue;
            }
            doc_.width_ = std::max(doc_.width_, columnBase + (pos - runStart));
            columnBase = 0;
            runStart = next;
            startLine(textOffset(next));
        }
    }
    if (pendingCr_) {
        doc_.width_ = std::max(doc_.width_, columnBase + (end - 1 - runStart));
        column_ = 0;
    } else if (ended_) {
        doc_.width_ = std::max(doc_.width_, columnBase + (end - runStart));
        column_ = 0;
    } else {
        column_ = columnBase + (end - runStart);
    }
    // The file's own bytes, while they are in the cache; bytes taken while the file may still be
    // UTF-8 are ASCII, which tells nothing but lies beside what does.
    if (utf8_ == Utf8::Refused)
        windowsText_.read(reinterpret_cast<const char*>(p), end, base);
    widenLoneBreaks(base, end);
    return !ended_;
}

void DocumentBuilder::widenLoneBreaks(std::size_t base, std::size_t length)
{
    LargeArray<char>& text = doc_.text_;
    const std::size_t size = base + length + loneBreaks_.size();
    if (size > capacity_)
        throw overCapacity();
    taken_ += length;
    text.setSize(base + length);
    if (size > text.capacity()) {
        // Once: room for the rest of the file at the rate of lone breaks seen so far (sizes
        // are below 2^31, so the product fits). Past the size the file said it had, by half again.
        const std::size_t wanted = taken_ < expected_
            ? std::uint64_t{size} * expected_ / taken_ + 64
            : text.capacity() + text.capacity() / 2;
        text.reserve(std::min(capacity_, std::max(size, wanted)));
    }
    text.setSize(size);
    // From the last break to the first, so that every byte moves once, to its final place.
    // Offsets count from the text's start: a lone CR left by the bytes before lies at base - 1.
    char* const all = text.data();
    std::size_t segmentEnd = base + length;
    for (std::size_t j = loneBreaks_.size(); j-- > 0;) {
        const std::size_t after = base + loneBreaks_[j];
        std::memmove(all + after + j + 1, all + after, segmentEnd - after);
        all[after + j - 1] = '\r';
        all[after + j] = '\n';
        segmentEnd = after - 1;
    }
}

Document DocumentBuilder::finish()
{
    LargeArray<char>& text = doc_.text_;
    if (partial_ > 0) {
        // The file ends inside a character: it is not UTF-8.
        const std::size_t end = text.size();
        // A file of ASCII but these bytes is code page 437 whatever they are: they are not judged.
        if (utf8_ == Utf8::Converting) {
            utf8_ = Utf8::Refused;
            scan(0, restoreFileBytes(end - partial_, end - partial_, end));
        }
        partial_ = 0;
    }
    if (utf8_ != Utf8::Converting) {
        windowsText_.end(text.data() + text.size(), text.size());
        doc_.codePage_ = windowsText_.codePage();
        if (doc_.codePage_ == CodePage::Cp437 && windowsText_.hasApostrophes())
            markApostrophes(text.data(), text.size());
    }
    utf8_ = Utf8::Refused;
    if (pendingCr_) {
        pendingCr_ = false;
        if (text.size() + 1 > capacity_)
            throw overCapacity();
        text.reserve(text.size() + 1);
        text.push_back('\n');
        startLine(text.size());
    }
    doc_.width_ = std::max(doc_.width_, column_);
    column_ = 0;
    doc_.text_.shrinkToFit();
    doc_.starts_.shrinkToFit();
    return std::move(doc_);
}

} // namespace ostrane
