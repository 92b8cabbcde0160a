// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/ArtColours.h"
#include "text/CodePage.h"
#include "view/Cp437Font.h"
#include "view/GeometryGlyphs.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ostrane {

// Every glyph the view shows, rendered once per cell size and colours into cell-sized pixel
// blocks, so that painting a frame is copying pixels. Glyphs are rendered when first needed.
//
// Each byte shows the character it stands for in the text's code page. Letters come from the
// bitmap font stretched over the cell by whole device pixels. Code page 437's shades, blocks and
// lines are drawn from the cell's geometry: whenever the cell is a whole number of units across
// and down, one device pixel per unit, then enlarged, so that their lines stay where the
// letters' own lines are.
class GlyphAtlas {
public:
    // Drops every rendered glyph when the cell, a colour or the code page changes.
    void configure(CellGeometry cell, QRgb text, QRgb background, CodePage page);

    // The pixels (cell width × cell height, row by row) of the glyph of `byte`, in inverted
    // colours when `selected`. (originX, originY) is the cell's top-left corner in device
    // pixels from the start of the document, which shades need: a multiple of the cell's width
    // and height, the origins room is reserved for (a shade off that grid can stop the
    // program). Valid until configure().
    const QRgb* glyph(unsigned char byte, bool selected, std::uint64_t originX,
                      std::uint64_t originY);
    // The same in the colours of a cell of art: DOS's 16, and for the file's default colours
    // the scheme's, DOS's light grey on black where the scheme's background is dark. Valid
    // until configure() or the next forgetColoursPast().
    const QRgb* glyph(unsigned char byte, CellColours colours, bool selected, std::uint64_t originX,
                      std::uint64_t originY);
    // Drops the glyphs of art's colours once they hold more than `bytes`: art shows thousands
    // of glyph and colour pairs, and a large cell makes each of them large.
    void forgetColoursPast(std::size_t bytes);

private:
    QRgb* newSlot();
    void render(unsigned char byte, bool selected, std::uint64_t originX, std::uint64_t originY,
                QRgb* into);
    QRgb* newColouredSlot();

    void renderGeometry(unsigned char byte, std::uint64_t originX, std::uint64_t originY, QRgb ink,
                        QRgb paper, QRgb* into);
    // The font's letter for `byte` in the code page.
    const FontGlyph& letterOf(unsigned char byte) const;
    void renderLetter(const FontGlyph& letter, QRgb ink, QRgb paper, QRgb* into) const;

    CellGeometry cell_{0, 0, 1};
    CodePage page_ = CodePage::Cp437;
    std::array<bool, 256> shaded_{}; // by byte: a shade of the code page, drawn by its place
    QRgb text_ = 0;
    QRgb background_ = 0;
    std::vector<QRgb> pixels_; // grows into room reserved up front, so slots never move
    std::size_t slots_ = 0;
    std::array<QRgb*, 512> plain_{};                  // by byte, then selected
    std::unordered_map<std::uint32_t, QRgb*> shades_; // by byte, selection and pattern phase
    std::vector<std::uint8_t> mask_;

    // Art's colours, by ArtColour, and their glyphs by byte, colours and selection; shades by
    // the pattern phase too.
    std::array<QRgb, kSchemeBackground + 1> artColours_{};
    static constexpr std::size_t kArtColours = kSchemeBackground + 1;
    std::vector<QRgb*> coloured_;
    std::unordered_map<std::uint64_t, QRgb*> colouredShades_;
    std::vector<std::unique_ptr<QRgb[]>> colouredSlots_;
};

// DOS's 16 colours as VGA shows them, numbered as the escape sequences do.
extern const std::array<QRgb, 16> kVgaPalette;

} // namespace ostrane
