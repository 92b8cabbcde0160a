// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"
#include "view/GlyphAtlas.h"
#include "view/GlyphRows.h"

#include <QRect>

#include <cstddef>
#include <cstdint>

namespace ostrane {

// Which cells a picture of a document starts at, and which bytes show selected.
struct CellWindow {
    std::size_t firstLine;
    std::uint64_t firstColumn;
    std::size_t selectedFrom = 0; // text offsets, from before to
    std::size_t selectedTo = 0;
};

// Writes the pixels of `area` (device pixels from the top-left corner of the cell at `window`'s
// first line and column) of `document` drawn in `cell`s into `target`: the one drawing of cells
// that the view and the pictures made without a window share, so that they cannot differ.
// Lines past the end and columns past a line's end are blank.
void composeCells(PixelTarget target, GlyphAtlas& atlas, const Document& document,
                  const CellGeometry& cell, QRect area, const CellWindow& window);

} // namespace ostrane
