// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/GlyphAtlas.h"

#include "text/Cp437.h"

#include <QtGlobal>

#include <algorithm>
#include <numeric>

namespace ostrane {

namespace {

// Shade dots repeat every 4 dots across and 2 down.
constexpr int kShadePeriodX = 4;
constexpr int kShadePeriodY = 2;

// The font's glyph of `c`; blank for a character it lacks, which no byte shows.
const FontGlyph& glyphOf(char32_t c)
{
    if (const unsigned char byte = cp437ByteOf(c))
        return kCp437Font[byte];
    const auto* found = std::lower_bound(
        kBeyondCp437Font.begin(), kBeyondCp437Font.end(), c,
        [](const CharacterGlyph& glyph, char32_t key) { return glyph.character < key; });
    return found != kBeyondCp437Font.end() && found->character == c ? found->rows : kCp437Font[0];
}

} // namespace

const std::array<QRgb, 16> kVgaPalette = {
    qRgb(0, 0, 0),     qRgb(170, 0, 0),    qRgb(0, 170, 0),    qRgb(170, 85, 0),
    qRgb(0, 0, 170),   qRgb(170, 0, 170),  qRgb(0, 170, 170),  qRgb(170, 170, 170),
    qRgb(85, 85, 85),  qRgb(255, 85, 85),  qRgb(85, 255, 85),  qRgb(255, 255, 85),
    qRgb(85, 85, 255), qRgb(255, 85, 255), qRgb(85, 255, 255), qRgb(255, 255, 255),
};

void GlyphAtlas::configure(CellGeometry cell, QRgb text, QRgb background, CodePage page)
{
    if (cell.width == cell_.width && cell.height == cell_.height && cell.unit == cell_.unit
        && text == text_ && background == background_ && page == page_ && pixels_.capacity() != 0)
        return;
    cell_ = cell;
    page_ = page;
    for (int byte = 0; byte < 256; ++byte)
        shaded_[byte] = page == CodePage::Cp437 && isShade(static_cast<unsigned char>(byte));
    text_ = text;
    background_ = background;
    // Cells start at multiples of the cell size, so a shade meets only the pattern phases
    // those multiples reach.
    const int periodX = kShadePeriodX * cell.unit, periodY = kShadePeriodY * cell.unit;
    const int phases = periodX / std::gcd(cell.width, periodX)
        * (periodY / std::gcd(cell.height, periodY));
    const std::size_t maxSlots = plain_.size() + std::size_t{2} * 3 * phases;
    const std::size_t size = static_cast<std::size_t>(cell.width) * cell.height;
    // Only the slots rendered are ever written, so a large cell costs the memory of the
    // glyphs on screen, not of every glyph it could show.
    pixels_ = std::vector<QRgb>();
    pixels_.reserve(maxSlots * size);
    slots_ = 0;
    plain_.fill(nullptr);
    shades_.clear();
    mask_.resize(size);
    std::copy(kVgaPalette.begin(), kVgaPalette.end(), artColours_.begin());
    const bool dark = qGray(background) < 128;
    artColours_[kSchemeText] = dark ? kVgaPalette[7] : text;
    artColours_[kSchemeBrightText] = dark ? kVgaPalette[15] : text;
    artColours_[kSchemeBackground] = background;
    coloured_.clear();
    colouredShades_.clear();
    colouredSlots_.clear();
}

QRgb* GlyphAtlas::newColouredSlot()
{
    const std::size_t size = static_cast<std::size_t>(cell_.width) * cell_.height;
    colouredSlots_.push_back(std::make_unique_for_overwrite<QRgb[]>(size));
    return colouredSlots_.back().get();
}

void GlyphAtlas::forgetColoursPast(std::size_t bytes)
{
    const std::size_t size = sizeof(QRgb) * static_cast<std::size_t>(cell_.width) * cell_.height;
    if (colouredSlots_.size() * size <= bytes)
        return;
    std::fill(coloured_.begin(), coloured_.end(), nullptr);
    colouredShades_.clear();
    colouredSlots_.clear();
}

const QRgb* GlyphAtlas::glyph(unsigned char byte, CellColours colours, bool selected,
                              std::uint64_t originX, std::uint64_t originY)
{
    const std::size_t fg = foregroundOf(colours), bg = backgroundOf(colours);
    const auto draw = [&](QRgb* into, std::uint64_t x, std::uint64_t y) {
        const QRgb ink = artColours_[selected ? bg : fg];
        const QRgb paper = artColours_[selected ? fg : bg];
        if (page_ == CodePage::Cp437 && isGeometryGlyph(byte))
            renderGeometry(byte, x, y, ink, paper, into);
        else
            renderLetter(letterOf(byte), ink, paper, into);
    };
    const std::size_t index = ((byte * kArtColours + fg) * kArtColours + bg) * 2 + selected;
    if (shaded_[byte]) {
        const std::uint64_t phaseX = originX % (kShadePeriodX * cell_.unit);
        const std::uint64_t phaseY = originY % (kShadePeriodY * cell_.unit);
        QRgb*& slot = colouredShades_[(phaseY << 44) | (phaseX << 24) | index];
        if (!slot) {
            slot = newColouredSlot();
            draw(slot, phaseX, phaseY);
        }
        return slot;
    }
    if (coloured_.empty())
        coloured_.assign(256 * kArtColours * kArtColours * 2, nullptr);
    QRgb*& slot = coloured_[index];
    if (!slot) {
        slot = newColouredSlot();
        draw(slot, 0, 0);
    }
    return slot;
}

QRgb* GlyphAtlas::newSlot()
{
    const std::size_t size = static_cast<std::size_t>(cell_.width) * cell_.height;
    // Growing past the room reserved would move every slot handed out. Only a cell drawn off
    // the grid of cells, at an origin that is not a multiple of the cell, needs more room: the
    // program stops there rather than paint from freed memory.
    if (pixels_.size() + size > pixels_.capacity())
        qFatal("GlyphAtlas: a cell drawn at an origin that is not a multiple of the %d x %d cell",
               cell_.width, cell_.height);
    pixels_.resize(pixels_.size() + size);
    return pixels_.data() + size * slots_++;
}

const QRgb* GlyphAtlas::glyph(unsigned char byte, bool selected, std::uint64_t originX,
                              std::uint64_t originY)
{
    if (shaded_[byte]) {
        const auto phaseX = static_cast<std::uint32_t>(originX % (kShadePeriodX * cell_.unit));
        const auto phaseY = static_cast<std::uint32_t>(originY % (kShadePeriodY * cell_.unit));
        const std::uint32_t key = (phaseY << 16) | (phaseX << 9) | (byte << 1) | selected;
        QRgb*& slot = shades_[key];
        if (!slot) {
            slot = newSlot();
            render(byte, selected, phaseX, phaseY, slot);
        }
        return slot;
    }
    QRgb*& slot = plain_[byte * 2 + selected];
    if (!slot) {
        slot = newSlot();
        render(byte, selected, 0, 0, slot);
    }
    return slot;
}

void GlyphAtlas::render(unsigned char byte, bool selected, std::uint64_t originX,
                        std::uint64_t originY, QRgb* into)
{
    const QRgb ink = selected ? background_ : text_;
    const QRgb paper = selected ? text_ : background_;
    if (page_ == CodePage::Cp437 && isGeometryGlyph(byte))
        renderGeometry(byte, originX, originY, ink, paper, into);
    else
        renderLetter(letterOf(byte), ink, paper, into);
}

const FontGlyph& GlyphAtlas::letterOf(unsigned char byte) const
{
    return page_ == CodePage::Cp437 && byte != 0 ? kCp437Font[byte]
                                                 : glyphOf(unicodeOf(page_, byte));
}

void GlyphAtlas::renderGeometry(unsigned char byte, std::uint64_t originX, std::uint64_t originY,
                                QRgb ink, QRgb paper, QRgb* into)
{
    const int w = cell_.width, h = cell_.height, unit = cell_.unit;
    if (w % unit != 0 || h % unit != 0) {
        drawGeometryGlyph(byte, cell_, originX, originY, mask_.data());
        for (std::size_t i = 0; i < mask_.size(); ++i)
            into[i] = mask_[i] ? ink : paper;
        return;
    }
    const CellGeometry small{w / unit, h / unit, 1};
    drawGeometryGlyph(byte, small, originX / unit, originY / unit, mask_.data());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = mask_.data() + (y / unit) * small.width;
        for (int x = 0; x < w; ++x)
            into[y * w + x] = row[x / unit] ? ink : paper;
    }
}

void GlyphAtlas::renderLetter(const FontGlyph& letter, QRgb ink, QRgb paper, QRgb* into) const
{
    const int w = cell_.width, h = cell_.height;
    // Each device pixel takes the font pixel under its centre: at a whole-number scale every
    // font pixel becomes an exact square, and between whole numbers the letters still fill the
    // cell, a few rows and columns of their pixels doubled.
    for (int y = 0; y < h; ++y) {
        const unsigned bits = letter[(2 * y + 1) * kFontHeight / (2 * h)];
        for (int x = 0; x < w; ++x)
            into[y * w + x] = bits & (0x80u >> ((2 * x + 1) * kFontWidth / (2 * w))) ? ink : paper;
    }
}

} // namespace ostrane
