#include "view/GlyphAtlas.h"

#include "text/Cp437.h"

#include <QImage>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ostrane {

namespace {

// Shade dots repeat every 4 dots across and 2 down.
constexpr int kShadePeriodX = 4;
constexpr int kShadePeriodY = 2;

} // namespace

void GlyphAtlas::configure(CellGeometry cell, const QFont& letters, QRgb text, QRgb background)
{
    if (cell.width == cell_.width && cell.height == cell_.height && cell.unit == cell_.unit
        && letters == letters_ && text == text_ && background == background_ && !pixels_.empty())
        return;
    cell_ = cell;
    letters_ = letters;
    text_ = text;
    background_ = background;
    const int phases = kShadePeriodX * cell.unit * kShadePeriodY * cell.unit;
    const std::size_t maxSlots = plain_.size() + std::size_t{2} * 3 * phases;
    pixels_.assign(maxSlots * cell.width * cell.height, 0);
    slots_ = 0;
    plain_.fill(nullptr);
    shades_.clear();
    mask_.resize(static_cast<std::size_t>(cell.width) * cell.height);
}

QRgb* GlyphAtlas::newSlot()
{
    const std::size_t size = static_cast<std::size_t>(cell_.width) * cell_.height;
    return pixels_.data() + size * slots_++;
}

const QRgb* GlyphAtlas::glyph(unsigned char byte, bool selected, std::uint64_t originX,
                              std::uint64_t originY)
{
    if (isShade(byte)) {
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
    const int w = cell_.width, h = cell_.height;
    if (isGeometryGlyph(byte)) {
        drawGeometryGlyph(byte, cell_, originX, originY, mask_.data());
        for (std::size_t i = 0; i < mask_.size(); ++i)
            into[i] = mask_[i] ? ink : paper;
        return;
    }
    QImage image(reinterpret_cast<uchar*>(into), w, h, w * 4, QImage::Format_RGB32);
    image.fill(paper);
    const char32_t character = cp437ToUnicode(byte);
    if (character == U' ' || character == U'\u00A0')
        return;
    const QString text = QString::fromUcs4(&character, 1);
    QPainter painter(&image);
    painter.setFont(letters_);
    painter.setPen(QColor(ink));
    painter.setClipRect(0, 0, w, h);
    // Centred in the cell, and clipped to it: across by the glyph's advance, down by the span
    // from the top of a capital to the bottom of a descender, so that neither is cut off in a
    // cell lower than the font's own line height.
    const QFontMetricsF metrics(letters_);
    const qreal baseline = (h + metrics.capHeight() - metrics.descent()) / 2;
    const qreal left = (w - metrics.horizontalAdvance(text)) / 2;
    painter.drawText(QPointF(std::round(left), std::round(baseline)), text);
}

} // namespace ostrane
