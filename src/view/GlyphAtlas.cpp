#include "view/GlyphAtlas.h"

#include "text/Cp437.h"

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
}

QRgb* GlyphAtlas::newSlot()
{
    const std::size_t size = static_cast<std::size_t>(cell_.width) * cell_.height;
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
    else if (page_ == CodePage::Cp437 && byte != 0)
        renderLetter(kCp437Font[byte], ink, paper, into);
    else
        renderLetter(glyphOf(unicodeOf(page_, byte)), ink, paper, into);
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
