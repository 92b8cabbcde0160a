// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace ostrane {
namespace {

TEST(Cp437, ControlBytesShowTheirPictures)
{
    // The pictures of 0x01-0x1F and 0x7F are the code page's own, not in any converter.
    // clang-format off
    const char32_t pictures[] = {
        U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', // 00
        U'◘',  U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼', // 08
        U'►',  U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', // 10
        U'↑',  U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼', // 18
    };
    // clang-format on
    for (int byte = 0; byte < 0x20; ++byte)
        EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(byte)), pictures[byte])
            << "byte " << byte;
    EXPECT_EQ(cp437ToUnicode(0x7F), U'⌂');
}

TEST(Cp437, AgreesWithGlibcFromTheSpaceOn)
{
    // glibc's converter, written apart from this program, for every byte it shows as itself.
    const iconv_t converter = iconv_open("UTF-32LE", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "no CP437 converter here to compare with (glibc's is a gconv module, "
                        "IBM437.so, which some systems leave out)";
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F)
            continue;
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* from = &in;
        char* to = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &from, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1))
            << "byte " << byte;
        const char32_t expected = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
            | char32_t(out[3]) << 24;
        EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
    iconv_close(converter);
}

TEST(Cp437, EveryByteHasItsOwnCharacter)
{
    std::u32string seen;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(seen.find(c), std::u32string::npos) << "byte " << byte;
        seen += c;
        // And each character its byte back.
        EXPECT_EQ(cp437ByteOf(c), byte) << "byte " << byte;
    }
    EXPECT_EQ(cp437ByteOf(U'\u20AC'), 0); // €
}

} // namespace
} // namespace ostrane
