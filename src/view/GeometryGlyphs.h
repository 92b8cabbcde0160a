// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace ostrane {

// Shades, blocks and box-drawing characters are drawn from the cell's geometry rather than
// taken from a font, so that neighbouring cells join with no seam and no overlap at any size.
bool isGeometryGlyph(unsigned char byte);

// Whether the glyph's pixels depend on where its cell lies (the shades, whose dot pattern is
// anchored to the document so that it tiles across cells).
bool isShade(unsigned char byte);

struct CellGeometry {
    int width;  // device pixels
    int height; // device pixels
    int unit;   // device pixels per pattern dot and font pixel: the whole part of ratio × zoom
};

// Writes the glyph of `byte` into `mask` (width × height bytes, row by row): 1 where the text
// colour goes, 0 elsewhere. (originX, originY) is the cell's top-left corner in device pixels
// from the start of the document; only shades use it.
void drawGeometryGlyph(unsigned char byte, CellGeometry cell, std::uint64_t originX,
                       std::uint64_t originY, std::uint8_t* mask);

} // namespace ostrane
