// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextViewAccessible.h"

#include "text/CharacterOffsets.h"
#include "text/Words.h"
#include "view/FindBar.h"
#include "view/TextView.h"

#include <algorithm>

namespace ostrane {

// Answers assistive technology's questions about a TextView and carries out its requests to
// select, move the reading position or scroll. The view and its Document work in byte offsets
// while callers count characters, so offsets pass through byteOffset on the way in and
// characterOffset on the way out. No text or position is kept here: answers are read from the view
// when asked. The before, at and after queries share one path: resolve checks the offset, unitAt
// finds the unit around it, and textOf reports its bounds and characters. A factory function at
// the end decides which objects get these interfaces.
QString charactersOf(const Document& document, std::size_t from, std::size_t to)
{
    // The buffer starts with one character per byte and is not initialised, so the resize to the
    // count that writeCharacters returns also drops the tail it left unwritten.
    QString text(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    text.resize(static_cast<qsizetype>(
        writeCharacters(document, from, to, reinterpret_cast<char16_t*>(text.data()))));
    return text;
}

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

TextView* TextViewAccessible::view() const
{
    // The cast holds because the constructor takes nothing but a TextView.
    return static_cast<TextView*>(widget());
}

const Document& TextViewAccessible::document() const
{
    return view()->document();
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as a void pointer, so the cast to the text base must happen here: with
    // two base classes, that base's address can differ from this object's own.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

int TextViewAccessible::childCount() const
{
    // Asking never makes the find field. This count, child() and indexOfChild() must agree that
    // the field, once there, has index 0.
    return view()->findField() ? 1 : 0;
}

QAccessibleInterface* TextViewAccessible::child(int index) const
{
    FindBar* field = view()->findField();
    return index == 0 && field ? QAccessible::queryAccessibleInterface(field) : nullptr;
}

int TextViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    FindBar* field = view()->findField();
    // Compares the objects described, not the interface pointers.
    return child && field && child->object() == field ? 0 : -1;
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = static_cast<int>(characterOffset(document(), view()->selectionStart()));
    *endOffset = static_cast<int>(characterOffset(document(), view()->selectionEnd()));
}

int TextViewAccessible::selectionCount() const
{
    return view()->selectionStart() != view()->selectionEnd() ? 1 : 0;
}

void TextViewAccessible::addSelection(int startOffset, int endOffset)
{
    // The view holds a single selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex)
{
    // Selecting from the reading position to itself leaves an empty selection and keeps that
    // position where it was.
    if (selectionIndex == 0)
        view()->select(view()->caret(), view()->caret());
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0 || startOffset < 0 || endOffset < 0)
        return;
    // The end is passed as the cursor, so the reading position lands there. Offsets given in
    // reverse select the same text, since the view orders them itself, but leave the reading
    // position at the lower one.
    view()->select(byteOffset(document(), static_cast<std::size_t>(startOffset)),
                   byteOffset(document(), static_cast<std::size_t>(endOffset)));
}

int TextViewAccessible::cursorPosition() const
{
    return static_cast<int>(characterOffset(document(), view()->caret()));
}

void TextViewAccessible::setCursorPosition(int position)
{
    if (position >= 0)
        view()->setCaret(byteOffset(document(), static_cast<std::size_t>(position)));
}

int TextViewAccessible::characterCount() const
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // document.
    return static_cast<int>(ostrane::characterCount(document()));
}

QString TextViewAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // The start is clamped first because it is the lower bound for the end. With 10 characters,
    // (-3, 99) gives 0 to 10, and (6, 2) gives the empty range at 6.
    startOffset = std::clamp(startOffset, 0, count);
    // -1 asks for the text up to its end.
    endOffset = endOffset < 0 ? count : std::clamp(endOffset, startOffset, count);
    return charactersOf(document(), byteOffset(document(), std::size_t(startOffset)),
                        byteOffset(document(), std::size_t(endOffset)));
}

TextViewAccessible::Range TextViewAccessible::unitAt(int offset,
                                                     QAccessible::TextBoundaryType boundary) const
{
    const Document& doc = document();
    const int count = characterCount();
    switch (boundary) {
    case QAccessible::NoBoundary: return {0, count};
    case QAccessible::CharBoundary: return {offset, std::min(offset + 1, count)};
    case QAccessible::WordBoundary: {
        const std::size_t byte = byteOffset(doc, std::size_t(offset));
        const Span word = wordAt(doc.text(), byte, doc.codePage());
        // Where there is no word, the unit is the single character, so stepping by words still
        // advances; at the end of the text it is empty.
        if (word.start == word.end)
            return {offset, std::min(offset + 1, count)};
        return {static_cast<int>(characterOffset(doc, word.start)),
                static_cast<int>(characterOffset(doc, word.end))};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: break;
    }
    // Each line is its own sentence and paragraph: a line of art has no other.
    const std::size_t line = doc.lineOf(byteOffset(doc, std::size_t(offset)));
    // A line runs to the start of the next one, so it includes its break; the last runs to the end
    // of the text. For "ab", a break and "cd", offset 1 gives 0 to 3 and offset 4 gives 3 to 5.
    const std::size_t start = characterOffset(doc, doc.lineStart(line));
    const std::size_t end = line + 1 < doc.lineCount()
        ? characterOffset(doc, doc.lineStart(line + 1))
        : std::size_t(count);
    return {static_cast<int>(start), static_cast<int>(end)};
}

QString TextViewAccessible::textOf(Range range, int* startOffset, int* endOffset) const
{
    *startOffset = range.start;
    *endOffset = range.end;
    return text(range.start, range.end);
}

namespace {

// -2 stands for the reading position; anything else outside the text has no unit.
bool resolve(int& offset, int cursor, int count)
{
    if (offset == -2)
        offset = cursor;
    // The offset just past the last character is accepted, as the reading position can stand
    // there.
    return offset >= 0 && offset <= count;
}

} // namespace

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    if (!resolve(offset, cursorPosition(), characterCount()))
        return {};
    return textOf(unitAt(offset, boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    if (!resolve(offset, cursorPosition(), characterCount()))
        return {};
    const Range at = unitAt(offset, boundaryType);
    // A unit that starts the text has none before it, and the offsets stay -1. Otherwise the
    // character just before this unit lies in the previous one: with lines at 0 to 3 and 3 to 5,
    // offset 4 looks up character 2 and gets 0 to 3.
    if (at.start == 0)
        return {};
    return textOf(unitAt(at.start - 1, boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (!resolve(offset, cursorPosition(), count))
        return {};
    const Range at = unitAt(offset, boundaryType);
    // A unit's end is exclusive, so it is also the first character of the next unit, unless the
    // text ends there.
    if (at.end >= count)
        return {};
    return textOf(unitAt(at.end, boundaryType), startOffset, endOffset);
}

QRect TextViewAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset > characterCount())
        return {};
    // The view answers in viewport coordinates, which may be fractional; the rectangle is rounded
    // outwards to cover the whole cell, then moved to screen coordinates.
    const QRectF cells = view()->cellRect(byteOffset(document(), std::size_t(offset)));
    const QPoint origin = view()->viewport()->mapToGlobal(QPoint(0, 0));
    return cells.toAlignedRect().translated(origin);
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const QWidget* port = view()->viewport();
    const QPoint at = port->mapFromGlobal(point);
    if (!port->rect().contains(at))
        return -1;
    // The cell under the point, not the nearest boundary between cells.
    const QPointF cell(at.x() - view()->cellSize().width() / 2, at.y());
    // offsetAt rounds to the nearest boundary, so the half cell taken off turns that into the
    // cell's own start. With cells 8 wide and no scrolling, x = 14 lies in the second cell: 14
    // would round to the boundary at 16, but 10 rounds to the one at 8.
    return static_cast<int>(characterOffset(document(), view()->offsetAt(cell)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const int count = characterCount();
    startIndex = std::clamp(startIndex, 0, count);
    // A negative end becomes the start here, not the end of the text as in text().
    endIndex = std::clamp(endIndex, startIndex, count);
    view()->scrollToShow(byteOffset(document(), std::size_t(startIndex)),
                         byteOffset(document(), std::size_t(endIndex)));
}

QString TextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One look for the whole text: no attributes to tell.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QAccessibleInterface* textViewAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* view = qobject_cast<TextView*>(object))
        return new TextViewAccessible(view);
    // The find field's notice that nothing was found: a notification, said as it is shown.
    auto* widget = qobject_cast<QWidget*>(object);
    // The notice is known by its place: its parent must be a FindBar, and it must be the very
    // widget that bar returns as its notice.
    auto* field = widget ? qobject_cast<FindBar*>(widget->parentWidget()) : nullptr;
    if (field && widget == field->notice())
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // Null tells Qt that this factory has no interface for the object, so it goes on to look
    // elsewhere.
    return nullptr;
}

} // namespace ostrane
