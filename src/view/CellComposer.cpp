// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/CellComposer.h"

#include <algorithm>
#include <vector>

namespace ostrane {

namespace {

// The most memory the glyphs of art's colours keep between rows.
constexpr std::size_t kColouredGlyphBytes = std::size_t{32} << 20;

} // namespace

// Works one row of cells at a time: the glyph pointers for the columns `area` touches are gathered
// in one reused vector, then copyGlyphRows writes that row's pixels. Columns are counted from the
// start of the document's line, so a column's place in the vector is always `column -
// firstColumn`.
void composeCells(PixelTarget target, GlyphAtlas& atlas, const Document& document,
                  const CellGeometry& cell, QRect area, const CellWindow& window)
{
    if (area.isEmpty())
        return;
    const int firstCell = area.left() / cell.width;
    // QRect's right edge is inclusive, and cells cut by either edge count: with cells 8 wide,
    // pixels 12 to 27 touch cells 1 to 3, so 3 columns.
    const int columns = area.right() / cell.width - firstCell + 1;
    const std::uint64_t firstColumn = window.firstColumn + static_cast<std::uint64_t>(firstCell);
    const QRgb* blank = atlas.glyph(' ', false, 0, 0);
    std::vector<const QRgb*> glyphs(static_cast<std::size_t>(columns), blank);

    for (int row = area.top() / cell.height; row <= area.bottom() / cell.height; ++row) {
        const std::size_t line = window.firstLine + static_cast<std::size_t>(row);
        // Clears the previous row's glyphs, since a short line overwrites only part of the vector
        // and a line past the end none of it.
        std::fill(glyphs.begin(), glyphs.end(), blank);
        if (line < document.lineCount() && document.hasColours()) {
            // Art's lines hold no tab: a byte a column, each with its colours.
            atlas.forgetColoursPast(kColouredGlyphBytes);
            const std::string_view bytes = document.line(line);
            const std::size_t start = document.lineStart(line);
            const CellColours* colours = document.colours() + start;
            // Widened before multiplying, as a long document's pixel height can pass 32 bits.
            // Shades need this document-based origin to join across cells.
            const std::uint64_t originY = std::uint64_t{line} * cell.height;
            // When the view starts past the line's end, this is below `firstColumn` and the loop
            // does not run.
            const std::uint64_t end = std::min<std::uint64_t>(
                firstColumn + static_cast<std::uint64_t>(columns), bytes.size());
            for (std::uint64_t column = firstColumn; column < end; ++column) {
                const std::size_t at = start + column;
                glyphs[column - firstColumn] =
                    atlas.glyph(static_cast<unsigned char>(bytes[column]), colours[column],
                                at >= window.selectedFrom && at < window.selectedTo,
                                column * cell.width, originY);
            }
        } else if (line < document.lineCount()) {
            const std::string_view bytes = document.line(line);
            const std::size_t start = document.lineStart(line);
            const std::uint64_t originY = std::uint64_t{line} * cell.height;
            // A tab passes the same offset for each column it spans, so its whole width shows as
            // selected or not.
            const auto put = [&](std::uint64_t column, unsigned char byte, std::size_t offset) {
                const std::size_t at = start + offset;
                glyphs[column - firstColumn] =
                    atlas.glyph(byte, at >= window.selectedFrom && at < window.selectedTo,
                                column * cell.width, originY);
            };
            const std::uint64_t lastColumn = firstColumn + static_cast<std::uint64_t>(columns);
            if (!document.lineHasTabs(line)) {
                const std::uint64_t end = std::min<std::uint64_t>(lastColumn, bytes.size());
                for (std::uint64_t column = firstColumn; column < end; ++column)
                    put(column, static_cast<unsigned char>(bytes[column]), column);
            } else {
                // From the byte at the left edge, which the line's tab marks find at once.
                std::size_t i = document.offsetAt(line, firstColumn);
                std::uint64_t column = i < bytes.size() ? document.columnAt(line, i) : lastColumn;
                for (; i < bytes.size() && column < lastColumn; ++i) {
                    const bool tab = bytes[i] == '\t';
                    const std::uint64_t next = tab ? nextTabStop(column) : column + 1;
                    // A tab may begin left of the view: from column 3 to a stop at 8 with
                    // `firstColumn` 5, only 5, 6 and 7 are put. Without the check the unsigned
                    // index would wrap.
                    for (; column < next && column < lastColumn; ++column)
                        if (column >= firstColumn)
                            put(column, tab ? ' ' : static_cast<unsigned char>(bytes[i]), i);
                    column = next;
                }
            }
        }
        const int top = row * cell.height;
        // Ends are exclusive, hence the + 1. With cells 16 high and an area from y 20 to 40, row 1
        // copies 20 up to 32 and row 2 copies 32 up to 41.
        copyGlyphRows(target, cell, glyphs.data(), top, area.left(), area.right() + 1,
                      std::max(top, area.top()), std::min(top + cell.height, area.bottom() + 1));
    }
}

} // namespace ostrane
