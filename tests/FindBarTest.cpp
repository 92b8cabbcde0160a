// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/FindBar.h"

#include "TestFiles.h"
#include "view/TextView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace ostrane {
namespace {

class FindBarTest : public testing::Test {
protected:
    FindBarTest()
    {
        // 400 lines; "Needle" on lines 120 and 300, far to the right on 300; "ÉTÉ" on line 200.
        std::string text;
        for (int line = 0; line < 400; ++line) {
            std::string row = "line " + std::to_string(line) + " \xB0\xB1\xB2";
            if (line == 120)
                row += " Needle";
            if (line == 200)
                row += " \x90T\x90";
            if (line == 300)
                row += std::string(150, ' ') + "nEEDLE";
            text += row + "\r\n";
        }
        view.setDocument(documentOf(text));
        view.resize(400, 300);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Ctrl+F on the view, which makes the field the first time.
    void openField()
    {
        QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
        bar = view.findChild<FindBar*>();
        ASSERT_NE(bar, nullptr);
    }

    // Where the selection is: its line and text, and whether that line is on screen above
    // the field.
    std::size_t selectedLine() const { return view.document().lineOf(view.selectionStart()); }
    std::string_view selected() const
    {
        return view.document().text().substr(view.selectionStart(),
                                             view.selectionEnd() - view.selectionStart());
    }
    bool selectionShown() const
    {
        const auto first = static_cast<std::size_t>(view.verticalScrollBar()->value());
        const int rows =
            int((view.viewport()->height() - bar->height()) / view.cellSize().height());
        const std::uint64_t column = view.document().columnAt(
            selectedLine(), view.selectionStart() - view.document().lineStart(selectedLine()));
        const int columns = int(view.viewport()->width() / view.cellSize().width());
        return selectedLine() >= first && selectedLine() < first + std::size_t(rows)
            && column >= view.firstColumn() && column + 6 <= view.firstColumn() + columns;
    }

    // Typing text that is not ASCII, as an input method commits it.
    void type(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(bar, &event);
    }

    TextView view;
    FindBar* bar = nullptr;
};

TEST_F(FindBarTest, CtrlFOpensTheFieldAndEscapeGivesTheFocusBack)
{
    // No field until it is asked for (making one costs start-up time), and F3 finds nothing.
    EXPECT_EQ(view.findChild<FindBar*>(), nullptr);
    QTest::keyClick(&view, Qt::Key_F3);
    QTest::keyClick(&view, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view.selectionStart(), view.selectionEnd());
    openField();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->placeholderText(), QStringLiteral("Rechercher"));
    // Over the bottom of the view, however large it becomes.
    EXPECT_EQ(bar->geometry().bottom(), view.viewport()->geometry().bottom());
    view.resize(500, 420);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->geometry().bottom() == view.viewport()->geometry().bottom(); }));
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view.hasFocus());
    // Opened again, it is the same field.
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(view.findChildren<FindBar*>().size(), 1);
}

TEST_F(FindBarTest, TypingFindsThenEnterAndF3GoOnAndShiftF3GoesBack)
{
    openField();
    QTest::keyClicks(bar, "needle");
    EXPECT_EQ(selectedLine(), 120u);
    EXPECT_EQ(selected(), "Needle");
    EXPECT_TRUE(selectionShown());

    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(selectedLine(), 300u);
    EXPECT_EQ(selected(), "nEEDLE");
    EXPECT_TRUE(selectionShown()); // scrolled down, and right to column 160

    QTest::keyClick(bar, Qt::Key_F3); // wraps around
    EXPECT_EQ(selectedLine(), 120u);
    EXPECT_TRUE(selectionShown());
    QTest::keyClick(bar, Qt::Key_F3, Qt::ShiftModifier); // back, wrapping
    EXPECT_EQ(selectedLine(), 300u);

    // F3 goes on with the field closed too, and Ctrl+C copies what was found.
    QTest::keyClick(bar, Qt::Key_Escape);
    QTest::keyClick(&view, Qt::Key_F3);
    EXPECT_EQ(selectedLine(), 120u);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Needle"));
}

TEST_F(FindBarTest, TypingFindsFromTheTopLeftOfTheView)
{
    view.verticalScrollBar()->setValue(130);
    openField();
    QTest::keyClicks(bar, "NEEDLE");
    EXPECT_EQ(selectedLine(), 300u);
}

TEST_F(FindBarTest, AccentedLettersIgnoreCase)
{
    openField();
    type(QStringLiteral("été"));
    EXPECT_FALSE(bar->notFound());
    EXPECT_EQ(selectedLine(), 200u);
    EXPECT_EQ(selected(), "\x90T\x90");
    EXPECT_TRUE(selectionShown());
}

TEST_F(FindBarTest, TypedCharactersFindWhatTheCodePageShows)
{
    // ’ in code page 437 text is the byte 0x00, between two letters.
    view.setDocument(documentOf("\xDB\xDB\xDB\xDB\xDB it\x92s here \xDB\x92\xDB\xDB\xDB\xDB\xDB"));
    openField();
    type(QStringLiteral("IT’S"));
    EXPECT_FALSE(bar->notFound());
    EXPECT_EQ(selected(), std::string_view("it\0s", 4));
    // Windows text: its own letters, case ignored, and its ’.
    view.setDocument(documentOf("Caf\xC9 \x93"
                                "d\xE9j\xE0\x94, l\x92\xE9t\xE9 \x96 GR\xD6SSE"));
    ASSERT_EQ(view.document().codePage(), CodePage::Windows1252);
    for (const auto& [typed, found] :
         {std::pair{QStringLiteral("café"), std::string_view("Caf\xC9")},
          std::pair{QStringLiteral("DÉJÀ"), std::string_view("d\xE9j\xE0")},
          std::pair{QStringLiteral("l’été"), std::string_view("l\x92\xE9t\xE9")},
          std::pair{QStringLiteral("grösse"), std::string_view("GR\xD6SSE")}}) {
        bar->clear();
        type(typed);
        EXPECT_FALSE(bar->notFound()) << typed.toStdString();
        EXPECT_EQ(selected(), found) << typed.toStdString();
    }
}

// 32 MiB of one letter, and a word of it and another letter as often, which nearly matches
// everywhere and has no rare letter to look for first: a search of many slices.
TEST_F(FindBarTest, ALongSearchLetsTheWindowWorkAndANewOneReplacesIt)
{
    std::string text(std::size_t{32} << 20, 'a');
    text.replace(text.size() - 8, 6, "needle");
    view.setDocument(documentOf(text));
    openField();
    const QString absent = QStringLiteral("ab").repeated(20);
    type(absent);
    EXPECT_TRUE(bar->searching()); // the edit came back before the search ended
    bool ranMeanwhile = false;
    QTimer::singleShot(0, bar, [&] { ranMeanwhile = bar->searching(); });
    QTRY_VERIFY_WITH_TIMEOUT(!bar->searching(), 60'000);
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_TRUE(bar->notFound());

    // Another edit while it runs: only the new search answers.
    QTest::keyClick(bar, Qt::Key_Backspace);
    type(QStringLiteral("b"));
    EXPECT_TRUE(bar->searching());
    bar->selectAll();
    type(QStringLiteral("NEEDLE"));
    QTRY_VERIFY_WITH_TIMEOUT(!bar->searching(), 60'000);
    EXPECT_FALSE(bar->notFound());
    EXPECT_EQ(selected(), "needle");

    // A new text stops the search through the old one.
    bar->selectAll();
    type(absent);
    EXPECT_TRUE(bar->searching());
    view.setDocument(documentOf("aaa"));
    EXPECT_FALSE(bar->searching());
}

TEST_F(FindBarTest, NotFoundTurnsTheFieldRedAndMovesNothing)
{
    openField();
    QTest::keyClicks(bar, "needle");
    const QColor normal = QPalette().color(QPalette::Base);
    EXPECT_EQ(bar->palette().color(QPalette::Base), normal);
    const int scrolled = view.verticalScrollBar()->value();
    const std::size_t start = view.selectionStart();
    // A letter more, then a character code page 437 has no byte for.
    for (const QString& more : {QStringLiteral("s"), QStringLiteral("€")}) {
        QTest::keyClick(bar, Qt::Key_Backspace);
        type(QStringLiteral("e") + more);
        EXPECT_TRUE(bar->notFound()) << more.toStdString();
        EXPECT_EQ(bar->palette().color(QPalette::Base).red(), 255);
        EXPECT_NE(bar->palette().color(QPalette::Base), normal);
        EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(view.selectionStart(), start);
        QTest::keyClick(bar, Qt::Key_F3);
        EXPECT_EQ(view.selectionStart(), start);
    }
    // Back to what is there: the field's own colours again.
    QTest::keyClick(bar, Qt::Key_Backspace);
    QTest::keyClick(bar, Qt::Key_Backspace);
    EXPECT_FALSE(bar->notFound());
    EXPECT_EQ(bar->palette().color(QPalette::Base), normal);
}

} // namespace
} // namespace ostrane
