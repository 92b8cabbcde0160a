// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Document.h"

#include "text/Failure.h"
#include "text/Sauce.h"
#include "text/Utf8.h"
#include "text/Utf8ToCp437.h"
#include "text/WindowsText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

// One bit for each of the 64 bytes at `p` that is below 28: a zero, tab, LF or CR, an escape,
// which may begin the sequences of ANSI art, or one of the other control bytes, which are
// glyphs like any other. Text is long runs of printable bytes, so the scan below looks at these
// bits only.
std::uint64_t controlBits(const unsigned char* p)
{
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(27);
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
        bits |= std::uint64_t(p[i] < 28) << i;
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

Document Document::fromCells(LargeArray<char> text, LargeArray<CellColours> colours)
{
    Document doc;
    const std::string_view bytes(text.data(), text.size());
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string_view::npos;
         end = bytes.find("\r\n", start)) {
        doc.width_ = std::max<std::uint64_t>(doc.width_, end - start);
        start = end + 2;
        doc.starts_.push_back(static_cast<std::uint32_t>(start));
    }
    doc.width_ = std::max<std::uint64_t>(doc.width_, bytes.size() - start);
    doc.text_ = std::move(text);
    doc.colours_ = std::move(colours);
    return doc;
}

bool Document::showsSameAs(const Document& other) const
{
    return text() == other.text() && codePage_ == other.codePage_
        && colours_.size() == other.colours_.size()
        && std::equal(colours_.data(), colours_.data() + colours_.size(), other.colours_.data());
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

void DocumentBuilder::append(std::string_view bytes)
{
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    while (!bytes.empty()) {
        const std::span<char> into = room(std::min(bytes.size(), kPiece));
        std::memcpy(into.data(), bytes.data(), into.size());
        take(into.size());
        bytes.remove_prefix(into.size());
    }
}

void DocumentBuilder::take(std::size_t count)
{
    doc_.text_.setSize(doc_.text_.size() + count);
    if (doc_.text_.size() > capacity_)
        throw overCapacity(); // the file's bytes alone pass it
    held_ += count;
    // Read once as many bytes are held as are kept back, so that the bytes kept back, which
    // move with the text read before them, move at most once for each byte read.
    if (held_ >= 2 * kMaxTrailer)
        read(held_ - kMaxTrailer, false);
}

void DocumentBuilder::read(std::size_t count, bool last)
{
    if (form_ == Form::Undecided)
        decideForm(last);
    const std::size_t base = doc_.text_.size() - held_;
    switch (form_) {
    case Form::Undecided: return; // a UTF-16 candidate, read whole at the end
    case Form::Bytes: return readBytes(base, count, last);
    case Form::Utf8: return readUtf8(base, count, last);
    case Form::Utf16: return readUtf16(doc_.text_[0] == '\xFE');
    }
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The bytes of a file after FF FE or FE FF that tell whether it is UTF-16.
constexpr std::size_t kUtf16Sample = std::size_t{64} << 10;

// Whether UTF-16 units are text rather than 8-bit bytes read in pairs: at least half of them
// are Latin-1, punctuation or box drawing, where in 8-bit text nearly every pair of bytes is a
// letter of some Asian script.
bool looksLikeUtf16(std::string_view units, bool bigEndian)
{
    std::size_t textLike = 0;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const auto high = static_cast<unsigned char>(units[i + (bigEndian ? 0 : 1)]);
        textLike += high == 0 || (high >= 0x20 && high <= 0x25);
    }
    return textLike * 4 >= units.size();
}

// The byte of view text for each character of a Unicode file up to U+266B, past which neither
// code page has any; -1 when none: tab, LF and CR are themselves, and a character whose byte
// a view shows as one of them (○ ◙ ♪) or a control character has none.
struct ViewBytes {
    static constexpr char32_t kEnd = 0x2670;
    std::array<std::array<std::int16_t, kEnd>, 2> byte;
    // The same for UTF-16, where a zero is a blank and a control character its picture, as an
    // 8-bit file shows them; one entry more, -1, for every character past them.
    std::array<std::array<std::int16_t, kEnd + 1>, 2> utf16;
    // Code page 437 view text as Windows-1252, -1 where it lacks the character.
    std::array<std::int16_t, 256> toWindows1252;

    ViewBytes()
    {
        for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252}) {
            auto& table = byte[static_cast<int>(page)];
            table.fill(-1);
            // Where two bytes show a character, the later is its own (Windows-1252's ¶ § •).
            for (int b = 0; b < 256; ++b) {
                const char32_t c = unicodeOf(page, static_cast<unsigned char>(b));
                if (b != '\t' && b != '\n' && b != '\r' && c >= 0x20 && c != 0x7F && c < kEnd)
                    table[c] = static_cast<std::int16_t>(b);
            }
            for (const char kept : {'\t', '\n', '\r'})
                table[static_cast<unsigned char>(kept)] = kept;
            auto& wide = utf16[static_cast<int>(page)];
            std::copy(table.begin(), table.end(), wide.begin());
            wide[kEnd] = -1;
            wide[0] = ' ';
            for (char32_t c = 1; c < 0x20; ++c)
                wide[c] = static_cast<std::int16_t>(c);
            wide[0x7F] = 0x7F;
        }
        for (int b = 0; b < 256; ++b) {
            const bool kept = b == '\t' || b == '\n' || b == '\r';
            toWindows1252[b] = kept ? static_cast<std::int16_t>(b)
                                    : of(CodePage::Windows1252,
                                         unicodeOf(CodePage::Cp437, static_cast<unsigned char>(b)));
        }
    }
    std::int16_t of(CodePage page, char32_t c) const
    {
        return c < kEnd ? byte[static_cast<int>(page)][c] : std::int16_t{-1};
    }
};

const ViewBytes& viewBytes()
{
    static const ViewBytes built;
    return built;
}

// Turns code page 437 view text into Windows-1252 where it lies; false, with nothing changed,
// when some character has no byte there.
bool toWindows1252(char* text, std::size_t size)
{
    const ViewBytes& table = viewBytes();
    auto* const p = reinterpret_cast<unsigned char*>(text);
    for (std::size_t i = 0; i < size; ++i)
        if (table.toWindows1252[p[i]] < 0)
            return false;
    for (std::size_t i = 0; i < size; ++i)
        p[i] = static_cast<unsigned char>(table.toWindows1252[p[i]]);
    return true;
}

// What a byte of view text stood for in a UTF-8 file.
char32_t characterBack(CodePage page, unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' ? byte : unicodeOf(page, byte);
}

// The UTF-16 character at `at` (advanced past it) of a file of `size` bytes.
template <bool kBigEndian>
char32_t utf16At(const unsigned char* p, std::size_t size, std::size_t& at)
{
    const auto unitAt = [&](std::size_t i) {
        return kBigEndian ? char32_t(p[i]) << 8 | p[i + 1] : char32_t(p[i + 1]) << 8 | p[i];
    };
    const char32_t unit = unitAt(at);
    at += 2;
    if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < size) {
        const char32_t second = unitAt(at);
        if (second >= 0xDC00 && second < 0xE000) {
            at += 2;
            return 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
        }
    }
    return unit; // a lone surrogate stays one, which no code page has
}

// Writes the byte of view text in `page` of each character of a UTF-16 file from `at` on, in
// place from `out`, '?' for one it lacks; or, `untilLacking`, stops at the first it lacks.
// ASCII, which both code pages have, goes first: a zero is a blank, a control character its
// picture, as an 8-bit file shows them.
template <bool kBigEndian>
void writeUtf16(unsigned char* p, std::size_t size, CodePage page, bool untilLacking,
                std::size_t& at, std::size_t& out)
{
    const std::int16_t* const bytes = viewBytes().utf16[static_cast<int>(page)].data();
    const auto byteOf = [&](char32_t c) { return bytes[std::min(c, ViewBytes::kEnd)]; };
    // Copies: the bytes written through `p` might otherwise be them.
    std::size_t in = at;
    std::size_t to = out;
    constexpr std::size_t kBlock = 64;
    while (in + 1 < size) {
        // A block of characters that the table has, without a branch for each: into a buffer,
        // since the block's own bytes are needed again when one is not there.
        const std::size_t count = std::min((size - in) / 2, kBlock);
        unsigned char block[kBlock];
        int all = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = in + 2 * k;
            const int byte = byteOf(kBigEndian ? char32_t(p[i]) << 8 | p[i + 1]
                                               : char32_t(p[i + 1]) << 8 | p[i]);
            block[k] = static_cast<unsigned char>(byte);
            all |= byte;
        }
        if (all >= 0) {
            std::memcpy(p + to, block, count);
            to += count;
            in += 2 * count;
            continue;
        }
        // A surrogate pair, or a character the code page lacks: the block one at a time.
        for (const std::size_t end = in + 2 * count; in < end;) {
            std::size_t next = in;
            const int byte = byteOf(utf16At<kBigEndian>(p, size, next));
            if (byte < 0 && untilLacking) {
                at = in;
                out = to;
                return;
            }
            p[to++] = static_cast<unsigned char>(byte < 0 ? '?' : byte);
            in = next;
        }
    }
    at = in;
    out = to;
}

// Adds the characters of a UTF-16 file from `at` on that each code page lacks.
template <bool kBigEndian>
void countLackingUtf16(const unsigned char* p, std::size_t size, std::size_t at,
                       std::array<std::size_t, 2>& lacking)
{
    const ViewBytes& table = viewBytes();
    while (at + 1 < size) {
        const char32_t c = utf16At<kBigEndian>(p, size, at);
        if (c >= 0x80) {
            lacking[0] += table.of(CodePage::Cp437, c) < 0;
            lacking[1] += table.of(CodePage::Windows1252, c) < 0;
        }
    }
}

} // namespace

void DocumentBuilder::decideForm(bool last)
{
    const std::string_view start(doc_.text_.data(), held_);
    form_ = Form::Utf8;
    if (start.starts_with(kUtf8Bom)) {
        skip_ = kUtf8Bom.size();
    } else if (start.starts_with(kUtf16LeBom) || start.starts_with(kUtf16BeBom)) {
        if (!last) {
            form_ = Form::Undecided;
            return;
        }
        const bool bigEndian = start[0] == '\xFE';
        if (held_ % 2 == 0 && looksLikeUtf16(start.substr(2, kUtf16Sample), bigEndian))
            form_ = Form::Utf16;
        else if (!bigEndian)
            skip_ = kUtf16LeBom.size();
    }
}

void DocumentBuilder::readBytes(std::size_t base, std::size_t count, bool last)
{
    const std::string_view bytes(doc_.text_.data() + base, count);
    // CRs at the end wait for the bytes after them, which may make them part of CR CR LF.
    std::size_t waiting = 0;
    while (!last && waiting < 2 && waiting < count && bytes[count - 1 - waiting] == '\r')
        ++waiting;
    held_ -= count - waiting;
    scan(base, count - waiting, held_);
}

void DocumentBuilder::readUtf8(std::size_t base, std::size_t count, bool last)
{
    constexpr std::size_t kFewDamaged = 16;
    constexpr std::size_t kContinuationPerDamaged = 50;
    char* const bytes = doc_.text_.data() + base;
    const std::size_t skipped = std::exchange(skip_, 0);
    const std::size_t damagedBefore = damaged_.size();
    std::size_t in = skipped;
    std::size_t out = 0;
    // Nothing read stood for more than its own byte: the text is the file's bytes already, the
    // byte order mark left out.
    const auto asRead = [&] { return continuation_ + (in - out) - skipped == 0; };
    for (;;) {
        const Utf8Step step = utf8ToCp437(bytes, count, in, out);
        if (doc_.codePage_ == CodePage::Windows1252
            && !toWindows1252(bytes + out, step.written - out))
            return refuseUtf8(base + step.written, base + out, base + step.read, base + held_,
                              false, last);
        in = step.read;
        out = step.written;
        if (step.stop == Utf8Stop::End || (step.stop == Utf8Stop::Cut && !last))
            break;
        if (step.stop == Utf8Stop::Other) {
            int byte = viewBytes().of(doc_.codePage_, step.character);
            if (byte < 0 && doc_.codePage_ == CodePage::Cp437 && damaged_.empty()
                && viewBytes().of(CodePage::Windows1252, step.character) >= 0
                && toWindows1252(doc_.text_.data(), base + out)) {
                doc_.codePage_ = CodePage::Windows1252;
                byte = viewBytes().of(CodePage::Windows1252, step.character);
            }
            if (byte < 0)
                return refuseUtf8(base + out, base + out, base + in, base + held_, asRead(), last);
            bytes[out++] = static_cast<char>(byte);
            in += step.length;
            continue;
        }
        // A damaged byte, or a character cut by the file's end, which is each of its bytes:
        // shown as its code page 437 glyph, in a file where those are few.
        const std::size_t continuation = continuation_ + (in - out) - skipped;
        if (doc_.codePage_ == CodePage::Windows1252
            || (damaged_.size() >= kFewDamaged
                && (damaged_.size() + 1) * kContinuationPerDamaged > continuation))
            return refuseUtf8(base + out, base + out, base + in, base + held_, asRead(), last);
        damaged_.push_back(base + out);
        bytes[out++] = bytes[in++];
    }
    continuation_ += (in - out) - skipped;
    // CRs at the end wait for the bytes after them, which may make them part of CR CR LF.
    std::size_t waiting = 0;
    while (!last && waiting < 2 && waiting < out && bytes[out - 1 - waiting] == '\r')
        ++waiting;
    const std::size_t unread = held_ - in;
    std::memmove(bytes + out, bytes + in, unread);
    doc_.text_.setSize(base + out + unread);
    held_ = waiting + unread;
    const std::size_t scanned = out - waiting;
    scan(base, scanned, held_);
    // The damaged bytes read now have moved with the line breaks before them.
    for (std::size_t i = damagedBefore; i < damaged_.size(); ++i) {
        const auto raw = static_cast<std::uint32_t>(damaged_[i] - base);
        const auto dropped = std::lower_bound(drops_.begin(), drops_.end(), raw) - drops_.begin();
        const auto at = raw - static_cast<std::uint32_t>(dropped);
        const auto widened = std::upper_bound(loneBreaks_.begin(), loneBreaks_.end(), at)
            - loneBreaks_.begin();
        damaged_[i] = base + at + static_cast<std::size_t>(widened);
    }
    if (last && !damaged_.empty() && damaged_.size() * kContinuationPerDamaged > continuation_) {
        const std::size_t end = doc_.text_.size();
        refuseUtf8(end, end, end, end, continuation_ == 0, true);
    }
}

void DocumentBuilder::refuseUtf8(std::size_t viewEnd, std::size_t cp437From, std::size_t rawFrom,
                                 std::size_t rawEnd, bool asRead, bool last)
{
    LargeArray<char>& text = doc_.text_;
    const std::size_t base = text.size() - held_;
    const std::size_t rawSize = rawEnd - rawFrom;
    form_ = Form::Bytes;
    if (asRead) {
        // The text scanned so far is the file's own bytes: ASCII, and damaged bytes that were
        // too few to refuse the file before its end. Windows text is told from all of them.
        windowsText_.read(text.data(), base, 0);
        if (viewEnd != rawFrom)
            std::memmove(text.data() + viewEnd, text.data() + rawFrom, rawSize);
        text.setSize(viewEnd + rawSize);
        held_ = viewEnd + rawSize - base;
        damaged_.clear();
        skip_ = 0;
        return read(last ? held_ : held_ > kMaxTrailer ? held_ - kMaxTrailer : 0, last);
    }
    const CodePage page = doc_.codePage_;
    std::size_t restored = 0;
    {
        std::size_t next = 0; // the next damaged byte
        for (std::size_t i = 0; i < viewEnd; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (next < damaged_.size() && damaged_[next] == i) {
                ++next;
                ++restored;
            } else {
                restored += utf8Length(characterBack(i < cp437From ? page : CodePage::Cp437, byte));
            }
        }
    }
    const std::size_t total = restored + rawSize;
    if (total > capacity_ + 1)
        throw overCapacity(); // the file's own bytes are more than the text can hold
    text.setSize(rawEnd);
    text.reserve(total);
    char* const all = text.data();
    std::memmove(all + restored, all + rawFrom, rawSize);
    // The text written so far is moved to end where its bytes end, then turned back from the
    // start: each byte read lies at or after the bytes written for it.
    const std::size_t from = restored - viewEnd;
    std::memmove(all + from, all, viewEnd);
    char* out = all;
    std::size_t next = 0;
    for (std::size_t i = 0; i < viewEnd; ++i) {
        const auto byte = static_cast<unsigned char>(all[from + i]);
        if (next < damaged_.size() && damaged_[next] == i) {
            ++next;
            *out++ = static_cast<char>(byte);
        } else {
            out = encodeUtf8(characterBack(i < cp437From ? page : CodePage::Cp437, byte), out);
        }
    }
    text.setSize(total);
    damaged_.clear();
    restart(total);
    read(last ? held_ : held_ > kMaxTrailer ? held_ - kMaxTrailer : 0, last);
}

void DocumentBuilder::restart(std::size_t held)
{
    doc_.starts_.setSize(0);
    doc_.starts_.push_back(0);
    doc_.marks_.clear();
    doc_.width_ = 0;
    doc_.codePage_ = CodePage::Cp437;
    column_ = 0;
    markFrom_ = 0;
    taken_ = 0;
    held_ = held;
    skip_ = 0;
    continuation_ = 0;
    windowsText_.reset();
}

void DocumentBuilder::readUtf16(bool bigEndian)
{
    LargeArray<char>& text = doc_.text_;
    auto* const p = reinterpret_cast<unsigned char*>(text.data());
    const std::size_t size = text.size();
    const auto write = bigEndian ? writeUtf16<true> : writeUtf16<false>;
    // Characters are shown in code page 437 when it has every one of them, else in the code
    // page that lacks the fewest; a character both lack is shown as '?', as Windows writes it
    // in a code page that lacks it: the font draws no other script, and the bytes read in pairs
    // would show nothing of the text at all. Most files are read once, in code page 437; the
    // others are counted from the first character it lacks.
    std::size_t at = 2;
    std::size_t out = 0;
    write(p, size, CodePage::Cp437, true, at, out);
    if (at + 1 < size) {
        std::array<std::size_t, 2> lacking{};
        (bigEndian ? countLackingUtf16<true> : countLackingUtf16<false>)(p, size, at, lacking);
        const ViewBytes& table = viewBytes();
        for (std::size_t i = 0; i < out; ++i)
            lacking[1] += table.toWindows1252[p[i]] < 0;
        if (lacking[0] > lacking[1]) {
            doc_.codePage_ = CodePage::Windows1252;
            for (std::size_t i = 0; i < out; ++i)
                p[i] = static_cast<unsigned char>(
                    table.toWindows1252[p[i]] < 0 ? '?' : table.toWindows1252[p[i]]);
        }
        write(p, size, doc_.codePage_, false, at, out);
    }
    text.setSize(out);
    held_ = 0;
    scan(0, out, 0);
}

void DocumentBuilder::scan(std::size_t base, std::size_t count, std::size_t tail)
{
    // The bytes lie in the room past the text's end; the byte at `pos` will be at
    // base + pos + (lone breaks before it) - (CRs dropped before it) once they are moved.
    auto* const p = reinterpret_cast<unsigned char*>(doc_.text_.data() + base);
    const std::size_t end = count;
    const std::size_t present = count + tail; // the bytes that may be looked at past a CR
    const bool zeroIsFileByte = form_ == Form::Bytes;
    loneBreaks_.clear();
    drops_.clear();
    const auto textOffset = [&](std::size_t pos) {
        return base + pos + loneBreaks_.size() - drops_.size();
    };
    // The column at byte `pos` of the current line is columnBase + (pos - runStart).
    std::uint64_t columnBase = column_;
    std::size_t runStart = 0;
    std::uint64_t carried = 0; // bits of the next block already taken by a break
    for (std::size_t block = 0; block < end; block += 64) {
        std::uint64_t bits;
        if (block + 64 <= end) {
            bits = controlBits(p + block);
        } else {
            unsigned char rest[64] = {};
            std::memcpy(rest, p + block, end - block);
            bits = controlBits(rest) & ((std::uint64_t{1} << (end - block)) - 1);
        }
        bits &= ~carried;
        carried = 0;
        // Takes the byte at `pos`, part of a break.
        const auto taken = [&](std::size_t pos) {
            if (pos - block < 64)
                bits &= ~(std::uint64_t{1} << (pos - block));
            else
                carried |= std::uint64_t{1} << (pos - block - 64);
        };
        for (; bits; bits &= bits - 1) {
            const std::size_t pos = block + static_cast<std::size_t>(__builtin_ctzll(bits));
            std::size_t next = pos + 1; // where the next line starts, at a break
            switch (p[pos]) {
            case 0:
                // A file's zero byte is a blank cell; in the text of a Unicode file the byte
                // stands for a character.
                if (zeroIsFileByte)
                    p[pos] = ' ';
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
                if (next < present && p[next] == '\n') {
                    // A pair stays as it is.
                    taken(next);
                    ++next;
                    break;
                }
                if (next + 1 < present && p[next] == '\r' && p[next + 1] == '\n') {
                    // CR CR LF, a CR LF converted once more: one break, the first CR dropped.
                    drops_.push_back(static_cast<std::uint32_t>(pos));
                    taken(next);
                    taken(next + 1);
                    next += 2;
                    break;
                }
                [[fallthrough]];
            case '\n': loneBreaks_.push_back(static_cast<std::uint32_t>(next)); break;
            case 0x1B: escape_ = true; continue;
            default: continue;
            }
            doc_.width_ = std::max(doc_.width_, columnBase + (pos - runStart));
            columnBase = 0;
            runStart = next;
            startLine(textOffset(next));
        }
    }
    column_ = columnBase + (end - runStart);
    // The file's own bytes, while they are in the cache.
    if (form_ == Form::Bytes)
        windowsText_.read(reinterpret_cast<const char*>(p), end, base);
    rearrange(base, end, tail);
}

void DocumentBuilder::rearrange(std::size_t base, std::size_t length, std::size_t tail)
{
    LargeArray<char>& text = doc_.text_;
    char* all = text.data();
    if (!drops_.empty()) {
        // Forward, each byte moving once, to its place before the lone breaks widen.
        std::size_t to = base + drops_[0];
        for (std::size_t j = 0; j < drops_.size(); ++j) {
            const std::size_t from = base + drops_[j] + 1;
            const std::size_t until = j + 1 < drops_.size() ? base + drops_[j + 1]
                                                            : base + length + tail;
            std::memmove(all + to, all + from, until - from);
            to += until - from;
        }
        std::size_t dropped = 0;
        for (std::uint32_t& after : loneBreaks_) {
            while (dropped < drops_.size() && drops_[dropped] < after)
                ++dropped;
            after -= static_cast<std::uint32_t>(dropped);
        }
        length -= drops_.size();
        text.setSize(base + length + tail);
    }
    const std::size_t size = base + length + loneBreaks_.size();
    if (size > capacity_ || size + tail > capacity_ + 1)
        throw overCapacity();
    taken_ += length;
    if (size + tail > text.capacity()) {
        // Once: room for the rest of the file at the rate of lone breaks seen so far (sizes
        // are below 2^31, so the product fits). Past the size the file said it had, by half again.
        const std::size_t wanted = taken_ < expected_
            ? std::uint64_t{size} * expected_ / taken_ + 64
            : text.capacity() + text.capacity() / 2;
        text.reserve(std::min(capacity_ + 1, std::max(size + tail, wanted)));
        all = text.data();
    }
    // From the last break to the first, so that every byte moves once, to its final place;
    // the bytes still to read move with the last ones.
    std::size_t segmentEnd = base + length + tail;
    for (std::size_t j = loneBreaks_.size(); j-- > 0;) {
        const std::size_t after = base + loneBreaks_[j];
        std::memmove(all + after + j + 1, all + after, segmentEnd - after);
        all[after + j - 1] = '\r';
        all[after + j] = '\n';
        segmentEnd = after - 1;
    }
    text.setSize(size + tail);
}

Document DocumentBuilder::finish()
{
    LargeArray<char>& text = doc_.text_;
    // The trailer lies among the bytes held, which are the file's last.
    const std::string_view held(text.data() + text.size() - held_, held_);
    std::size_t trailer = trailerOf(held.substr(held_ - std::min(held_, kMaxTrailer))).size;
    // A UTF-16 file's last character may end in the DOS end of file: 00 1A.
    if (form_ == Form::Undecided && held.starts_with(kUtf16BeBom) && (held_ - trailer) % 2 != 0
        && trailer < held_ && held[held_ - trailer - 1] == '\0')
        ++trailer;
    text.setSize(text.size() - trailer);
    held_ -= trailer;
    read(held_, true);
    if (form_ == Form::Bytes) {
        windowsText_.end(text.data() + text.size(), text.size());
        doc_.codePage_ = windowsText_.codePage();
        if (doc_.codePage_ == CodePage::Cp437 && windowsText_.hasApostrophes())
            markApostrophes(text.data(), text.size());
    }
    doc_.width_ = std::max(doc_.width_, column_);
    column_ = 0;
    doc_.text_.shrinkToFit();
    doc_.starts_.shrinkToFit();
    return std::move(doc_);
}

} // namespace ostrane
