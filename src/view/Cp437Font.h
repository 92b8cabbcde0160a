// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

namespace ostrane {

// The view's letters: a bitmap font drawn for code page 437 in an 8 × 16 cell, compiled in so
// that the program needs no font at run time: one glyph per byte of the code page, and one for
// each character of Windows-1252 that the code page lacks (’ “ ” – € Š œ À Ý …), from the same
// face, for text typed on Windows.
constexpr int kFontWidth = 8;
constexpr int kFontHeight = 16;

// One byte per pixel row, top row first; the leftmost pixel is the highest bit.
using FontGlyph = std::array<std::uint8_t, kFontHeight>;

extern const std::array<FontGlyph, 256> kCp437Font;

struct CharacterGlyph {
    char16_t character;
    FontGlyph rows;
};
// In the order of their characters.
extern const std::array<CharacterGlyph, 66> kBeyondCp437Font;

} // namespace ostrane
