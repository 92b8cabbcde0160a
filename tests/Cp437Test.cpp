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

TEST(Cp437, CopyOfAMixedLineIsExactUtf8)
{
    const std::string line = "\xC9\xCD\xBB Caf\x82 \x01\t\xDB\xB0\r\n\xC8\xCD\xBC";
    EXPECT_EQ(cp437ToUtf8(line), "╔═╗ Café ☺\t█░\r\n╚═╝");
}

} // namespace
} // namespace ostrane
