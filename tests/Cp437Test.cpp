#include "text/Cp437.h"

#include <gtest/gtest.h>

namespace ostrane {
namespace {

TEST(Cp437, KnownCodePoints)
{
    const struct {
        unsigned char byte;
        char32_t unicode;
    } cases[] = {
        {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x0F, U'☼'}, {0x1F, U'▼'}, {0x20, U' '},
        {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'}, {0xB0, U'░'},
        {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'},
        {0xDB, U'█'}, {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp437ToUnicode(c.byte), c.unicode) << "byte " << int(c.byte);
}

TEST(Cp437, EveryByteHasItsOwnCharacter)
{
    std::u32string seen;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(seen.find(c), std::u32string::npos) << "byte " << byte;
        seen += c;
    }
}

// The conversions into memory of exactly the size they announce, as the clipboard allocates it.
std::string utf8Of(std::string_view bytes)
{
    std::string out(utf8Size(bytes), '\0');
    cp437ToUtf8(bytes, out.data());
    return out;
}

std::u16string utf16Of(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    cp437ToUtf16(bytes, out.data());
    return out;
}

TEST(Cp437, CopiesAreExactUtf8AndUtf16)
{
    const struct {
        std::string_view bytes;
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"\xC9\xCD\xBB Caf\x82 \x01\t\xDB\xB0\r\n\xC8\xCD\xBC", "╔═╗ Café ☺\t█░\r\n╚═╝",
         u"╔═╗ Café ☺\t█░\r\n╚═╝"},
        {"", "", u""},
        {"plain ASCII", "plain ASCII", u"plain ASCII"},
        {"\x80\xFF\x7F", "Ç\u00A0⌂", u"Ç\u00A0⌂"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(utf16Of(c.bytes), c.utf16) << c.bytes;
    }
    // Every byte on its own: one to three UTF-8 bytes, one UTF-16 unit, the same character.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::u16string unit = utf16Of(one);
        ASSERT_EQ(unit.size(), 1u);
        const bool kept = byte == '\t' || byte == '\r' || byte == '\n';
        EXPECT_EQ(char32_t(unit[0]), kept ? char32_t(byte) : cp437ToUnicode(one[0])) << byte;
        const std::size_t size = utf8Size(one);
        EXPECT_EQ(size, unit[0] < 0x80 ? 1u : unit[0] < 0x800 ? 2u : 3u) << byte;
    }
}

} // namespace
} // namespace ostrane
