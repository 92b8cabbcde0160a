#pragma once

#include "text/CodePage.h"
#include "view/Cp437Font.h"
#include "view/GeometryGlyphs.h"

#include <QRgb>

#include <array>
#include <cstdint>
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
    // pixels from the start of the document, which shades need. Valid until configure().
    const QRgb* glyph(unsigned char byte, bool selected, std::uint64_t originX,
                      std::uint64_t originY);

private:
    QRgb* newSlot();
    void render(unsigned char byte, bool selected, std::uint64_t originX, std::uint64_t originY,
                QRgb* into);

    void renderGeometry(unsigned char byte, std::uint64_t originX, std::uint64_t originY, QRgb ink,
                        QRgb paper, QRgb* into);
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
};

} // namespace ostrane
