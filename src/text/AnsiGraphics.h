// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

// What the ANSI art reader and the finder of its controls both know: the bytes that act on the
// cursor, and the graphics that colour sequences change.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrane::ansi {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kEndOfFile = 0x1A;

// Counts and positions past this are the same to a picture, and keep the arithmetic small.
constexpr std::uint32_t kMaxParameter = 9999;

// The bytes that act on the cursor instead of being drawn.
inline constexpr std::array<bool, 256> kControls = [] {
    std::array<bool, 256> controls{};
    for (const unsigned char byte :
         {std::uint8_t{'\n'}, std::uint8_t{'\r'}, std::uint8_t{'\t'}, kEndOfFile, kEscape})
        controls[byte] = true;
    return controls;
}();

// The graphics an SGR sequence sets, in 11 bits: the foreground (0-7, or kDefaultColour), the
// background likewise, and bold, blink and reverse. Each parameter keeps some bits and sets
// others, so the pen of a cell is a look-up of these bits.
using Graphics = std::uint16_t;
constexpr Graphics kDefaultColour = 8;
constexpr Graphics kBackgroundShift = 4;
constexpr Graphics kBold = 1 << 8, kBlink = 1 << 9, kReverse = 1 << 10;
constexpr std::size_t kGraphicsCount = 1 << 11;
constexpr Graphics kDefaultGraphics = kDefaultColour | kDefaultColour << kBackgroundShift;

struct GraphicsChange {
    Graphics keep = 0xFFFF, set = 0;
};

// The change each SGR parameter makes; parameters from kNoChange on make none.
constexpr std::size_t kNoChange = 50;
inline constexpr std::array<GraphicsChange, kNoChange + 1> kGraphicsChanges = [] {
    std::array<GraphicsChange, kNoChange + 1> changes{};
    constexpr Graphics foreground = 0xF, background = 0xF << kBackgroundShift;
    changes[0] = {0, kDefaultGraphics};
    changes[1] = {0xFFFF, kBold};
    changes[5] = {0xFFFF, kBlink};
    changes[7] = {0xFFFF, kReverse};
    changes[22] = {static_cast<Graphics>(~kBold), 0};
    changes[25] = {static_cast<Graphics>(~kBlink), 0};
    changes[27] = {static_cast<Graphics>(~kReverse), 0};
    for (Graphics colour = 0; colour < 8; ++colour) {
        changes[30 + colour] = {static_cast<Graphics>(~foreground), colour};
        changes[40 + colour] = {static_cast<Graphics>(~background),
                                static_cast<Graphics>(colour << kBackgroundShift)};
    }
    changes[39] = {static_cast<Graphics>(~foreground), kDefaultColour};
    changes[49] = {static_cast<Graphics>(~background), kDefaultColour << kBackgroundShift};
    return changes;
}();

constexpr GraphicsChange changeOf(std::uint32_t parameter)
{
    return kGraphicsChanges[std::min<std::size_t>(parameter, kNoChange)];
}

constexpr Graphics changeGraphics(Graphics graphics, GraphicsChange change)
{
    return static_cast<Graphics>((graphics & change.keep) | change.set);
}

// `first`, then `then`.
constexpr GraphicsChange operator+(GraphicsChange first, GraphicsChange then)
{
    return {static_cast<Graphics>(first.keep & then.keep),
            static_cast<Graphics>((first.set & then.keep) | then.set)};
}

} // namespace ostrane::ansi
