#include "text/Utf8ToCp437.h"

#include "text/Cp437.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrane {

namespace {

// The code page 437 byte of each character a file may hold, 0 for the others: below U+0800
// (one and two bytes of UTF-8) and in U+2000–U+2FFF (three bytes led by 0xE2), where all the
// characters of the code page lie.
struct Tables {
    std::array<unsigned char, 0x800> low{};
    std::array<unsigned char, 0x1000> e2{};

    Tables()
    {
        for (int byte = 1; byte < 256; ++byte) {
            if (byte == '\t' || byte == '\n' || byte == '\r')
                continue;
            const char32_t c = cp437ToUnicode(static_cast<unsigned char>(byte));
            if (c < 0x20)
                continue;
            if (c < 0x800)
                low[c] = static_cast<unsigned char>(byte);
            else
                e2[c - 0x2000] = static_cast<unsigned char>(byte);
        }
        // The control bytes that stay themselves; the others are refused.
        low['\t'] = '\t';
        low['\n'] = '\n';
        low['\r'] = '\r';
    }
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Whether the 16 bytes at `p` are all printable ASCII (0x20–0x7E), the bulk of most text.
bool printable16(const unsigned char* p)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: bytes from 0x80 on are negative, so below 0x20.
    const __m128i ok = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    return _mm_movemask_epi8(ok) == 0xFFFF;
#else
    for (int i = 0; i < 16; ++i)
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return false;
    return true;
#endif
}

} // namespace

Utf8Step utf8ToCp437(char* bytes, std::size_t count, bool atStart)
{
    const Tables& table = tables();
    auto* const p = reinterpret_cast<unsigned char*>(bytes);
    Utf8Step step;
    std::size_t in = 0;
    std::size_t out = 0;
    const auto stop = [&](bool refused, bool zero) {
        step.read = in;
        step.written = out;
        step.refused = refused;
        step.zero = zero;
        step.multiByte = out != in; // every such character, and the mark, shortens the text
        return step;
    };
    if (atStart && count >= 3 && std::memcmp(p, kUtf8Bom, 3) == 0) {
        in = 3;
    }
    while (in < count) {
        const unsigned char lead = p[in];
        unsigned char byte;
        std::size_t length;
        if (lead == 0xE2 && count - in >= 3) {
            // Box drawing, blocks, shades and the pictures: the bulk of UTF-8 text art, in runs.
            unsigned char refused = 0;
            do {
                const unsigned char second = p[in + 1];
                const unsigned char third = p[in + 2];
                const unsigned char converted = table.e2[(second & 0x3F) << 6 | (third & 0x3F)];
                refused = static_cast<unsigned char>(((second ^ 0x80) | (third ^ 0x80)) & 0xC0)
                    | static_cast<unsigned char>(converted == 0);
                if (refused)
                    break;
                p[out++] = converted;
                in += 3;
            } while (count - in >= 3 && p[in] == 0xE2);
            if (refused)
                return stop(true, false);
            continue;
        } else if (lead >= 0x20 && lead < 0x7F) {
            // A run of printable ASCII, 16 bytes at a time where it is long.
            while (count - in >= 16 && printable16(p + in)) {
                if (out != in)
                    std::memmove(p + out, p + in, 16);
                in += 16;
                out += 16;
            }
            while (in < count && p[in] >= 0x20 && p[in] < 0x7F)
                p[out++] = p[in++];
            continue;
        } else if (lead < 0x80) {
            byte = table.low[lead];
            if (byte == 0)
                return stop(lead != 0, lead == 0);
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            if (in + 1 == count)
                break;
            if (!continuation(p[in + 1]))
                return stop(true, false);
            byte = table.low[(lead & 0x1F) << 6 | (p[in + 1] & 0x3F)];
            length = 2;
        } else if (lead == 0xE2) {
            // Fewer than three bytes left: the next piece completes the character.
            if (count - in == 2 && !continuation(p[in + 1]))
                return stop(true, false);
            break;
        } else if (atStart && in == 0 && lead == 0xEF && count < 3
                   && std::memcmp(p, kUtf8Bom, count) == 0) {
            break; // the start of a byte order mark
        } else {
            // 0x80–0xC1 (a continuation byte, an overlong lead), the leads of characters
            // outside U+0080–U+07FF and U+2000–U+2FFF, and 0xF5–0xFF.
            return stop(true, false);
        }
        if (byte == 0)
            return stop(true, false);
        p[out++] = byte;
        in += length;
    }
    return stop(false, false);
}

namespace {

// What utf8ToCp437 read for a byte it wrote.
char32_t characterBack(unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' ? byte : cp437ToUnicode(byte);
}

} // namespace

std::size_t utf8SizeBack(std::string_view bytes)
{
    std::size_t size = 0;
    for (const char ch : bytes) {
        const char32_t c = characterBack(static_cast<unsigned char>(ch));
        size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    return size;
}

void cp437BackToUtf8(std::string_view bytes, char* out)
{
    for (const char ch : bytes) {
        const char32_t c = characterBack(static_cast<unsigned char>(ch));
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace ostrane
