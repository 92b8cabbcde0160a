// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <string_view>

namespace ostrane {
namespace {

// The five bytes to which Windows-1252 gives no character. unicodeOf still shows something for
// them, so the tests against the code page's own table leave them out.
bool undefinedInWindows1252(int byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// glibc's converters, written apart from this program, for every byte from the space on that
// the code page shows as a character of its own.
TEST(CodePage, AgreesWithGlibcFromTheSpaceOn)
{
    const struct {
        CodePage page;
        const char* charset;
        const char* module;
    } pages[] = {{CodePage::Cp437, "CP437", "IBM437.so"},
                 {CodePage::Windows1252, "WINDOWS-1252", "CP1252.so"}};
    for (const auto& [page, charset, module] : pages) {
        // Naming the byte order keeps a byte order mark out of the output, so each character is
        // exactly four bytes, lowest first.
        const iconv_t converter = iconv_open("UTF-32LE", charset);
        // iconv_open reports failure as -1 cast to its handle type, not as null. The skip leaves
        // the whole test, so the pages after the one that failed are not compared either.
        if (converter == reinterpret_cast<iconv_t>(-1))
            GTEST_SKIP() << "no " << charset << " converter here to compare with (glibc's is a "
                         << "gconv module, " << module << ", which some systems leave out)";
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            // 0x7F is a control character to glibc but a picture here: code page 437 shows it as
            // ⌂.
            if (byte == 0x7F || (page == CodePage::Windows1252 && undefinedInWindows1252(byte)))
                continue;
            char in = static_cast<char>(byte);
            unsigned char out[4] = {};
            // iconv moves both pointers and lowers both counts as it converts, so they are set
            // afresh for each byte.
            char* from = &in;
            char* to = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1, outLeft = sizeof out;
            ASSERT_NE(iconv(converter, &from, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1))
                << charset << " byte " << byte;
            // Puts the four bytes together whatever the machine's own byte order. Byte 0xC9 of
            // code page 437 comes out as 54 25 00 00, which gives 0x2554, ╔.
            const char32_t expected = char32_t(out[0]) | char32_t(out[1]) << 8
                | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
            EXPECT_EQ(unicodeOf(page, static_cast<unsigned char>(byte)), expected)
                << charset << " byte " << byte;
        }
        iconv_close(converter);
    }
}

TEST(CodePage, EachCharacterGoesBackToItsByte)
{
    for (const CodePage page : {CodePage::Cp437, CodePage::Windows1252}) {
        // Zero is left out for Windows-1252, where U+0000 has no byte, as checked below.
        for (int byte = page == CodePage::Cp437 ? 0 : 1; byte < 256; ++byte) {
            if (page == CodePage::Windows1252 && undefinedInWindows1252(byte))
                continue;
            const char32_t c = unicodeOf(page, static_cast<unsigned char>(byte));
            const int back = byteOf(page, c);
            // Must stop on -1, which the cast below would turn into the valid byte 0xFF.
            ASSERT_GE(back, 0) << "byte " << byte;
            // Compares characters, not bytes, because two bytes may show the same one. In
            // Windows-1252, 0x14 shows ¶ as a control's picture, but ¶ goes back to 0xB6, its
            // proper place there.
            EXPECT_EQ(unicodeOf(page, static_cast<unsigned char>(back)), c) << "byte " << byte;
        }
    }
    // The controls show code page 437's pictures in both; what neither has gets no byte.
    EXPECT_EQ(unicodeOf(CodePage::Windows1252, 0x01), U'☺');
    // A byte undefined in Windows-1252 shows code page 437's character, yet the way back prefers
    // the byte that Windows-1252 itself defines: ü gives 0xFC, not 0x81.
    EXPECT_EQ(unicodeOf(CodePage::Windows1252, 0x81), U'ü');
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'ü'), 0xFC);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'¶'), 0xB6);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'•'), 0x95);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'☺'), 0x01);
    EXPECT_EQ(byteOf(CodePage::Cp437, U'¶'), 0x14);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'─'), -1);
    EXPECT_EQ(byteOf(CodePage::Cp437, U'€'), -1);
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'\0'), -1);
    // Code page 437 text keeps its free byte for ’.
    EXPECT_EQ(unicodeOf(CodePage::Cp437, 0x00), U'’');
    EXPECT_EQ(byteOf(CodePage::Windows1252, U'’'), 0x92);
}

// The conversions into memory of exactly the size they announce, as the clipboard allocates it.
std::string utf8Of(std::string_view bytes, CodePage page)
{
    // toUtf8 is given no size, so utf8Size must agree with it exactly: too small and it writes
    // past the string, too large and zeros stay at the end and fail the comparison.
    std::string out(utf8Size(bytes, page), '\0');
    toUtf8(bytes, page, out.data());
    return out;
}

std::u16string utf16Of(std::string_view bytes, CodePage page)
{
    // The size needs no page: in both pages a byte other than CR becomes one unit, and CR none.
    std::u16string out(utf16Size(bytes), u'\0');
    toUtf16(bytes, page, out.data());
    return out;
}

TEST(CodePage, CopiesAreTheCharactersShownInExactUtf8AndUtf16)
{
    using namespace std::literals;
    constexpr CodePage dos = CodePage::Cp437, windows = CodePage::Windows1252;
    // Cases with a zero byte need the sv suffix, since a plain literal would end at it. Bytes
    // depend on their page: 0x92 is Æ in the first and ’ in the second.
    const struct {
        CodePage page;
        std::string_view bytes;
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {dos, "\xC9\xCD\xBB Caf\x82 \x01\t\xDB\xB0\r\n\xC8\xCD\xBC", "╔═╗ Café ☺\t█░\n╚═╝",
         u"╔═╗ Café ☺\t█░\n╚═╝"},
        // The view's line breaks are CR LF; Linux programs want LF alone.
        {dos, "a\r\n\r\nb\r\n", "a\n\nb\n", u"a\n\nb\n"},
        {dos, "", "", u""},
        {dos, "plain ASCII", "plain ASCII", u"plain ASCII"},
        {dos, "\x80\xFF\x7F", "Ç\u00A0⌂", u"Ç\u00A0⌂"},
        {dos, "You\0ll \x92"sv, "You’ll Æ", u"You’ll Æ"},
        {windows,
         "You\x92ll \x93Seeded\x94 \x96 Gr\xF6\xDF"
         "e \x80\r\n",
         "You’ll “Seeded” – Größe €\n", u"You’ll “Seeded” – Größe €\n"},
        {windows, "\x01\t\x81\xFF", "☺\tüÿ", u"☺\tüÿ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(c.bytes, c.page), c.utf8) << c.bytes;
        EXPECT_EQ(utf16Of(c.bytes, c.page), c.utf16) << c.bytes;
    }
    // Every byte on its own but CR: one to three UTF-8 bytes, one UTF-16 unit, the character
    // it shows.
    for (const CodePage page : {dos, windows}) {
        // CR gives nothing even without an LF after it, which is how CR LF becomes LF.
        EXPECT_EQ(utf8Of("\r", page), "");
        EXPECT_EQ(utf16Of("\r", page), u"");
        for (int byte = page == dos ? 0 : 1; byte < 256; ++byte) {
            if (byte == '\r')
                continue;
            const std::string one(1, static_cast<char>(byte));
            const std::u16string unit = utf16Of(one, page);
            ASSERT_EQ(unit.size(), 1u);
            // Tab and LF are copied as themselves, to stay usable as text, although unicodeOf has
            // pictures for the controls.
            const bool kept = byte == '\t' || byte == '\n';
            EXPECT_EQ(char32_t(unit[0]), kept ? char32_t(byte) : unicodeOf(page, one[0])) << byte;
            const std::size_t size = utf8Size(one, page);
            // UTF-8 takes one byte below 0x80, two below 0x800 and three for the rest of what one
            // UTF-16 unit can hold. So Ç, U+00C7, takes two, and the ☺ of byte 0x01, U+263A, takes
            // three.
            EXPECT_EQ(size, unit[0] < 0x80 ? 1u : unit[0] < 0x800 ? 2u : 3u) << byte;
        }
    }
}

} // namespace
} // namespace ostrane
