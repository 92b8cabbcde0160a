// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/CodePage.h"

#include "text/Cp437.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>

namespace ostrane {

namespace {

// Converts bytes of the two code pages to Unicode and back, and whole runs of text to UTF-8 or
// UTF-16. Single characters go through unicodeOf and byteOf. The run conversions look bytes up in
// a 256-entry table, built from unicodeOf once for each page, in which LF and tab stay themselves.
// They come in pairs: the caller gets the size first, then passes a buffer with at least that much
// room, as the writers check no bound and add no terminator. Both halves drop every CR, so a CR LF
// break comes out as LF.
constexpr char16_t kUndefined = 0;
constexpr char32_t kRightQuote = U'\u2019';

// Windows-1252's bytes 0x80-0x9F; the bytes above are Latin-1, the character of their value.
// clang-format off
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};
// clang-format on

char32_t windows1252Of(unsigned char byte)
{
    if (byte >= 0xA0)
        return byte;
    // The bytes Windows-1252 leaves undefined fall through to code page 437, as those below 0x80
    // do: 0x81 becomes ü.
    if (byte >= 0x80 && kWindows1252High[byte - 0x80] != kUndefined)
        return kWindows1252High[byte - 0x80];
    return cp437ToUnicode(byte);
}

using Characters = std::array<char16_t, 256>;

// What each byte but CR becomes in Unicode text: the byte's character, but for LF and tab.
Characters charactersOf(CodePage page)
{
    Characters characters{};
    for (int byte = 0; byte < 256; ++byte)
        characters[byte] = static_cast<char16_t>(unicodeOf(page, static_cast<unsigned char>(byte)));
    characters['\n'] = '\n';
    characters['\t'] = '\t';
    return characters;
}

const Characters& charactersFor(CodePage page)
{
    // Built at the first call for either page; the language makes that initialization happen once
    // even when threads race to it.
    static const Characters cp437 = charactersOf(CodePage::Cp437);
    static const Characters windows1252 = charactersOf(CodePage::Windows1252);
    return page == CodePage::Cp437 ? cp437 : windows1252;
}

} // namespace

char32_t unicodeOf(CodePage page, unsigned char byte)
{
    if (page == CodePage::Windows1252)
        return windows1252Of(byte);
    return byte == 0 ? kRightQuote : cp437ToUnicode(byte);
}

int byteOf(CodePage page, char32_t c)
{
    if (page == CodePage::Cp437) {
        // Tested before the look-up, whose 0 means no such byte: here 0 is a real answer.
        if (c == kRightQuote)
            return 0;
        const unsigned char byte = cp437ByteOf(c);
        return byte == 0 ? -1 : byte;
    }
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<int>(c);
    // The test for kUndefined keeps U+0000 from matching the gap at 0x81.
    for (int byte = 0x80; byte < 0xA0; ++byte)
        if (kWindows1252High[byte - 0x80] != kUndefined && kWindows1252High[byte - 0x80] == c)
            return byte;
    // Past Windows-1252's own characters: the ASCII and the pictures of the controls, which
    // ¶ § • are too, as Windows-1252's 0xB6 0xA7 0x95 above.
    const int byte = cp437ByteOf(c);
    // From 0x80 on the two pages differ: ░ is 0xB0 in code page 437, but 0xB0 here is °, so the
    // answer is -1.
    return byte != 0 && byte < 0x80 ? byte : -1;
}

bool isHighLetter(CodePage page, unsigned char byte)
{
    // The gap from 0x9B to 0x9F holds currency signs; 0xE1 is ß, alone among Greek letters and
    // symbols.
    if (page == CodePage::Cp437)
        return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
    // 0xD7 and 0xF7 are × and ÷, amid the accented letters.
    return (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) || byte == 0x8A || byte == 0x8C
        || byte == 0x8E || byte == 0x9A || byte == 0x9C || byte == 0x9E || byte == 0x9F;
}

std::size_t utf8Size(std::string_view bytes, CodePage page)
{
    const Characters& characters = charactersFor(page);
    std::size_t size = 0;
    for (const char ch : bytes)
        size += ch == '\r' ? 0 : utf8Length(characters[static_cast<unsigned char>(ch)]);
    return size;
}

void toUtf8(std::string_view bytes, CodePage page, char* out)
{
    const Characters& characters = charactersFor(page);
    for (const char ch : bytes) {
        if (ch == '\r')
            continue;
        out = encodeUtf8(characters[static_cast<unsigned char>(ch)], out);
    }
}

std::size_t utf16Size(std::string_view bytes)
{
    // One unit a byte is enough, as the table's characters are each a single char16_t.
    return bytes.size() - static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
}

void toUtf16(std::string_view bytes, CodePage page, char16_t* out)
{
    const Characters& characters = charactersFor(page);
    for (const char ch : bytes)
        if (ch != '\r')
            *out++ = characters[static_cast<unsigned char>(ch)];
}

} // namespace ostrane
