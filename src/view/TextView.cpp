// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextView.h"

#include "report/ErrorBox.h"
#include "text/CharacterOffsets.h"
#include "text/Words.h"
#include "view/CellComposer.h"
#include "view/ClipboardText.h"
#include "view/Cp437Font.h"
#include "view/FindBar.h"
#include "view/GlyphRows.h"
#include "view/TextViewAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace ostrane {

namespace {

int clampToInt(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// A text changed wholesale is told with its characters up to this many; a longer one as what
// is shown having changed, since its characters would take too long to make.
constexpr std::size_t kLongestToldText = std::size_t{1} << 16;

} // namespace

TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(std::make_shared<const Document>())
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reading only: no caret drawn, the arrow pointer. The window gives the view the focus; a
    // click gives it back, and Tab never does.
    setFocusPolicy(Qt::ClickFocus);
    // Qt calls the factory only to describe an object, which nothing asks while no assistive
    // technology listens.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(textViewAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setMouseTracking(true); // links show under the pointer
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The zoom keys work wherever the focus is in the window, as in any viewer.
    const auto onKeys = [this](QList<QKeySequence> keys, auto act) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [act] { runHandler(act); });
        addAction(action);
    };
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [this] { setZoom(zoom_ + 1); });
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { setZoom(zoom_ - 1); });
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { setZoom(1); });
    // Ctrl+F opens the find field; F3 and Shift+F3 find again, once something was asked for.
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { findBar().open(); });
    onKeys({QKeySequence(Qt::Key_F3)}, [this] {
        if (findBar_)
            findBar_->findNext();
    });
    onKeys({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] {
        if (findBar_)
            findBar_->findPrevious();
    });
    updateScrollBars();
}

// Qt enters the view through these overrides. Each runs its handler through runHandler, so that
// a failure is reported where it happens and never unwinds through Qt's own frames.
void TextView::paintEvent(QPaintEvent* event)
{
    runHandler([&] { onPaint(event); });
}

void TextView::resizeEvent(QResizeEvent* event)
{
    runHandler([&] { onResize(event); });
}

void TextView::scrollContentsBy(int dx, int dy)
{
    runHandler([&] { onScroll(dx, dy); });
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    runHandler([&] { onKeyPress(event); });
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    runHandler([&] { onMousePress(event); });
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    runHandler([&] { onMouseMove(event); });
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    runHandler([&] { onMouseRelease(event); });
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    runHandler([&] { onDoubleClick(event); });
}

void TextView::wheelEvent(QWheelEvent* event)
{
    runHandler([&] { onWheel(event); });
}

bool TextView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        runHandler([&] { onPointerLeft(); });
    return QAbstractScrollArea::viewportEvent(event);
}

bool TextView::setDocument(Document document)
{
    if (document.showsSameAs(*document_))
        return false;
    // A search still going on reads the text being replaced.
    if (findBar_)
        findBar_->stopSearch();
    const std::shared_ptr<const Document> old =
        std::exchange(document_, std::make_shared<const Document>(std::move(document)));
    anchor_ = cursor_ = caret_ = 0;
    hovered_.reset();
    pressedLink_.reset();
    viewport()->setCursor(Qt::ArrowCursor);
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    announceText(*old);
    return true;
}

void TextView::announceText(const Document& old) const
{
    if (!QAccessible::isActive())
        return;
    auto* self = const_cast<TextView*>(this);
    const Document& now = *document_;
    if (characterCount(old) <= kLongestToldText && characterCount(now) <= kLongestToldText) {
        QAccessibleTextUpdateEvent update(self, 0, charactersOf(old, 0, old.text().size()),
                                          charactersOf(now, 0, now.text().size()));
        QAccessible::updateAccessibility(&update);
    } else {
        QAccessibleEvent shown(self, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&shown);
    }
    announceCaret();
}

void TextView::announceCaret() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(const_cast<TextView*>(this),
                                     static_cast<int>(characterOffset(*document_, caret_)));
    QAccessible::updateAccessibility(&event);
}

void TextView::announceSelection() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent event(
        const_cast<TextView*>(this),
        static_cast<int>(characterOffset(*document_, selectionStart())),
        static_cast<int>(characterOffset(*document_, selectionEnd())));
    QAccessible::updateAccessibility(&event);
}

void TextView::setBackground(const QColor& colour)
{
    background_ = colour;
    viewport()->update();
}

void TextView::setTextColor(const QColor& colour)
{
    textColor_ = colour;
    viewport()->update();
}

CellGeometry TextView::deviceCell() const
{
    const qreal scale = viewport()->devicePixelRatioF() * zoom_;
    // The pictures were drawn on text screens of 8 × 16 cells, the cell of the letters' bitmap
    // font. Shade dots and the pixels of the geometric glyphs are whole numbers of device pixels.
    return {std::max(1, static_cast<int>(std::lround(kFontWidth * scale))),
            std::max(1, static_cast<int>(std::lround(kFontHeight * scale))),
            std::max(1, static_cast<int>(std::floor(scale + 1e-6)))};
}

QSizeF TextView::cellSize() const
{
    const CellGeometry cell = deviceCell();
    const qreal ratio = viewport()->devicePixelRatioF();
    return {cell.width / ratio, cell.height / ratio};
}

void TextView::prepareAtlas(const CellGeometry& cell)
{
    atlas_.configure(cell, textColor_.rgb(), background_.rgb(), document_->codePage());
}

void TextView::setZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, kMaxZoom);
    if (zoom == zoom_)
        return;
    const int line = verticalScrollBar()->value();
    const int column = horizontalScrollBar()->value();
    zoom_ = zoom;
    updateScrollBars();
    verticalScrollBar()->setValue(line);
    horizontalScrollBar()->setValue(column);
    viewport()->update();
}

void TextView::updateScrollBars()
{
    const QSizeF cell = cellSize();
    const int rows = std::max(1, static_cast<int>(viewport()->height() / cell.height()));
    const std::uint64_t lines = document_->lineCount();
    verticalScrollBar()->setRange(0, clampToInt(lines > std::uint64_t(rows) ? lines - rows : 0));
    verticalScrollBar()->setPageStep(rows);
    // A line of tabs can be wider than a scroll bar counts: each step is then several columns.
    const std::uint64_t lastFirst = lastFirstColumn();
    columnsPerStep_ = lastFirst / INT_MAX + 1;
    horizontalScrollBar()->setRange(
        0, clampToInt((lastFirst + columnsPerStep_ - 1) / columnsPerStep_));
    horizontalScrollBar()->setPageStep(std::max(1, clampToInt(visibleColumns() / columnsPerStep_)));
}

std::uint64_t TextView::visibleColumns() const
{
    return std::uint64_t(std::max(1, int(viewport()->width() / cellSize().width())));
}

std::uint64_t TextView::lastFirstColumn() const
{
    const std::uint64_t width = document_->width();
    const std::uint64_t columns = visibleColumns();
    return width > columns ? width - columns : 0;
}

std::uint64_t TextView::firstColumn() const
{
    // The last step reaches the end exactly.
    return std::min(lastFirstColumn(),
                    std::uint64_t(horizontalScrollBar()->value()) * columnsPerStep_);
}

FindBar& TextView::findBar()
{
    if (!findBar_) {
        findBar_ = new FindBar(this);
        if (QAccessible::isActive()) {
            QAccessibleEvent made(findBar_, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&made);
        }
    }
    return *findBar_;
}

std::size_t TextView::topLeftOffset() const
{
    const auto line = static_cast<std::size_t>(verticalScrollBar()->value());
    if (line >= document_->lineCount())
        return document_->text().size();
    return document_->lineStart(line) + document_->offsetAt(line, firstColumn());
}

void TextView::showFound(std::size_t start, std::size_t end)
{
    select(start, end);
    scrollToShow(start, end);
}

void TextView::scrollToShow(std::size_t start, std::size_t end)
{
    const QSizeF cell = cellSize();
    const int covered = findBar_ && findBar_->isVisible() ? findBar_->height() : 0;
    const auto rows = static_cast<std::size_t>(
        std::max(1, static_cast<int>((viewport()->height() - covered) / cell.height())));
    const std::uint64_t columns = visibleColumns();
    const std::size_t line = document_->lineOf(start);
    const std::uint64_t column = document_->columnAt(line, start - document_->lineStart(line));
    const auto firstLine = static_cast<std::size_t>(verticalScrollBar()->value());
    if (line < firstLine || line >= firstLine + rows)
        verticalScrollBar()->setValue(clampToInt(line > rows / 2 ? line - rows / 2 : 0));
    const std::uint64_t first = firstColumn();
    const std::uint64_t width = end - start;
    if (column < first || column + std::min(width, columns) > first + columns)
        horizontalScrollBar()->setValue(
            clampToInt((column > columns / 4 ? column - columns / 4 : 0) / columnsPerStep_));
}

void TextView::scrollBy(QScrollBar* bar, std::int64_t steps)
{
    const std::int64_t value = std::clamp<std::int64_t>(std::int64_t{bar->value()} + steps,
                                                        bar->minimum(), bar->maximum());
    bar->setValue(static_cast<int>(value));
}

void TextView::onResize(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextView::onScroll(int dx, int dy)
{
    if (pointer_)
        hoverAt(*pointer_);
    // A few lines up or down move the pixels already shown, and only the lines that come into
    // view are painted. Whole device pixels per cell are needed for that, so at a fractional
    // scale everything is painted again.
    const qreal ratio = viewport()->devicePixelRatioF();
    const auto scale = static_cast<int>(ratio);
    const CellGeometry cell = deviceCell();
    const int rows = (viewport()->height() * scale + cell.height - 1) / cell.height;
    if (dx == 0 && dy != 0 && scale == ratio && cell.height % scale == 0 && std::abs(dy) < rows)
        viewport()->scroll(0, dy * (cell.height / scale));
    else
        viewport()->update();
}

namespace {

// Finds the pixels the view may compose in place: those of the image the painter paints on
// (the window's backing store, or an image handed to render()), when they are plain 32-bit
// pixels and the viewport lies on whole pixels of it. That saves composing a frame of its own
// and copying it. `area` (device pixels of the viewport) shrinks to the image's bounds.
bool findPixelsInPlace(QPainter& painter, qreal ratio, QRect& area, PixelTarget& target)
{
    // The engine's device, not the painter's: a widget's painter is redirected to the window's
    // backing store.
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || ratio != std::floor(ratio))
        return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32
        && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio
        || transform.m22() != ratio || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    area &= image->rect().translated(-offset);
    const std::ptrdiff_t stride = image->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    target = {reinterpret_cast<QRgb*>(image->bits()) + offset.y() * stride + offset.x(), stride};
    return true;
}

} // namespace

void TextView::onPaint(QPaintEvent* event)
{
    QWidget* port = viewport();
    const qreal ratio = port->devicePixelRatioF();
    const CellGeometry cell = deviceCell();
    prepareAtlas(cell);

    const QSize size(static_cast<int>(std::ceil(port->width() * ratio)),
                     static_cast<int>(std::ceil(port->height() * ratio)));
    // The device pixels the event asks for.
    const QRectF asked(event->rect());
    const QPoint topLeft(static_cast<int>(std::floor(asked.left() * ratio)),
                         static_cast<int>(std::floor(asked.top() * ratio)));
    const QPoint end(static_cast<int>(std::ceil((asked.left() + asked.width()) * ratio)),
                     static_cast<int>(std::ceil((asked.top() + asked.height()) * ratio)));
    QRect area = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()))
        & QRect(QPoint(0, 0), size);
    if (area.isEmpty())
        return;

    QPainter painter(port);
    PixelTarget target{};
    if (findPixelsInPlace(painter, ratio, area, target)) {
        composeCells(target, cell, area);
        underlineHoveredLink(painter, cell);
        return;
    }
    if (frame_.size() != size)
        frame_ = QImage(size, QImage::Format_RGB32);
    if (frame_.isNull()) {
        // No memory for a frame of this size now: the background only, and the next paint
        // tries again.
        painter.fillRect(port->rect(), background_);
        return;
    }
    composeCells({reinterpret_cast<QRgb*>(frame_.bits()),
                  frame_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))},
                 cell, area);
    frame_.setDevicePixelRatio(ratio);
    painter.drawImage(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio), frame_,
                      QRectF(area));
    underlineHoveredLink(painter, cell);
}

void TextView::underlineHoveredLink(QPainter& painter, const CellGeometry& cell)
{
    if (!hovered_)
        return;
    const auto firstLine = static_cast<std::size_t>(verticalScrollBar()->value());
    if (hovered_->line < firstLine)
        return;
    const Document& document = *document_;
    const std::uint64_t first = firstColumn();
    const std::uint64_t from = document.columnAt(hovered_->line, hovered_->link.start);
    const std::uint64_t to = document.columnAt(hovered_->line, hovered_->link.end);
    if (to <= first)
        return;
    // A line of the text's colour along the bottom of the link's cells, a device pixel for
    // every 16 of the cell's height.
    const qreal ratio = viewport()->devicePixelRatioF();
    const int thickness = std::max(1, cell.height / 16);
    const qreal bottom = static_cast<qreal>(hovered_->line - firstLine + 1) * cell.height;
    const qreal left = static_cast<qreal>(std::max(from, first) - first) * cell.width;
    const qreal right = static_cast<qreal>(to - first) * cell.width;
    painter.fillRect(QRectF(left / ratio, (bottom - thickness) / ratio, (right - left) / ratio,
                            thickness / ratio),
                     textColor_);
}

void TextView::hoverAt(QPointF point)
{
    pointer_ = point;
    std::optional<HoveredLink> found;
    const QSizeF cell = cellSize();
    const double row = std::floor(point.y() / cell.height());
    const std::size_t line = static_cast<std::size_t>(verticalScrollBar()->value())
        + static_cast<std::size_t>(std::max(0.0, row));
    if (row >= 0 && point.x() >= 0 && line < document_->lineCount()) {
        const auto column = firstColumn() + static_cast<std::uint64_t>(point.x() / cell.width());
        const std::size_t offset = document_->offsetAt(line, column);
        if (std::optional<Link> link = linkAt(document_->line(line), offset))
            found = HoveredLink{line, std::move(*link)};
    }
    const bool same = found.has_value() == hovered_.has_value()
        && (!found || (found->line == hovered_->line && found->link.start == hovered_->link.start));
    if (same)
        return;
    hovered_ = std::move(found);
    viewport()->setCursor(hovered_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void TextView::onPointerLeft()
{
    // Forgotten too, or a scroll would find a link again where the pointer no longer is.
    pointer_.reset();
    if (!hovered_)
        return;
    hovered_.reset();
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->update();
}

void TextView::composeCells(PixelTarget target, const CellGeometry& cell, QRect area)
{
    ostrane::composeCells(target, atlas_, *document_, cell, area,
                          {static_cast<std::size_t>(verticalScrollBar()->value()), firstColumn(),
                           selectionStart(), selectionEnd()});
}

std::size_t TextView::offsetAt(QPointF point) const
{
    const QSizeF cell = cellSize();
    const double row = verticalScrollBar()->value() + std::floor(point.y() / cell.height());
    if (row < 0)
        return 0;
    const auto line = static_cast<std::size_t>(row);
    if (line >= document_->lineCount())
        return document_->text().size();
    const double column = static_cast<double>(firstColumn()) + std::round(point.x() / cell.width());
    return document_->lineStart(line)
        + document_->offsetAt(line, static_cast<std::uint64_t>(std::max(0.0, column)));
}

QRectF TextView::cellRect(std::size_t offset) const
{
    const Document& document = *document_;
    offset = std::min(offset, document.text().size());
    const std::size_t line = document.lineOf(offset);
    const std::string_view text = document.line(line);
    const std::size_t inLine = std::min(offset - document.lineStart(line), text.size());
    const std::uint64_t column = document.columnAt(line, inLine);
    const std::uint64_t cells = inLine < text.size() && text[inLine] == '\t'
        ? nextTabStop(column) - column
        : 1;
    const QSizeF cell = cellSize();
    const double x = (static_cast<double>(column) - static_cast<double>(firstColumn()))
        * cell.width();
    const double y = (static_cast<double>(line) - verticalScrollBar()->value()) * cell.height();
    return {x, y, static_cast<double>(cells) * cell.width(), cell.height()};
}

void TextView::select(std::size_t anchor, std::size_t cursor)
{
    const bool wasEmpty = anchor_ == cursor_;
    const bool changed = anchor != anchor_ || cursor != cursor_;
    anchor_ = anchor;
    cursor_ = cursor;
    if (changed) {
        viewport()->update();
        if (!(wasEmpty && anchor == cursor))
            announceSelection();
    }
    if (caret_ != cursor) {
        caret_ = cursor;
        announceCaret();
    }
}

void TextView::setCaret(std::size_t offset)
{
    caret_ = std::min(offset, document_->text().size());
    scrollToShow(caret_, caret_);
    announceCaret();
}

void TextView::moveCaretTo(std::size_t offset)
{
    if (offset == caret_)
        return;
    caret_ = offset;
    announceCaret();
}

void TextView::moveCaretBy(std::int64_t lines)
{
    const Document& document = *document_;
    const std::size_t line = document.lineOf(caret_);
    const std::uint64_t column = document.columnAt(line, caret_ - document.lineStart(line));
    const auto last = static_cast<std::int64_t>(document.lineCount() - 1);
    const auto to = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(line) + lines, 0, last));
    moveCaretTo(document.lineStart(to) + document.offsetAt(to, column));
}

void TextView::selectAll()
{
    select(0, document_->text().size());
}

void TextView::selectWordAt(std::size_t offset)
{
    const Span word = wordAt(document_->text(), offset, document_->codePage());
    if (word.start != word.end)
        select(word.start, word.end);
}

void TextView::copy() const
{
    copyTo(QClipboard::Clipboard);
}

void TextView::copyTo(QClipboard::Mode mode) const
{
    const std::size_t from = selectionStart(), to = selectionEnd();
    if (from == to)
        return;
    QGuiApplication::clipboard()->setMimeData(new ClipboardText(document_, from, to), mode);
}

void TextView::onKeyPress(QKeyEvent* event)
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->matches(QKeySequence::Copy)
        || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Shift+F10 opens the context menu, as the menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    // The reading position moves by the lines the key asks for, even where the view can scroll
    // no further.
    const int page = vertical->pageStep();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        moveCaretBy(-1);
        break;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        moveCaretBy(1);
        break;
    case Qt::Key_Left: horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        moveCaretBy(-page);
        break;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        moveCaretBy(page);
        break;
    case Qt::Key_Home:
        if (control) {
            vertical->triggerAction(QAbstractSlider::SliderToMinimum);
            moveCaretTo(0);
        }
        horizontal->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        if (control) {
            vertical->triggerAction(QAbstractSlider::SliderToMaximum);
            moveCaretTo(document_->text().size());
        } else {
            horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
        }
        break;
    default: event->ignore();
    }
}

void TextView::onMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t offset = offsetAt(event->position());
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : offset, offset);
    selecting_ = true;
    pressedLink_.reset();
    if (hovered_)
        pressedLink_ = document_->lineStart(hovered_->line) + hovered_->link.start;
    pressedAt_ = event->position();
}

void TextView::onMouseMove(QMouseEvent* event)
{
    hoverAt(event->position());
    if (!selecting_)
        return;
    // Dragging past an edge scrolls towards it, a line or a column for each movement.
    const QPointF at = event->position();
    if (at.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (at.x() < 0)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.x() >= viewport()->width())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    select(anchor_, offsetAt(at));
}

void TextView::onMouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    // A click that does not drag, on the link it was pressed on, opens it.
    const bool dragged = (event->position() - pressedAt_).manhattanLength()
        >= QApplication::startDragDistance();
    if (pressedLink_ && hovered_ && !dragged
        && *pressedLink_ == document_->lineStart(hovered_->line) + hovered_->link.start) {
        pressedLink_.reset();
        select(anchor_, anchor_);
        QDesktopServices::openUrl(QUrl(QString::fromStdString(hovered_->link.address)));
        return;
    }
    select(anchor_, offsetAt(event->position()));
    if (QGuiApplication::clipboard()->supportsSelection())
        copyTo(QClipboard::Selection);
}

void TextView::onDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QSizeF cell = cellSize();
    // The cell under the pointer, not the nearest boundary.
    selectWordAt(offsetAt(event->position() - QPointF(cell.width() / 2, 0)));
    selecting_ = false;
    if (QGuiApplication::clipboard()->supportsSelection())
        copyTo(QClipboard::Selection);
}

void TextView::onWheel(QWheelEvent* event)
{
    event->accept();
    // 120 is one notch of a wheel; finer wheels and touch pads add up to notches. Summed in 64
    // bits, since a device may report any int.
    QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch away from the user zooms in, one step per notch.
        const std::int64_t total = std::int64_t{zoomWheelRemainder_}
            + (angle.y() != 0 ? angle.y() : angle.x());
        zoomWheelRemainder_ = static_cast<int>(total % 120);
        setZoom(static_cast<int>(std::clamp<std::int64_t>(zoom_ + total / 120, 1, kMaxZoom)));
        return;
    }
    // Shift turns a vertical wheel sideways; the parts of notches left from before stay where
    // they were, so that a fine wheel turned with Shift keeps going sideways.
    if (event->modifiers() & Qt::ShiftModifier && angle.x() == 0)
        angle = QPoint(angle.y(), 0);
    const std::int64_t across = std::int64_t{wheelRemainder_.x()} + angle.x();
    const std::int64_t down = std::int64_t{wheelRemainder_.y()} + angle.y();
    wheelRemainder_ = QPoint(static_cast<int>(across % 120), static_cast<int>(down % 120));
    const std::int64_t lines = QApplication::wheelScrollLines();
    scrollBy(verticalScrollBar(), -down / 120 * lines);
    scrollBy(horizontalScrollBar(), -across / 120 * lines);
}

} // namespace ostrane
