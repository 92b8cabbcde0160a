// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Cp437.h"

#include <gtest/gtest.h>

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
