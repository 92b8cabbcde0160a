// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/GlyphRows.h"

#include <algorithm>
#include <cstring>

namespace ostrane {

namespace {

// `Width`: the cell width when it is known at compile time, else 0.
template <int Width>
void copyRows(PixelTarget target, int cellWidth, const QRgb* const* glyphs, int cellTop, int left,
              int right, int top, int bottom)
{
    const int w = Width != 0 ? Width : cellWidth;
    // Columns count from the viewport's left edge, and glyphs[0] belongs to column `first`. With w
    // = 8, left = 5 and right = 20, columns 0 to 2 give 3, 8 and 4 pixels.
    const int first = left / w;
    // `right` is exclusive: at w = 8 a span ending at 16 stops in column 1 and needs no glyph for
    // column 2.
    const int last = (right - 1) / w;
    const int firstEnd = std::min(right, (first + 1) * w);
    for (int y = top; y < bottom; ++y) {
        QRgb* out = target.origin + y * target.stride;
        // Glyph rows count from the cell's own top, so y must stay within this one row of cells.
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y - cellTop) * w;
        // The cells at either end may be cut by the span; those between are whole.
        std::memcpy(out + left, glyphs[0] + row + (left - first * w),
                    sizeof(QRgb) * static_cast<std::size_t>(firstEnd - left));
        for (int column = first + 1; column < last; ++column)
            std::memcpy(out + column * w, glyphs[column - first] + row,
                        sizeof(QRgb) * static_cast<std::size_t>(w));
        // A span inside a single cell was finished by the first copy.
        if (last > first)
            std::memcpy(out + last * w, glyphs[last - first] + row,
                        sizeof(QRgb) * static_cast<std::size_t>(right - last * w));
    }
}

} // namespace

void copyGlyphRows(PixelTarget target, const CellGeometry& cell, const QRgb* const* glyphs,
                   int cellTop, int left, int right, int top, int bottom)
{
    // A reversed span would make a negative length, which becomes huge as a size_t.
    if (left >= right || top >= bottom)
        return;
    switch (cell.width) {
    case 8: copyRows<8>(target, 8, glyphs, cellTop, left, right, top, bottom); break;
    case 16: copyRows<16>(target, 16, glyphs, cellTop, left, right, top, bottom); break;
    default: copyRows<0>(target, cell.width, glyphs, cellTop, left, right, top, bottom);
    }
}

} // namespace ostrane
