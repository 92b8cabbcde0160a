// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextViewAccessible.h"

#include "AccessibilityOn.h"
#include "TestFiles.h"
#include "view/FindBar.h"
#include "view/TextView.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace ostrane {
namespace {

// What the view told assistive technology, in order.
struct Told {
    // A field that does not belong to the event's type keeps its default, so -1 means that no
    // offset was told.
    QAccessible::Event type = QAccessible::InvalidEvent;
    int cursor = -1;
    int selectionStart = -1;
    int selectionEnd = -1;
    QString removed;
    QString inserted;
};
// Shared by the whole file because the handler is a plain function with no object to write to.
// Tests clear it just before the step whose events they check.
std::vector<Told> told;

// Copies the values out of the event, as the caller owns it and it need not outlive the call. Each
// cast is made only after the type was compared, since the type tells which class the event is.
void record(QAccessibleEvent* event)
{
    Told entry;
    entry.type = event->type();
    if (event->type() == QAccessible::TextCaretMoved)
        entry.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        entry.selectionStart = selection->selectionStart();
        entry.selectionEnd = selection->selectionEnd();
    }
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        entry.removed = update->textRemoved();
        entry.inserted = update->textInserted();
    }
    told.push_back(entry);
}

// Shows a focused text view with accessibility switched on and its events recorded. Tests drive
// the view directly or through its accessible interface and then compare the two sides.
class TextViewAccessibleTest : public testing::Test {
protected:
    // Accessibility is switched on before the view is shown and focused; the events this causes
    // are dropped at the end, so a test starts with an empty list.
    TextViewAccessibleTest()
    {
        switchAccessibilityOn(record);
        EXPECT_TRUE(QAccessible::isActive());
        view.resize(400, 300);
        view.show();
        view.activateWindow();
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        told.clear();
    }
    // The body runs before the members are destroyed, so accessibility is already switched off
    // when the view goes.
    ~TextViewAccessibleTest() override { switchAccessibilityOff(); }

    QAccessibleInterface* accessible() const
    {
        // Asked for anew each time; QAccessible owns the interface, so it is not deleted here.
        return QAccessible::queryAccessibleInterface(&view);
    }
    QAccessibleTextInterface* text() const { return accessible()->textInterface(); }
    // Keeps the order in which the events came, so back() on the result is the latest of its type.
    std::vector<Told> toldOf(QAccessible::Event type) const
    {
        std::vector<Told> of;
        for (const Told& entry : told)
            if (entry.type == type)
                of.push_back(entry);
        return of;
    }
    // Lines "line 0" to "line 99", each with its break.
    void loadLines()
    {
        std::string bytes;
        for (int line = 0; line < 100; ++line)
            bytes += "line " + std::to_string(line) + "\r\n";
        view.setDocument(documentOf(bytes));
        // Loading tells its own update, which the tests that use these lines do not want to count.
        told.clear();
    }
    int lineStart(int line) const
    {
        return static_cast<int>(view.document().lineStart(std::size_t(line))) - line;
    }

    // Mutable because the const helpers above pass its address where a non-const object is
    // required.
    mutable TextView view;
};

TEST_F(TextViewAccessibleTest, IsReadOnlyTextOfTheFileShown)
{
    // The bytes are code page 437, so the expected strings below hold the box-drawing characters
    // they stand for.
    view.setDocument(documentOf("\xC9\xCD\xBB\r\n\xBA\tx\xDB\r\nlast word"));
    view.setAccessibleName(QStringLiteral("art.nfo"));
    QAccessibleInterface* shown = accessible();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::EditableText);
    EXPECT_TRUE(shown->state().readOnly);
    EXPECT_TRUE(shown->state().multiLine);
    EXPECT_TRUE(shown->state().focused);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("art.nfo"));
    ASSERT_NE(text(), nullptr);
    // The breaks are one character each, LF, as a copy gives them.
    const QString all = QStringLiteral("╔═╗\n║\tx█\nlast word");
    EXPECT_EQ(text()->characterCount(), all.size());
    // An end of -1 means the end of the text.
    EXPECT_EQ(text()->text(0, -1), all);
    // The end is exclusive: characters 2 to 5 are the corner, the break, the bar and the tab.
    EXPECT_EQ(text()->text(2, 6), QStringLiteral("╗\n║\t"));
}

TEST_F(TextViewAccessibleTest, AnswersByCharacterWordAndLine)
{
    view.setDocument(documentOf("\xC9\xCD\xBB\r\n\xBA\tx\xDB\r\nlast word"));
    // ╔═╗⏎ at 0-3, ║ tab x █ ⏎ at 4-8, "last word" at 9-17.
    const struct {
        const char* name;
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString at;
        int start, end;
    } cases[] = {
        {"a letter", 10, QAccessible::CharBoundary, "a", 10, 11},
        {"a line break", 3, QAccessible::CharBoundary, "\n", 3, 4},
        {"past the end", 18, QAccessible::CharBoundary, "", 18, 18},
        {"a word", 15, QAccessible::WordBoundary, "word", 14, 18},
        {"a run of the same block", 7, QAccessible::WordBoundary, "█", 7, 8},
        {"the first line, with its break", 1, QAccessible::LineBoundary, "╔═╗\n", 0, 4},
        {"a line from its break", 8, QAccessible::LineBoundary, "║\tx█\n", 4, 9},
        {"the last line, at the end", 18, QAccessible::LineBoundary, "last word", 9, 18},
        {"a paragraph is a line", 5, QAccessible::ParagraphBoundary, "║\tx█\n", 4, 9},
        {"no boundary", 5, QAccessible::NoBoundary, "╔═╗\n║\tx█\nlast word", 0, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // -9 is no answer expected here, so a call that leaves the outputs untouched is caught.
        int start = -9, end = -9;
        EXPECT_EQ(text()->textAtOffset(c.offset, c.boundary, &start, &end), c.at);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    int start = -9, end = -9;
    // Offset 5 lies in the second line, so the line before is the first one, with its break.
    EXPECT_EQ(text()->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("╔═╗\n"));
    EXPECT_EQ(text()->textAfterOffset(5, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("last word"));
    EXPECT_EQ(start, 9);
    // No line follows the last one and none precedes the first, and both cases give an empty
    // string.
    EXPECT_EQ(text()->textAfterOffset(12, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(text()->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), QString());
    // One past the largest valid offset, 18: nothing is returned and the start is set to -1.
    EXPECT_EQ(text()->textAtOffset(19, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(start, -1);
    // -2 is the reading position.
    view.select(12, 12);
    // The view's byte 12 is character 10, as two breaks come before it, and that lies in the last
    // line.
    EXPECT_EQ(text()->textAtOffset(-2, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("last word"));
}

TEST_F(TextViewAccessibleTest, SelectionIsReadAndSetInCharacters)
{
    view.setDocument(documentOf("ab\r\ncd\r\nef"));
    told.clear();
    EXPECT_EQ(text()->selectionCount(), 0);
    // Bytes 1 to 5 ("b", the break, "c") are characters 1 to 4.
    view.select(1, 5);
    int start = -1, end = -1;
    ASSERT_EQ(text()->selectionCount(), 1);
    text()->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    // Characters 3 and 8 become bytes 4 and 10: one break comes before the "c" and two before the
    // end of the text.
    text()->setSelection(0, 3, 8);
    EXPECT_EQ(view.selectionStart(), 4u);
    EXPECT_EQ(view.selectionEnd(), 10u);
    // The caret stands at the end of the selection, counted in characters.
    EXPECT_EQ(text()->cursorPosition(), 8);
    text()->removeSelection(0);
    EXPECT_EQ(text()->selectionCount(), 0);
    const std::vector<Told> selections = toldOf(QAccessible::TextSelectionChanged);
    // One event each for the view's select, for setSelection and for removeSelection, so a change
    // is told once whichever side makes it.
    ASSERT_EQ(selections.size(), 3u);
    EXPECT_EQ(selections[0].selectionStart, 1);
    EXPECT_EQ(selections[0].selectionEnd, 4);
    EXPECT_EQ(selections[1].selectionStart, 3);
    EXPECT_EQ(selections[1].selectionEnd, 8);
}

TEST_F(TextViewAccessibleTest, CaretMovesWithTheKeysAndIsTold)
{
    loadLines();
    // Read before any key is pressed, as the expected offsets in the table are computed from it.
    const int page = view.verticalScrollBar()->pageStep();
    const int count = text()->characterCount();
    // The steps build on each other, each starting from the caret the one before left. From the
    // top, Down moves the caret and scrolls by one line together, so the first line shown is also
    // the caret's line.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret; // character offset
        int top;   // first line shown, as the view scrolled before there was a caret
    } steps[] = {
        {"Down", Qt::Key_Down, {}, lineStart(1), 1},
        {"Down again", Qt::Key_Down, {}, lineStart(2), 2},
        {"Page Down", Qt::Key_PageDown, {}, lineStart(2 + page), 2 + page},
        {"Up", Qt::Key_Up, {}, lineStart(1 + page), 1 + page},
        {"Page Up", Qt::Key_PageUp, {}, lineStart(1), 1},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, count, view.verticalScrollBar()->maximum()},
        {"Down at the end", Qt::Key_Down, {}, count, view.verticalScrollBar()->maximum()},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Emptied for each key, so that the single move counted below is the one this key caused.
        told.clear();
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(text()->cursorPosition(), step.caret);
        EXPECT_EQ(view.verticalScrollBar()->value(), step.top);
        const std::vector<Told> moves = toldOf(QAccessible::TextCaretMoved);
        // The caret is already at the end and cannot move, so nothing may be told.
        if (std::string_view(step.name) == "Down at the end") {
            EXPECT_TRUE(moves.empty());
        } else {
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].cursor, step.caret);
        }
    }
    // Down from the last full page keeps moving the reading position though the view stays.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(text()->cursorPosition(), lineStart(99));
    // A column kept: from the end of "line 12" the caret goes to that of "line 13".
    view.select(std::size_t(lineStart(12) + 12 + 7), std::size_t(lineStart(12) + 12 + 7));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(text()->cursorPosition(), lineStart(13) + 7);
}

TEST_F(TextViewAccessibleTest, SelectingIsToldFromMouseAndKeys)
{
    loadLines();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    std::vector<Told> selections = toldOf(QAccessible::TextSelectionChanged);
    // Selecting everything is told once, not line by line.
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].selectionStart, 0);
    EXPECT_EQ(selections[0].selectionEnd, text()->characterCount());
    told.clear();
    // The click below falls at 1.5 cells each way, the middle of the second character of the
    // second line, away from any cell border.
    const QSizeF cell = view.cellSize();
    // A double click on "line" of the second line selects it.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       QPointF(1.5 * cell.width(), 1.5 * cell.height()).toPoint());
    selections = toldOf(QAccessible::TextSelectionChanged);
    // A double click may tell more than one selection on its way, so only the last is compared.
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back().selectionStart, lineStart(1));
    EXPECT_EQ(selections.back().selectionEnd, lineStart(1) + 4);
    EXPECT_EQ(text()->cursorPosition(), lineStart(1) + 4);
}

TEST_F(TextViewAccessibleTest, LoadingTellsTheNewText)
{
    view.setDocument(documentOf("old\n"));
    // Forgets the first load, so that the single update expected is that of the second.
    told.clear();
    view.setDocument(documentOf("\xB0new"));
    const std::vector<Told> updates = toldOf(QAccessible::TextUpdated);
    ASSERT_EQ(updates.size(), 1u);
    // Old text and new are both given as characters, with the break as one LF and byte 0xB0 as its
    // block.
    EXPECT_EQ(updates[0].removed, QStringLiteral("old\n"));
    EXPECT_EQ(updates[0].inserted, QStringLiteral("░new"));
    // The same text again changes nothing, and says nothing.
    told.clear();
    view.setDocument(documentOf("\xB0new"));
    // The whole list is checked, so a stray caret or selection event would fail here too.
    EXPECT_TRUE(told.empty());
}

TEST_F(TextViewAccessibleTest, CellsAndPointsMeet)
{
    view.setDocument(documentOf("a\tb\r\ncd"));
    const QSizeF cell = view.cellSize();
    // characterRect and offsetAtPoint work in screen coordinates, so the viewport's corner is
    // mapped to them.
    const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0));
    // The tab covers columns 1 to 7; "b" is at column 8; "d" on the second line.
    const QRect tab = text()->characterRect(1);
    // The tab starts at column 1 and reaches the stop at column 8, so it is 7 cells wide.
    EXPECT_EQ(tab.left(), origin.x() + qRound(cell.width()));
    EXPECT_EQ(tab.width(), qRound(7 * cell.width()));
    const struct {
        const char* name;
        int offset;
    } characters[] = {{"after a tab", 2}, {"the second line", 5}, {"a tab", 1}};
    // Goes from offset to rectangle and back through its centre; for the tab this shows that a
    // point in the middle of the gap still finds the tab.
    for (const auto& c : characters) {
        SCOPED_TRACE(c.name);
        const QRect rect = text()->characterRect(c.offset);
        EXPECT_EQ(text()->offsetAtPoint(rect.center()), c.offset);
    }
    // A point above and to the left of the viewport meets no character.
    EXPECT_EQ(text()->offsetAtPoint(origin - QPoint(5, 5)), -1);
}

TEST_F(TextViewAccessibleTest, ScrollsARangeIntoView)
{
    loadLines();
    text()->scrollToSubstring(lineStart(80), lineStart(80) + 4);
    const int top = view.verticalScrollBar()->value();
    EXPECT_LE(top, 80);
    EXPECT_GT(top + view.verticalScrollBar()->pageStep(), 80);
    // The reading position, set from outside, comes into view too.
    text()->setCursorPosition(lineStart(5));
    EXPECT_EQ(text()->cursorPosition(), lineStart(5));
    EXPECT_LE(view.verticalScrollBar()->value(), 5);
}

TEST_F(TextViewAccessibleTest, FindFieldIsTheViewsChild)
{
    loadLines();
    // The field is not a child until it is first opened with Ctrl+F.
    EXPECT_EQ(accessible()->childCount(), 0);
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    auto* field = view.findChild<FindBar*>();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(accessible()->childCount(), 1);
    QAccessibleInterface* found = accessible()->child(0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->object(), field);
    EXPECT_EQ(found->text(QAccessible::Name), QStringLiteral("Rechercher"));
    EXPECT_EQ(found->parent()->object(), &view);
    // Asking for a child by index and for the index of that child must agree.
    EXPECT_EQ(accessible()->indexOfChild(found), 0);

    // A match is told as the view's selection; nothing found, as the field's description.
    told.clear();
    QTest::keyClicks(field, QStringLiteral("line 42"));
    const std::vector<Told> selections = toldOf(QAccessible::TextSelectionChanged);
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back().selectionStart, lineStart(42));
    EXPECT_NE(found->text(QAccessible::Description), QStringLiteral("Introuvable"));
    told.clear();
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(found->text(QAccessible::Description), QStringLiteral("Introuvable"));
    EXPECT_FALSE(toldOf(QAccessible::DescriptionChanged).empty());
    // And a notification of it is shown, which a screen reader says as it appears.
    ASSERT_NE(field->notice(), nullptr);
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(field->notice());
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("Introuvable"));
    EXPECT_FALSE(notice->state().invisible);
    EXPECT_FALSE(toldOf(QAccessible::ObjectShow).empty());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(notice->state().invisible);
}

} // namespace
} // namespace ostrane
