// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "view/GeometryGlyphs.h"

#include <QRgb>

#include <cstddef>

namespace ostrane {

// Where composed pixels go: the viewport's top-left pixel in a 32-bit image, and the pixels
// from one line of that image to the next.
struct PixelTarget {
    QRgb* origin;
    std::ptrdiff_t stride;
};

// Copies the pixel rows [top, bottom) of one row of cells whose top is at `cellTop`, from
// `left` to `right` across (device pixels from the viewport's top-left corner), into `target`.
// `glyphs` holds the glyph of every cell the span touches, from the one at `left` on. A whole
// cell's row of pixels goes in one copy whose length the compiler knows for the usual cell
// widths.
void copyGlyphRows(PixelTarget target, const CellGeometry& cell, const QRgb* const* glyphs,
                   int cellTop, int left, int right, int top, int bottom);

} // namespace ostrane
