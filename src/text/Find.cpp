#include "text/Find.h"

#include <array>
#include <cstring>
#include <string>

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

bool matchesAt(const FoldTable& fold, const unsigned char* at, const unsigned char* folded,
               std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i)
        if (fold[at[i]] != folded[i])
            return false;
    return true;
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

struct Needle {
    const FoldTable& fold;
    std::string folded;
    unsigned char first;
    unsigned char firstOther;

    Needle(std::string_view needle, CodePage page) : fold(foldTable(page))
    {
        for (const char ch : needle)
            folded += static_cast<char>(fold[static_cast<unsigned char>(ch)]);
        first = static_cast<unsigned char>(folded[0]);
        firstOther = otherCase(fold, first);
    }
    const unsigned char* bytes() const
    {
        return reinterpret_cast<const unsigned char*>(folded.data());
    }
};

// The first occurrence starting in [from, to), or npos.
std::size_t searchForward(std::string_view text, const Needle& needle, std::size_t from,
                          std::size_t to)
{
    const std::size_t length = needle.folded.size();
    if (text.size() < length)
        return std::string_view::npos;
    const auto* base = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = base + std::min(to, text.size() - length + 1);
    for (const unsigned char* p = base + from; p < end; ++p) {
        p = firstOf(p, end, needle.first, needle.firstOther);
        if (p == end)
            break;
        if (matchesAt(needle.fold, p, needle.bytes(), length))
            return static_cast<std::size_t>(p - base);
    }
    return std::string_view::npos;
}

// The last occurrence starting in [from, to), or npos.
std::size_t searchBackward(std::string_view text, const Needle& needle, std::size_t from,
                           std::size_t to)
{
    const std::size_t length = needle.folded.size();
    if (text.size() < length)
        return std::string_view::npos;
    const auto* base = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const begin = base + from;
    const unsigned char* end = base + std::min(to, text.size() - length + 1);
    while (begin < end) {
        const unsigned char* p = lastOf(begin, end, needle.first, needle.firstOther);
        if (!p)
            break;
        if (matchesAt(needle.fold, p, needle.bytes(), length))
            return static_cast<std::size_t>(p - base);
        end = p;
    }
    return std::string_view::npos;
}

} // namespace

unsigned char foldCase(CodePage page, unsigned char byte)
{
    return foldTable(page)[byte];
}

std::size_t findNext(std::string_view text, std::string_view needle, std::size_t from,
                     CodePage page)
{
    if (needle.empty())
        return std::string_view::npos;
    const Needle folded(needle, page);
    from = std::min(from, text.size());
    const std::size_t found = searchForward(text, folded, from, text.size());
    return found != std::string_view::npos ? found : searchForward(text, folded, 0, from);
}

std::size_t findPrevious(std::string_view text, std::string_view needle, std::size_t before,
                         CodePage page)
{
    if (needle.empty())
        return std::string_view::npos;
    const Needle folded(needle, page);
    before = std::min(before, text.size());
    const std::size_t found = searchBackward(text, folded, 0, before);
    return found != std::string_view::npos ? found
                                           : searchBackward(text, folded, before, text.size());
}

} // namespace ostrane
