#pragma once

#include <array>
#include <cstdint>

namespace ostrane {

// The view's letters: a bitmap font drawn for code page 437 in an 8 × 16 cell, one glyph per
// byte, compiled in so that the program needs no font at run time.
constexpr int kFontWidth = 8;
constexpr int kFontHeight = 16;

// One byte per pixel row, top row first; the leftmost pixel is the highest bit.
using Cp437Glyph = std::array<std::uint8_t, kFontHeight>;

extern const std::array<Cp437Glyph, 256> kCp437Font;

} // namespace ostrane
