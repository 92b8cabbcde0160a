// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"
#include "text/Links.h"
#include "view/GlyphAtlas.h"
#include "view/GlyphRows.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QColor>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class QScrollBar;

namespace ostrane {

// The read-only view of code page 437 text (or Windows-1252, Document::codePage): one fixed cell
// per byte, pictures drawn exactly, no wrapping. It holds the only copy of the text it shows.
// Painting, scrolling and selecting cost what is on screen, never the size of the text.
class FindBar;

class TextView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit TextView(QWidget* parent = nullptr);

    // Shows `document` from its start. Text equal to what is shown, in the same code page, leaves
    // the view as it is, scroll position and selection included. Returns whether the text
    // changed.
    bool setDocument(Document document);

    const Document& document() const { return *document_; }

    QColor background() const { return background_; }
    void setBackground(const QColor& colour);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& colour);

    // The cell in logical pixels, zoom included.
    QSizeF cellSize() const;

    // Whole-number magnification of the cell, 1 to 4 (Ctrl + wheel, Ctrl + + / = / -,
    // Ctrl + 0). The line and column at the top left stay there; the window keeps its size.
    static constexpr int kMaxZoom = 4;
    int zoom() const { return zoom_; }
    void setZoom(int zoom);

    // The selection as offsets into the text, start before end.
    std::size_t selectionStart() const { return std::min(anchor_, cursor_); }
    std::size_t selectionEnd() const { return std::max(anchor_, cursor_); }
    // Selects the bytes from `anchor` to `cursor`, and puts the reading position at `cursor`.
    void select(std::size_t anchor, std::size_t cursor);
    void selectAll();
    // The reading position: an offset into the text that assistive technology reads from,
    // never drawn. Up, Down and the page keys move it by the lines they scroll, Ctrl+Home and
    // Ctrl+End to the text's ends; a click or a selection puts it at the selection's end.
    std::size_t caret() const { return caret_; }
    // Puts the reading position at `offset` and scrolls its line into view.
    void setCaret(std::size_t offset);
    // Puts the selection on the clipboard as Unicode text; nothing when nothing is selected.
    void copy() const;

    // The first column shown, at the left edge.
    std::uint64_t firstColumn() const;
    // The offset of the byte shown in the top left cell.
    std::size_t topLeftOffset() const;
    // Selects the bytes [start, end) and scrolls them into view when they are not in it, above
    // the find field when it is open.
    void showFound(std::size_t start, std::size_t end);
    // Scrolls the bytes [start, end) into view when they are not in it, above the find field
    // when it is open.
    void scrollToShow(std::size_t start, std::size_t end);
    // The text offset nearest to a point of the viewport: the boundary between two cells.
    std::size_t offsetAt(QPointF point) const;
    // Where the byte at `offset` is shown, in viewport coordinates: its cells (a tab's every
    // cell), or the cell past its line's end for a line break.
    QRectF cellRect(std::size_t offset) const;
    // The find field, once Ctrl+F has made it; none before.
    FindBar* findField() const { return findBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The pointer leaving the viewport, for the scroll bars, the find field or another window.
    bool viewportEvent(QEvent* event) override;

private:
    // What the event overrides above run, each through runHandler.
    void onPaint(QPaintEvent* event);
    void onResize(QResizeEvent* event);
    void onScroll(int dx, int dy);
    void onKeyPress(QKeyEvent* event);
    void onMousePress(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onMouseRelease(QMouseEvent* event);
    void onDoubleClick(QMouseEvent* event);
    void onWheel(QWheelEvent* event);
    void onPointerLeft();
    // Moves the reading position `lines` lines up or down, in the column it is in; or to
    // `offset`, without scrolling.
    void moveCaretBy(std::int64_t lines);
    void moveCaretTo(std::size_t offset);
    // Tells assistive technology of a new reading position, or a new selection; nothing when
    // none is listening.
    void announceCaret() const;
    void announceSelection() const;
    // The text changed: its old and new characters when both are short, that what is shown
    // changed otherwise.
    void announceText(const Document& old) const;
    FindBar& findBar();

    struct Cell {
        std::size_t line;
        std::uint64_t column;
    };

    void updateScrollBars();
    // Whole columns the viewport shows, at least one.
    std::uint64_t visibleColumns() const;
    // The first column that shows the end of the widest line at the right edge: the furthest
    // the view scrolls right.
    std::uint64_t lastFirstColumn() const;
    // Scrolls by `steps` of a scroll bar, clamped to its range.
    static void scrollBy(QScrollBar* bar, std::int64_t steps);
    // The cell geometry in device pixels for the current device-pixel ratio.
    CellGeometry deviceCell() const;
    void prepareAtlas(const CellGeometry& cell);
    // Writes the cells' pixels of `area` (device pixels of the viewport) into `target`.
    void composeCells(PixelTarget target, const CellGeometry& cell, QRect area);
    // The text offset nearest to a point of the viewport: the boundary between two cells.
    void selectWordAt(std::size_t offset);
    void copyTo(QClipboard::Mode mode) const;
    // The link under the pointer at `point` (viewport coordinates): the hand pointer and an
    // underline while it is there. Only the line under the pointer is read.
    void hoverAt(QPointF point);
    void underlineHoveredLink(QPainter& painter, const CellGeometry& cell);

    // Shared with the selections put on the clipboard, which read it when a program pastes.
    std::shared_ptr<const Document> document_;
    // Columns per step of the horizontal scroll bar: 1, unless the widest line has more
    // columns than the scroll bar counts.
    std::uint64_t columnsPerStep_ = 1;
    QColor background_{Qt::black};
    QColor textColor_{Qt::white};
    int zoom_ = 1;
    GlyphAtlas atlas_;
    QImage frame_;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    std::size_t caret_ = 0;
    bool selecting_ = false;
    QPoint wheelRemainder_;
    int zoomWheelRemainder_ = 0;
    // Made on first use: a line edit lays its text out as it is made, which makes Qt read the
    // system's whole font configuration, a start-up cost for a field most views never open.
    FindBar* findBar_ = nullptr;
    struct HoveredLink {
        std::size_t line;
        Link link;
    };
    std::optional<HoveredLink> hovered_;
    std::optional<QPointF> pointer_;         // where the pointer is over the viewport
    std::optional<std::size_t> pressedLink_; // the start of the link a press began on
    QPointF pressedAt_;
};

} // namespace ostrane
