// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "render/DocumentPicture.h"

#include "view/CellComposer.h"
#include "view/Cp437Font.h"

#include <QColor>

#include <algorithm>
#include <cstring>
#include <new>

namespace ostrane {

// Draws the first lines and columns of a document into an in-memory image. drawPicture picks one
// of two formats: one bit a pixel for plain text, a palette byte a pixel for a document with
// colours. Both ways compose one row of cells at a time into a 32-bit band, reused for each line,
// and pack that band into the picture. The size calculations here give 64-bit results, so a caller
// can compare them with the limits before drawing narrows them to int.
std::uint64_t PictureFrame::width() const
{
    return columns * kFontWidth * static_cast<std::uint64_t>(scale);
}

std::uint64_t PictureFrame::height() const
{
    // The line count is widened before multiplying, so the product has 64 bits even where size_t
    // has 32.
    return std::uint64_t{lines} * kFontHeight * static_cast<std::uint64_t>(scale);
}

std::size_t fileLines(const Document& document)
{
    const std::size_t lines = document.lineCount();
    // Only one empty line is dropped: "a\n\n" splits into three lines and counts as two. The test
    // for more than one line keeps the single empty line of an empty file.
    return lines > 1 && document.line(lines - 1).empty() ? lines - 1 : lines;
}

std::uint64_t widestLine(const Document& document, std::size_t lines)
{
    // The document's own width serves when every line is asked for; a smaller count, even by one,
    // measures each line.
    if (lines >= document.lineCount())
        return document.width();
    std::uint64_t widest = 0;
    for (std::size_t line = 0; line < lines; ++line)
        widest = std::max(widest, document.columnAt(line, document.line(line).size()));
    return widest;
}

namespace {

// A picture of art, whose pixels are DOS's 16 colours, a byte a pixel.
QImage drawColourPicture(const Document& document, const PictureFrame& frame,
                         const CellGeometry& cell, QRgb text, QRgb background)
{
    const int width = static_cast<int>(frame.width());
    QImage picture(width, static_cast<int>(frame.height()), QImage::Format_Indexed8);
    QImage band(width, cell.height, QImage::Format_RGB32);
    // A QImage that cannot get its memory is null, so this must come before any use of the pixels.
    if (picture.isNull() || band.isNull())
        throw std::bad_alloc();
    picture.setColorTable(QList<QRgb>(kVgaPalette.begin(), kVgaPalette.end()));
    GlyphAtlas atlas;
    atlas.configure(cell, text, background, document.codePage());
    const PixelTarget target{reinterpret_cast<QRgb*>(band.bits()),
                             band.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))};
    // The last colour and its index must start as a matching pair. They carry over from row to
    // row, so the palette is searched only where the colour changes. A pixel has to equal a
    // palette entry exactly; otherwise the search would yield the index past the last one.
    QRgb last = kVgaPalette[0];
    uchar lastIndex = 0;
    for (std::size_t line = 0; line < frame.lines; ++line) {
        composeCells(target, atlas, document, cell, QRect(0, 0, width, cell.height), {line, 0});
        for (int y = 0; y < cell.height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uchar* out = picture.scanLine(static_cast<int>(line) * cell.height + y);
            for (int x = 0; x < width; ++x) {
                if (in[x] != last) {
                    last = in[x];
                    lastIndex =
                        static_cast<uchar>(std::find(kVgaPalette.begin(), kVgaPalette.end(), last)
                                           - kVgaPalette.begin());
                }
                out[x] = lastIndex;
            }
        }
    }
    return picture;
}

} // namespace

QImage drawPicture(const Document& document, const PictureFrame& frame)
{
    // The casts to int rely on the caller having kept both sides within kMaxPictureSide.
    const int width = static_cast<int>(frame.width());
    const CellGeometry cell{kFontWidth * frame.scale, kFontHeight * frame.scale, frame.scale};
    const QRgb white = QColor(Qt::white).rgb(), black = QColor(Qt::black).rgb();
    if (document.hasColours())
        return drawColourPicture(document, frame, cell, frame.white ? black : white,
                                 frame.white ? white : black);
    // One bit a pixel, an eighth of what the view's colours would take; it is filled a row of
    // cells at a time from a band that the view's own composing draws.
    QImage picture(width, static_cast<int>(frame.height()), QImage::Format_Mono);
    QImage band(width, cell.height, QImage::Format_RGB32);
    if (picture.isNull() || band.isNull())
        throw std::bad_alloc();
    // Bit 0 is black and bit 1 white in both modes; frame.white only swaps which of them the atlas
    // uses for text.
    picture.setColorTable({black, white});
    GlyphAtlas atlas;
    atlas.configure(cell, frame.white ? black : white, frame.white ? white : black,
                    document.codePage());
    const PixelTarget target{reinterpret_cast<QRgb*>(band.bits()),
                             band.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))};
    for (std::size_t line = 0; line < frame.lines; ++line) {
        composeCells(target, atlas, document, cell, QRect(0, 0, width, cell.height), {line, 0});
        for (int y = 0; y < cell.height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uchar* out = picture.scanLine(static_cast<int>(line) * cell.height + y);
            // Cells are a multiple of 8 pixels wide: each 8 pixels make one byte.
            for (int x = 0; x < width; x += 8) {
                // The leftmost pixel ends up in the highest bit, as Format_Mono expects: white,
                // six blacks, white gives 10000001, or 0x81.
                unsigned bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 1) | (in[x + i] == white);
                out[x / 8] = static_cast<uchar>(bits);
            }
        }
    }
    return picture;
}

} // namespace ostrane
