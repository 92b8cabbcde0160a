// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Find.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

using FoldTable = std::array<unsigned char, 256>;

constexpr FoldTable asciiFold()
{
    FoldTable fold{};
    for (int byte = 0; byte < 256; ++byte)
        fold[byte] = static_cast<unsigned char>(byte);
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        fold[letter] = static_cast<unsigned char>(letter - 'A' + 'a');
    return fold;
}

constexpr FoldTable makeCp437Fold()
{
    FoldTable fold = asciiFold();
    // Upper case, lower case.
    constexpr unsigned char pairs[][2] = {
        {0x90, 0x82}, {0x8E, 0x84}, {0x8F, 0x86}, {0x92, 0x91}, {0x80, 0x87},
        {0xA5, 0xA4}, {0x99, 0x94}, {0x9A, 0x81}, {0xE4, 0xE5}, {0xE8, 0xED},
    };
    for (const auto& pair : pairs)
        fold[pair[0]] = pair[1];
    return fold;
}

constexpr FoldTable makeWindows1252Fold()
{
    FoldTable fold = asciiFold();
    // À-Þ but × lie thirty-two bytes below their small letters.
    for (int upper = 0xC0; upper <= 0xDE; ++upper)
        if (upper != 0xD7)
            fold[upper] = static_cast<unsigned char>(upper + 0x20);
    constexpr unsigned char pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const auto& pair : pairs)
        fold[pair[0]] = pair[1];
    return fold;
}

constexpr FoldTable kCp437Fold = makeCp437Fold();
constexpr FoldTable kWindows1252Fold = makeWindows1252Fold();

const FoldTable& foldTable(CodePage page)
{
    return page == CodePage::Cp437 ? kCp437Fold : kWindows1252Fold;
}

// The other case of a byte, or the byte itself.
unsigned char otherCase(const FoldTable& fold, unsigned char byte)
{
    if (fold[byte] != byte)
        return fold[byte];
    for (int other = 0; other < 256; ++other)
        if (other != byte && fold[other] == byte)
            return static_cast<unsigned char>(other);
    return byte;
}

// The first of the bytes [p, end) that is `a` or `b`, or end.
const unsigned char* firstOf(const unsigned char* p, const unsigned char* end, unsigned char a,
                             unsigned char b)
{
    if (a == b) {
        const void* found = std::memchr(p, a, static_cast<std::size_t>(end - p));
        return found ? static_cast<const unsigned char*>(found) : end;
    }
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int bits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, wantA), _mm_cmpeq_epi8(v, wantB)));
        if (bits)
            return p + __builtin_ctz(static_cast<unsigned>(bits));
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

// The last of the bytes [begin, end) that is `a` or `b`, or nullptr.
const unsigned char* lastOf(const unsigned char* begin, const unsigned char* end, unsigned char a,
                            unsigned char b)
{
    if (a == b)
        return static_cast<const unsigned char*>(
            ::memrchr(begin, a, static_cast<std::size_t>(end - begin)));
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
    for (; end - begin >= 16; end -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const int bits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, wantA), _mm_cmpeq_epi8(v, wantB)));
        if (bits)
            return end - 16 + (31 - __builtin_clz(static_cast<unsigned>(bits)));
    }
#endif
    while (end > begin)
        if (*--end == a || *end == b)
            return end;
    return nullptr;
}

// The text read through the fold, forward from `at`, or backward from just before `at` (byte i is
// then at[-1 - i]); the two-way search runs the same way over both.
struct Forward {
    const unsigned char* at;
    const FoldTable* fold;
    unsigned char raw(std::size_t i) const { return at[i]; }
    unsigned char operator[](std::size_t i) const { return (*fold)[raw(i)]; }
    // The first i in [from, to) whose byte is `a` or `b`, else `to`.
    std::size_t next(std::size_t from, std::size_t to, unsigned char a, unsigned char b) const
    {
        return static_cast<std::size_t>(firstOf(at + from, at + to, a, b) - at);
    }
};
struct Backward {
    const unsigned char* at;
    const FoldTable* fold;
    unsigned char raw(std::size_t i) const { return *(at - 1 - static_cast<std::ptrdiff_t>(i)); }
    unsigned char operator[](std::size_t i) const { return (*fold)[raw(i)]; }
    std::size_t next(std::size_t from, std::size_t to, unsigned char a, unsigned char b) const
    {
        const unsigned char* p = lastOf(at - to, at - from, a, b);
        return p ? static_cast<std::size_t>(at - 1 - p) : to;
    }
};

// How common a byte is in release notes and art, for choosing the needle's byte to look for
// first: blanks and line breaks, then shades, blocks and box pieces, then letters and digits;
// accented letters, punctuation and the rest least.
int commonness(unsigned char byte)
{
    if (byte == ' ' || byte == '\r' || byte == '\n')
        return 3;
    if (byte >= 0xB0 && byte <= 0xDF)
        return 2;
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ? 1 : 0;
}

} // namespace

// The needle, folded and prepared for a two-way search (Crochemore and Perrin), which compares
// each byte of the text a bounded number of times whatever the needle. Two skips pass over most
// of a text at little cost: to the next place where the needle's rarest byte could stand, found
// 16 bytes at a time; and by the text's byte under the needle's last (Horspool).
class FoldedNeedle {
public:
    FoldedNeedle(std::string_view needle, bool reversed, CodePage page) : fold_(foldTable(page))
    {
        for (const char ch : needle)
            bytes_ += static_cast<char>(fold_[static_cast<unsigned char>(ch)]);
        if (reversed)
            std::reverse(bytes_.begin(), bytes_.end());
        first_ = at(0);
        firstOther_ = otherCase(fold_, first_);
        const std::size_t n = size();
        std::array<std::size_t, 256> skip;
        skip.fill(n);
        std::array<std::size_t, 256> count{};
        for (std::size_t i = 0; i < n; ++i) {
            skip[at(i)] = n - 1 - i;
            ++count[at(i)];
        }
        // Indexed by the text's own byte, which saves folding it on the way.
        for (int byte = 0; byte < 256; ++byte)
            skip_[static_cast<std::size_t>(byte)] = skip[fold_[byte]];
        const auto rarity = [&](std::size_t i) {
            return std::pair{count[at(i)], commonness(at(i))};
        };
        for (std::size_t i = 1; i < n; ++i)
            if (rarity(i) < rarity(rare_))
                rare_ = i;
        rareByte_ = at(rare_);
        rareOther_ = otherCase(fold_, rareByte_);
        // The critical factorisation: the later of the greatest suffixes under either order.
        const auto [ascending, ascendingPeriod] = greatestSuffix(false);
        const auto [descending, descendingPeriod] = greatestSuffix(true);
        split_ = std::max(ascending, descending);
        period_ = ascending >= descending ? ascendingPeriod : descendingPeriod;
        periodic_ = std::memcmp(bytes_.data(), bytes_.data() + period_, split_) == 0;
        if (!periodic_)
            period_ = std::max(split_, n - split_) + 1;
    }

    const FoldTable& fold() const { return fold_; }
    std::size_t size() const { return bytes_.size(); }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    unsigned char first() const { return first_; }
    unsigned char firstOther() const { return firstOther_; }

    // The first place in text[0, length) where the needle starts, or npos.
    template <typename Text>
    std::size_t search(const Text& text, std::size_t length) const
    {
        const std::size_t n = size();
        const std::size_t last = n - 1;
        std::size_t j = 0;
        std::size_t known = 0; // bytes at the start of the needle known to match at j
        while (j + n <= length) {
            // Only while nothing is known, so that a known part is never compared again.
            if (known == 0 && text[j + rare_] != rareByte_) {
                j = text.next(j + rare_ + 1, length - n + rare_ + 1, rareByte_, rareOther_) - rare_;
                continue;
            }
            if (std::size_t skip = skip_[text.raw(j + last)]; skip != 0) {
                // A periodic needle whose last period failed cannot match before that byte.
                if (known != 0 && skip < period_)
                    skip = n - period_;
                known = 0;
                j += skip;
                continue;
            }
            std::size_t i = std::max(split_, known);
            while (i < last && at(i) == text[j + i])
                ++i;
            if (i < last) {
                j += i - split_ + 1;
                known = 0;
                continue;
            }
            i = split_;
            while (i > known && at(i - 1) == text[j + i - 1])
                --i;
            if (i <= known)
                return j;
            j += period_;
            known = periodic_ ? n - period_ : 0;
        }
        return std::string_view::npos;
    }

private:
    // Where the greatest suffix of the needle starts, by byte order or its reverse, and that
    // suffix's period.
    std::pair<std::size_t, std::size_t> greatestSuffix(bool reverseOrder) const
    {
        const std::size_t n = size();
        std::size_t start = 0, j = 1, k = 0, period = 1;
        while (j + k < n) {
            const unsigned char a = at(j + k), b = at(start + k);
            if (a == b) {
                if (++k == period) {
                    j += period;
                    k = 0;
                }
            } else if ((a > b) != reverseOrder) {
                start = j++;
                k = 0;
                period = 1;
            } else {
                j += k + 1;
                k = 0;
                period = j - start;
            }
        }
        return {start, period};
    }

    const FoldTable& fold_;
    std::string bytes_;
    unsigned char first_;
    unsigned char firstOther_;
    std::array<std::size_t, 256> skip_;
    std::size_t rare_ = 0; // where the needle's rarest byte is
    unsigned char rareByte_;
    unsigned char rareOther_;
    std::size_t split_ = 0;
    std::size_t period_ = 1;
    bool periodic_ = false;
};

namespace {

// The first occurrence starting in [from, to), or npos.
std::size_t searchForward(std::string_view text, const FoldedNeedle& needle, std::size_t from,
                          std::size_t to)
{
    const std::size_t length = needle.size();
    if (text.size() < length || from >= (to = std::min(to, text.size() - length + 1)))
        return std::string_view::npos;
    const auto* base = reinterpret_cast<const unsigned char*>(text.data());
    if (length == 1) {
        const unsigned char* p = firstOf(base + from, base + to, needle.first(),
                                         needle.firstOther());
        return p != base + to ? static_cast<std::size_t>(p - base) : std::string_view::npos;
    }
    const std::size_t found = needle.search(Forward{base + from, &needle.fold()},
                                            to - from + length - 1);
    return found != std::string_view::npos ? from + found : found;
}

// The last occurrence starting in [from, to), or npos; `needle` is reversed.
std::size_t searchBackward(std::string_view text, const FoldedNeedle& needle, std::size_t from,
                           std::size_t to)
{
    const std::size_t length = needle.size();
    if (text.size() < length || from >= (to = std::min(to, text.size() - length + 1)))
        return std::string_view::npos;
    const auto* base = reinterpret_cast<const unsigned char*>(text.data());
    if (length == 1) {
        const unsigned char* p = lastOf(base + from, base + to, needle.first(),
                                        needle.firstOther());
        return p ? static_cast<std::size_t>(p - base) : std::string_view::npos;
    }
    // Read backward from the end of the last occurrence there could be.
    const std::size_t end = to + length - 1;
    const std::size_t found = needle.search(Backward{base + end, &needle.fold()}, end - from);
    return found != std::string_view::npos ? end - found - length : found;
}

} // namespace

unsigned char foldCase(CodePage page, unsigned char byte)
{
    return foldTable(page)[byte];
}

TextSearch::TextSearch(std::string_view text, std::string_view needle, std::size_t from,
                       bool forward, CodePage page)
    : text_(text),
      forward_(forward)
{
    if (needle.empty())
        return;
    needle_ = std::make_unique<const FoldedNeedle>(needle, !forward, page);
    from = std::min(from, text.size());
    ranges_ = forward ? Ranges{{{from, text.size()}, {0, from}}}
                      : Ranges{{{0, from}, {from, text.size()}}};
}

TextSearch::~TextSearch() = default;

bool TextSearch::step(std::size_t bytes)
{
    const auto over = [this] {
        while (range_ < ranges_.size() && ranges_[range_].first >= ranges_[range_].second)
            ++range_;
        return range_ == ranges_.size();
    };
    if (over())
        return true;
    auto& [from, to] = ranges_[range_];
    const std::size_t span = std::clamp<std::size_t>(bytes, 1, to - from);
    if (forward_) {
        found_ = searchForward(text_, *needle_, from, from + span);
        from += span;
    } else {
        found_ = searchBackward(text_, *needle_, to - span, to);
        to -= span;
    }
    if (found_ != std::string_view::npos)
        range_ = ranges_.size();
    return over();
}

std::size_t findNext(std::string_view text, std::string_view needle, std::size_t from,
                     CodePage page)
{
    TextSearch search(text, needle, from, true, page);
    while (!search.step(text.size())) {}
    return search.found();
}

std::size_t findPrevious(std::string_view text, std::string_view needle, std::size_t before,
                         CodePage page)
{
    TextSearch search(text, needle, before, false, page);
    while (!search.step(text.size())) {}
    return search.found();
}

} // namespace ostrane
