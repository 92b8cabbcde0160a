// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace ostrane {

// The colours of a cell of DOS art: a foreground and a background, each one of the 16 colours
// DOS numbers as the escape sequences do (0 black, 1 red, 2 green, 3 brown, 4 blue, 5 magenta,
// 6 cyan, 7 light grey, and 8-15 their bright forms), or one of the scheme's, which the view
// chooses: text the file leaves in its default colours follows the scheme.
using CellColours = std::uint16_t; // foreground | background << 8

enum ArtColour : std::uint8_t {
    kSchemeText = 16,       // DOS's light grey
    kSchemeBrightText = 17, // DOS's white: bold over the default colour
    kSchemeBackground = 18, // DOS's black
};

constexpr CellColours cellColours(std::uint8_t foreground, std::uint8_t background)
{
    return static_cast<CellColours>(foreground | background << 8);
}
constexpr std::uint8_t foregroundOf(CellColours colours)
{
    return static_cast<std::uint8_t>(colours & 0xFF);
}
constexpr std::uint8_t backgroundOf(CellColours colours)
{
    return static_cast<std::uint8_t>(colours >> 8);
}

constexpr CellColours kDefaultColours = cellColours(kSchemeText, kSchemeBackground);

} // namespace ostrane
