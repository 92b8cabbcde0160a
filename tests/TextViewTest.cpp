// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextView.h"

#include "TestFiles.h"
#include "WidgetHelpers.h"
#include "text/AnsiArt.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace ostrane {
namespace {

class TextViewTest : public testing::Test {
protected:
    TextViewTest() { view.resize(400, 300); }

    // Shows the view text of a file holding `bytes`; returns whether the text changed.
    bool load(std::string_view bytes) { return view.setDocument(documentOf(bytes)); }
    int visibleRows() const { return int(view.viewport()->height() / view.cellSize().height()); }
    int visibleColumns() const { return int(view.viewport()->width() / view.cellSize().width()); }
    // The centre of a cell of the view, in viewport coordinates, while scrolled to the top left.
    QPoint cellCentre(int column, int line) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF((column + 0.5) * cell.width(), (line + 0.5) * cell.height()).toPoint();
    }
    QPoint cellEdge(int column, int line) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF(column * cell.width() + 0.5, (line + 0.5) * cell.height()).toPoint();
    }
    QScrollBar* vertical() const { return view.verticalScrollBar(); }
    QScrollBar* horizontal() const { return view.horizontalScrollBar(); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    TextView view;
};

TEST_F(TextViewTest, ReadsAsAViewerNotAnEditor)
{
    // Beside a field that takes the keyboard, as in a window.
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* shown = new TextView(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(shown);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    shown->setDocument(documentOf("\xDB text"));

    // Tab passes it by; a click gives it the keys, and no key changes the text.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(shown->hasFocus());
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
    ASSERT_TRUE(shown->hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_X, {}},
                {Qt::Key_Backspace, {}},
                {Qt::Key_Delete, {}},
                {Qt::Key_Return, {}},
                {Qt::Key_V, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier},
                {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const auto& key : keys) {
        QTest::keyClick(shown, Qt::Key(key.key), key.modifiers);
        EXPECT_EQ(shown->document().text(), "\xDB text") << "key " << key.key;
    }

    // An arrow over the text, not an editor's I-beam; both scroll bars, even for one short line.
    EXPECT_EQ(shown->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(shown->verticalScrollBar()->isVisible());
    EXPECT_TRUE(shown->horizontalScrollBar()->isVisible());

    // White on black until told otherwise.
    const QImage image = grabbed(shown->viewport());
    const qreal ratio = shown->viewport()->devicePixelRatioF();
    const QSizeF cell = shown->cellSize() * ratio;
    EXPECT_EQ(image.pixel(int(cell.width() / 2), int(cell.height() / 2)), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2), qRgb(0, 0, 0));
}

TEST_F(TextViewTest, APressSelectsFromTheNearestCellBoundary)
{
    view.show();
    load("0123456789abcdef\r\nsecond");
    const QSizeF cell = view.cellSize();
    const auto at = [&](double column, int line) {
        return QPointF(column * cell.width(), (line + 0.5) * cell.height()).toPoint();
    };
    const struct {
        const char* name;
        double pressed, released; // in cells across the first line
        std::size_t start, end;
    } cases[] = {
        {"left quarters of two cells", 4.25, 9.25, 4, 9},
        {"right quarters of two cells", 4.75, 9.75, 5, 10},
        {"right quarter, then left quarter", 4.75, 9.25, 5, 9},
        {"backwards", 9.75, 4.75, 5, 10},
        {"in the right half of the last cell", 15.75, 2.25, 2, 16},
        {"past the end of the line", 30.5, 15.25, 15, 16},
    };
    for (const auto& c : cases) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(c.pressed, 0));
        QTest::mouseMove(view.viewport(), at(c.released, 0));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(c.released, 0));
        EXPECT_EQ(view.selectionStart(), c.start) << c.name;
        EXPECT_EQ(view.selectionEnd(), c.end) << c.name;
    }
}

TEST_F(TextViewTest, DraggingPastAnEdgeScrollsTowardsIt)
{
    view.show();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(300, char('a' + i % 26)) + "\r\n";
    load(text);
    const QSize inside = view.viewport()->size();
    const struct {
        const char* name;
        QPoint to;
        int lines, columns; // scrolled by
    } cases[] = {
        {"above", {inside.width() / 2, -5}, -1, 0},
        {"below", {inside.width() / 2, inside.height() + 5}, 1, 0},
        {"left", {-5, inside.height() / 2}, 0, -1},
        {"right", {inside.width() + 5, inside.height() / 2}, 0, 1},
        {"above and left", {-5, -5}, -1, -1},
    };
    for (const auto& c : cases) {
        vertical()->setValue(100);
        horizontal()->setValue(50);
        const QPoint pressed = cellCentre(5, 5);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pressed);
        const std::size_t anchor = view.selectionStart();
        QMouseEvent move(QEvent::MouseMove, QPointF(c.to),
                         view.viewport()->mapToGlobal(QPointF(c.to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        EXPECT_EQ(vertical()->value(), 100 + c.lines) << c.name;
        EXPECT_EQ(horizontal()->value(), 50 + c.columns) << c.name;
        // The selection follows the pointer out of what was on screen.
        const std::size_t cursor = view.selectionStart() == anchor ? view.selectionEnd()
                                                                   : view.selectionStart();
        const std::size_t line = cursor / 302, column = cursor % 302;
        if (c.lines < 0) {
            EXPECT_LT(line, 100u) << c.name;
        }
        if (c.lines > 0) {
            EXPECT_GE(line, std::size_t(100 + visibleRows())) << c.name;
        }
        if (c.columns < 0) {
            EXPECT_LT(column, 50u) << c.name;
        }
        if (c.columns > 0) {
            EXPECT_GE(column, std::size_t(50 + visibleColumns())) << c.name;
        }
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, pressed);
    }
}

TEST_F(TextViewTest, ScrollRangesFollowTheLongestLineAndTheLineCount)
{
    view.show();
    load(std::string(5'000'000, 'x'));
    EXPECT_EQ(horizontal()->maximum(), 5'000'000 - visibleColumns());
    EXPECT_EQ(horizontal()->pageStep(), visibleColumns());
    EXPECT_EQ(vertical()->maximum(), 0);

    std::string lines;
    for (int i = 0; i < 1'000'000; ++i)
        lines += "line\r\n";
    load(lines);
    // The empty line after the last break is a line of the view too.
    EXPECT_EQ(vertical()->maximum(), 1'000'001 - visibleRows());
    EXPECT_EQ(vertical()->pageStep(), visibleRows());
    EXPECT_EQ(horizontal()->maximum(), 0);

    // Tabs count as the columns they reach.
    load(
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t!");
    EXPECT_EQ(horizontal()->maximum(), 50 * 8 + 1 - visibleColumns());

    // Resizing changes what fits, and so the ranges.
    view.resize(200, 150);
    EXPECT_EQ(horizontal()->maximum(), 50 * 8 + 1 - visibleColumns());
}

TEST_F(TextViewTest, ALoadShowsTheStartAndAnEqualReloadKeepsThePosition)
{
    view.show();
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += std::string(300, char('a' + i % 26)) + "\n";
    EXPECT_TRUE(load(text));
    vertical()->setValue(120);
    horizontal()->setValue(40);
    view.selectAll();

    EXPECT_FALSE(load(text));
    EXPECT_EQ(vertical()->value(), 120);
    EXPECT_EQ(horizontal()->value(), 40);
    EXPECT_EQ(view.selectionEnd(), view.document().text().size());

    EXPECT_TRUE(load(text + "more"));
    EXPECT_EQ(vertical()->value(), 0);
    EXPECT_EQ(horizontal()->value(), 0);
    EXPECT_EQ(view.selectionStart(), view.selectionEnd());
}

TEST_F(TextViewTest, ColoursArePropertiesAndRepaint)
{
    view.show();
    load("\xDB ");
    view.setProperty("background", QColor(Qt::white));
    view.setProperty("textColor", QColor(Qt::black));
    const QImage image = grabbed(view.viewport());
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));                       // the block
    EXPECT_EQ(image.pixel(image.width() - 2, 1), qRgb(255, 255, 255)); // the background
}

TEST_F(TextViewTest, KeysAndTheWheelScroll)
{
    view.show();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(500, 'x') + "\n";
    load(text);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int line, column; // expected, or -1 for the maximum
    } cases[] = {
        {"down", Qt::Key_Down, {}, 1, 0},
        {"down again", Qt::Key_Down, {}, 2, 0},
        {"right", Qt::Key_Right, {}, 2, 1},
        {"page down", Qt::Key_PageDown, {}, 2 + visibleRows(), 1},
        {"page up", Qt::Key_PageUp, {}, 2, 1},
        {"up", Qt::Key_Up, {}, 1, 1},
        {"end", Qt::Key_End, {}, 1, -1},
        {"home", Qt::Key_Home, {}, 1, 0},
        {"control end", Qt::Key_End, Qt::ControlModifier, -1, 0},
        {"left at the edge", Qt::Key_Left, {}, -1, 0},
        {"control home", Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&view, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(vertical()->value(), c.line < 0 ? vertical()->maximum() : c.line) << c.name;
        EXPECT_EQ(horizontal()->value(), c.column < 0 ? horizontal()->maximum() : c.column)
            << c.name;
    }

    const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    const int step = QApplication::wheelScrollLines();
    wheel({0, -120}, {});
    EXPECT_EQ(vertical()->value(), step);
    wheel({0, -60}, {}); // half a notch waits for the other half
    EXPECT_EQ(vertical()->value(), step);
    wheel({0, -60}, {});
    EXPECT_EQ(vertical()->value(), 2 * step);
    wheel({0, -60}, Qt::ShiftModifier); // a fine wheel, turned with Shift, goes sideways
    wheel({0, -60}, Qt::ShiftModifier);
    EXPECT_EQ(horizontal()->value(), step);
    EXPECT_EQ(vertical()->value(), 2 * step);
    wheel({-240, 0}, {});
    EXPECT_EQ(horizontal()->value(), 3 * step);
    wheel({0, 120}, {});
    EXPECT_EQ(vertical()->value(), step);
    // The largest turns a device can report, after half a notch: to each end, and back.
    wheel({0, -60}, {});
    wheel({0, INT_MIN}, {});
    EXPECT_EQ(vertical()->value(), vertical()->maximum());
    wheel({0, 60}, Qt::ShiftModifier);
    wheel({0, INT_MAX}, Qt::ShiftModifier);
    EXPECT_EQ(horizontal()->value(), 0);
    wheel({INT_MIN, INT_MIN}, {});
    EXPECT_EQ(horizontal()->value(), horizontal()->maximum());
    EXPECT_EQ(vertical()->value(), vertical()->maximum());
}

TEST_F(TextViewTest, ZoomStepsFromOneToFourKeepingTheTopLeftCellAndTheWindowSize)
{
    // The keys reach the view from anywhere in its window, focus or not.
    QWidget window;
    view.setParent(&window);
    struct GiveBack { // the fixture owns the view, not the window
        QWidget& view;
        ~GiveBack() { view.setParent(nullptr); }
    } giveBack{view};
    auto* elsewhere = new QLineEdit(&window);
    window.resize(500, 400);
    view.setGeometry(0, 40, 400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(500, 'x') + "\n";
    load(text);
    vertical()->setValue(120);
    horizontal()->setValue(40);
    const QSize windowSize = view.size();
    const QSizeF cell = view.cellSize();

    const auto wheel = [&](int angle) {
        const QPointF at(10, 10);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers extra = {}) {
        return
            [elsewhere, k, extra] { QTest::keyClick(elsewhere, k, Qt::ControlModifier | extra); };
    };
    const struct {
        const char* name;
        std::function<void()> act;
        int zoom;
    } cases[] = {
        {"ctrl +", key(Qt::Key_Plus), 2},
        {"ctrl =", key(Qt::Key_Equal), 3},
        {"ctrl = again", key(Qt::Key_Equal), 4},
        {"ctrl = at 4x", key(Qt::Key_Equal), 4},
        {"ctrl -", key(Qt::Key_Minus), 3},
        {"ctrl 0", key(Qt::Key_0), 1},
        {"ctrl - at 1x", key(Qt::Key_Minus), 1},
        {"keypad ctrl +", key(Qt::Key_Plus, Qt::KeypadModifier), 2},
        {"wheel away, one notch", [&] { wheel(120); }, 3},
        {"wheel half a notch waits", [&] { wheel(60); }, 3},
        {"wheel the other half", [&] { wheel(60); }, 4},
        {"wheel away at 4x", [&] { wheel(120); }, 4},
        {"wheel towards, three notches", [&] { wheel(-360); }, 1},
        {"wheel towards at 1x", [&] { wheel(-120); }, 1},
        {"half a notch away", [&] { wheel(60); }, 1},
        {"the largest turn a device can report, away", [&] { wheel(INT_MAX); }, 4},
        {"and towards", [&] { wheel(INT_MIN); }, 1},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(view.zoom(), c.zoom) << c.name;
        EXPECT_EQ(view.cellSize(), cell * c.zoom) << c.name;
        EXPECT_EQ(vertical()->value(), 120) << c.name;
        EXPECT_EQ(horizontal()->value(), 40) << c.name;
        // The ranges count the lines and columns that fit at this zoom.
        EXPECT_EQ(vertical()->maximum(), 301 - visibleRows()) << c.name;
        EXPECT_EQ(vertical()->pageStep(), visibleRows()) << c.name;
        EXPECT_EQ(horizontal()->maximum(), 500 - visibleColumns()) << c.name;
        EXPECT_EQ(view.size(), windowSize) << c.name;
    }
}

TEST_F(TextViewTest, TheMouseSelectsAndTheKeysCopyAsUtf8)
{
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    load("\xC9\xCD\xBB Caf\x82 d\x82j\x85\nsecond line\n\xC8\xCD\xBC\tend");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    EXPECT_TRUE(view.hasFocus());

    // A drag from a cell's left edge to another's selects what lies between.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, cellEdge(4, 0));
    QTest::mouseMove(view.viewport(), cellEdge(2, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cellEdge(2, 1));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("Café déjà\nse"));

    // Shift+click moves the end of the selection, keeping its start.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellEdge(3, 2));
    QTest::keyClick(&view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("Café déjà\nsecond line\n╚═╝"));

    // A double click selects a word, or a run of the same picture byte.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(10, 0));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("déjà"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("═"));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("╔═╗ Café déjà\nsecond line\n╚═╝\tend"));
}

TEST_F(TextViewTest, CopiesAndWordsAreTheCharactersOfTheCodePageShown)
{
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto copyAll = [&] {
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        return clipboard();
    };
    const auto copyWordAt = [&](int column) {
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(column, 0));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        return clipboard();
    };
    // Typed on Windows.
    load("You\x92ll \x93Seeded\x94 \x96 Gr\xF6\xDF"
         "e");
    ASSERT_EQ(view.document().codePage(), CodePage::Windows1252);
    EXPECT_EQ(copyAll(), QString::fromUtf8("You’ll “Seeded” – Größe"));
    EXPECT_EQ(copyWordAt(1), QString::fromUtf8("You’ll"));
    EXPECT_EQ(copyWordAt(20), QString::fromUtf8("Größe"));
    // Code page 437 art with a word typed on Windows: ’ between letters, Æ beside blocks.
    load("isn\x92t \xDB\x92\xDB\xDB\xDB\xDB");
    ASSERT_EQ(view.document().codePage(), CodePage::Cp437);
    EXPECT_EQ(copyAll(), QString::fromUtf8("isn’t █Æ████"));
    EXPECT_EQ(copyWordAt(0), QString::fromUtf8("isn’t"));
}

TEST_F(TextViewTest, SelectedCellsShowInverted)
{
    view.show();
    load("\xDB\xDB\xDB  ");
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, cellEdge(1, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cellEdge(4, 0));
    const QImage image = grabbed(view.viewport());
    const qreal ratio = view.viewport()->devicePixelRatioF();
    const auto pixelOf = [&](int column) {
        const QPoint centre = cellCentre(column, 0);
        return image.pixel(int(centre.x() * ratio), int(centre.y() * ratio));
    };
    EXPECT_EQ(pixelOf(0), qRgb(255, 255, 255)); // a block, not selected
    EXPECT_EQ(pixelOf(1), qRgb(0, 0, 0));       // a block, selected
    EXPECT_EQ(pixelOf(3), qRgb(255, 255, 255)); // a blank, selected
    EXPECT_EQ(pixelOf(4), qRgb(0, 0, 0));       // a blank, not selected
}

TEST_F(TextViewTest, ArtShowsItsColoursAndItsDefaultsFollowTheScheme)
{
    view.show();
    // Full blocks, whose ink fills the cell, and blanks, which show the background: in the
    // default colours, in red on blue, in bright yellow (bold brown), then a selected block.
    view.setDocument(*readIfAnsiArt("\xDB \x1b[31;44m\xDB \x1b[1;33m\xDB\x1b[0m\xDB", 0, false,
                                    Document::kMaxCapacity));
    const qreal ratio = view.viewport()->devicePixelRatioF();
    const auto pixelsOf = [&] {
        const QImage image = grabbed(view.viewport());
        std::vector<QRgb> pixels;
        for (int column = 0; column < 6; ++column) {
            const QPoint centre = cellCentre(column, 0);
            pixels.push_back(image.pixel(int(centre.x() * ratio), int(centre.y() * ratio)));
        }
        return pixels;
    };
    const QRgb grey = qRgb(170, 170, 170), red = qRgb(170, 0, 0), blue = qRgb(0, 0, 170),
               yellow = qRgb(255, 255, 85), black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, cellEdge(5, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cellEdge(6, 0));
    // Black: DOS's light grey on black; a selected cell swaps its colours.
    EXPECT_EQ(pixelsOf(), (std::vector<QRgb>{grey, black, red, blue, yellow, black}));
    view.setBackground(Qt::white);
    view.setTextColor(Qt::black);
    EXPECT_EQ(pixelsOf(), (std::vector<QRgb>{black, white, red, blue, yellow, white}));

    // Copying gives the picture's characters, not its codes.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QString::fromUtf8("█ █ ██"));

    // The same characters in other colours are another picture.
    const auto art = [](std::string_view bytes) {
        return *readIfAnsiArt(bytes, 0, false, Document::kMaxCapacity);
    };
    EXPECT_FALSE(view.setDocument(art("\xDB \x1b[31;44m\xDB \x1b[1;33m\xDB\x1b[0m\xDB")));
    EXPECT_TRUE(view.setDocument(art("\xDB \x1b[32;44m\xDB \x1b[1;33m\xDB\x1b[0m\xDB")));
}

TEST_F(TextViewTest, TabsAdvanceToTheNextMultipleOfEight)
{
    view.show();
    load("a\tb\r\n1234567\tc\r\n12345678\td\r\n\r\n" + std::string(100, '.'));
    QImage image = grabbed(view.viewport());
    const qreal ratio = view.viewport()->devicePixelRatioF();
    const QSizeF cell = view.cellSize() * ratio;
    const auto inked = [&](int column, int line) {
        return hasInk(image,
                      QRect(QPoint(int(column * cell.width()), int(line * cell.height())),
                            QPoint(int((column + 1) * cell.width()) - 1,
                                   int((line + 1) * cell.height()) - 1)));
    };
    EXPECT_TRUE(inked(8, 0));
    for (int column = 1; column < 8; ++column)
        EXPECT_FALSE(inked(column, 0)) << column;
    EXPECT_TRUE(inked(8, 1));
    EXPECT_FALSE(inked(7, 1));
    EXPECT_TRUE(inked(16, 2));
    EXPECT_FALSE(inked(8, 2));

    // Scrolled three columns into the tab, the letter after it is three columns nearer.
    view.horizontalScrollBar()->setValue(3);
    image = grabbed(view.viewport());
    EXPECT_TRUE(inked(5, 0));
    EXPECT_FALSE(inked(4, 0));
    EXPECT_FALSE(inked(6, 0));
}

TEST_F(TextViewTest, ALineWiderThanTheScrollBarCountsIsReachedToItsEnd)
{
    view.show();
    // 257 MiB of tabs and a '!': more columns than an int counts.
    DocumentBuilder builder(Document::kMaxCapacity, 0);
    const std::string tabs(1 << 20, '\t');
    for (int i = 0; i < 257; ++i)
        builder.append(tabs);
    builder.append("!");
    ASSERT_TRUE(view.setDocument(builder.finish()));
    const std::uint64_t width = view.document().width();
    ASSERT_GT(width, std::uint64_t{INT_MAX});
    const std::uint64_t lastFirst = width - std::uint64_t(visibleColumns());
    const qreal ratio = view.viewport()->devicePixelRatioF();
    const QSizeF cell = view.cellSize() * ratio;
    const auto inked = [&](int column) {
        const QImage image = grabbed(view.viewport());
        return hasInk(image,
                      QRect(QPoint(int(column * cell.width()), 0),
                            QPoint(int((column + 1) * cell.width()) - 1, int(cell.height()) - 1)));
    };
    const auto shiftWheel = [&](int angle) {
        const QPointF at(10, 10);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.firstColumn(), lastFirst);
    EXPECT_TRUE(inked(visibleColumns() - 1)); // the '!'
    EXPECT_FALSE(inked(visibleColumns() - 2));

    // At the end, the wheel towards it stays there; away from it, it steps back a little.
    shiftWheel(-120);
    EXPECT_EQ(view.firstColumn(), lastFirst);
    shiftWheel(120);
    EXPECT_LT(view.firstColumn(), lastFirst);
    EXPECT_GT(view.firstColumn(), lastFirst - 1000);
}

// On screen the view writes its cells straight into the window's backing store, and moves the
// lines already shown when it scrolls by a few; a grab paints a whole frame of its own. Both
// must give the same pixels, whatever part of the view is painted.
TEST_F(TextViewTest, TheWindowShowsWhatAFullFrameShows)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "\xC9\xCD\xBB \xB0\xB1\xB2\xDB line " + std::to_string(i) + "\t\xBA"
            + std::string(static_cast<std::size_t>(i % 90), char(0xB0 + i % 3)) + "\xBC\r\n";
    load(text);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* port = view.viewport();
    const qreal ratio = port->devicePixelRatioF();
    // The viewport's pixels in the window's backing store, once every pending paint is done.
    const auto onScreen = [&] {
        QApplication::processEvents();
        auto* store = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
        const QPoint at = port->mapTo(&view, QPoint(0, 0)) * ratio;
        return store
            ? store->copy(QRect(at, port->size() * ratio)).convertToFormat(QImage::Format_RGB32)
            : QImage();
    };
    const auto matches = [&](const char* what) {
        SCOPED_TRACE(what);
        const QImage shown = onScreen();
        ASSERT_FALSE(shown.isNull());
        const QImage frame = grabbed(port);
        ASSERT_EQ(shown.size(), frame.size());
        if (shown == frame)
            return;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), frame.pixel(x, y))
                    << "first difference at " << x << "," << y;
    };

    port->repaint();
    matches("whole view");
    // A selection over lines that the scrolling below moves and brings in.
    QTest::mousePress(port, Qt::LeftButton, {}, cellEdge(3, 1));
    QTest::mouseRelease(port, Qt::LeftButton, {}, cellEdge(10, 12));
    matches("selection");
    for (const int step : {3, 1, -2, 17, -1, 5}) {
        vertical()->setValue(vertical()->value() + step);
        matches(("scrolled by " + std::to_string(step) + " lines").c_str());
    }
    horizontal()->setValue(5);
    matches("scrolled sideways");

    // A part of a cell asked for alone: marked out in the backing store, then painted back.
    auto* store = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    const QRect part(13, 7, 29, 23);
    // The painter on the backing store counts in logical pixels, as the widget does.
    QPainter(store).fillRect(QRect(port->mapTo(&view, part.topLeft()), part.size()), Qt::magenta);
    port->update(part);
    matches("a part of the view");
}

TEST_F(TextViewTest, ShowsEveryCorpusFileAsItsBytes)
{
    const std::optional<std::filesystem::path> folder = corpusFolder();
    if (!folder)
        GTEST_SKIP() << "no shared corpus of real files beside the repository "
                        "(../shared/corpus/files): not checked";
    view.show();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        const ExpectedView expected = expectedCorpusView(entry.path()).view;
        view.setDocument(documentOf(readBytes(entry.path())));
        EXPECT_EQ(view.document().text(), expected.text) << entry.path();
        EXPECT_EQ(view.document().lineCount(), expected.lineStarts.size()) << entry.path();
        // Painted at its end, where the widest line and the last lines are, under the
        // sanitizers.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        grabbed(view.viewport());
        ++files;
    }
    EXPECT_GT(files, 80);
}

} // namespace
} // namespace ostrane
