// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <QAccessibleWidget>

namespace ostrane {

class TextView;

// The characters of the bytes [from, to) of `document` (both on character starts), as
// assistive technology reads them: LF for each line break.
QString charactersOf(const Document& document, std::size_t from, std::size_t to);

// What assistive technology sees of a view: read-only text named after the file shown, whose
// offsets count one character for each byte and one for each line break. Every answer is made
// from the lines it touches, so that a text of any size answers at once. The find field, once
// made, is its one child.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextViewAccessible(TextView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    struct Range {
        int start;
        int end;
    };

    TextView* view() const;
    const Document& document() const;
    // The character, word or line (with its break) around character `offset`, whole text for
    // no boundary; empty at the text's end but for lines.
    Range unitAt(int offset, QAccessible::TextBoundaryType boundary) const;
    QString textOf(Range range, int* startOffset, int* endOffset) const;
};

// Qt's accessibility asks this for each object it needs to describe: a view gets the interface
// above, the find field's notice the role of a notification, anything else Qt's own.
QAccessibleInterface* textViewAccessible(const QString& className, QObject* object);

} // namespace ostrane
