// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/TextView.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <string>

namespace ostrane {
namespace {

// Takes the addresses the view asks the desktop to open, instead of a browser or mail program.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

class LinkClickTest : public testing::Test {
protected:
    LinkClickTest()
    {
        view.setDocument(documentOf("\xB0\xB1 see www.example.org or\r\n"
                                    "mail crew@example.org now\r\n"));
        view.resize(400, 300);
        view.show();
    }
    QPoint cellCentre(int column, int line) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF((column + 0.5) * cell.width(), (line + 0.5) * cell.height()).toPoint();
    }
    Qt::CursorShape pointer() const { return view.viewport()->cursor().shape(); }

    UrlCatcher catcher;
    TextView view;
};

TEST_F(LinkClickTest, TheHandAndAnUnderlineShowUnderThePointer)
{
    QWidget* port = view.viewport();
    QTest::mouseMove(port, cellCentre(1, 0));
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    const QImage plain = port->grab().toImage();
    QTest::mouseMove(port, cellCentre(10, 0)); // on www.example.org
    EXPECT_EQ(pointer(), Qt::PointingHandCursor);
    const QImage underlined = port->grab().toImage();
    // Changed pixels: only along the bottom of the link's cells (columns 7 to 21).
    const QSizeF cell = view.cellSize();
    const qreal ratio = underlined.devicePixelRatio();
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != underlined.pixel(x, y)) {
                ++changed;
                EXPECT_GE(x / ratio, 7 * cell.width() - 1);
                EXPECT_LE(x / ratio, 22 * cell.width() + 1);
                EXPECT_GE(y / ratio, cell.height() * 0.8);
                EXPECT_LE(y / ratio, cell.height() + 1);
            }
    EXPECT_GE(changed, 15);
    QTest::mouseMove(port, cellCentre(24, 0)); // "or"
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
}

TEST_F(LinkClickTest, AClickOpensAndADragSelects)
{
    QWidget* port = view.viewport();
    QTest::mouseMove(port, cellCentre(10, 0));
    QTest::mouseClick(port, Qt::LeftButton, {}, cellCentre(10, 0));
    QTest::mouseMove(port, cellCentre(8, 1));
    QTest::mouseClick(port, Qt::LeftButton, {}, cellCentre(8, 1));
    EXPECT_EQ(catcher.opened, QStringList({"http://www.example.org", "mailto:crew@example.org"}));
    EXPECT_EQ(view.selectionStart(), view.selectionEnd());

    // Pressed on the link, released further along it: a selection, nothing opened.
    QTest::mouseMove(port, cellCentre(8, 1));
    QTest::mousePress(port, Qt::LeftButton, {}, cellCentre(8, 1));
    QTest::mouseMove(port, cellCentre(14, 1));
    QTest::mouseRelease(port, Qt::LeftButton, {}, cellCentre(14, 1));
    EXPECT_EQ(catcher.opened.size(), 2);
    EXPECT_LT(view.selectionStart(), view.selectionEnd());
}

// The pointer leaving the viewport takes the hand and the underline away, and a scroll
// afterwards does not bring them back where the pointer was last seen. Qt tells the viewport
// alone when the pointer moves onto a scroll bar or the find field.
TEST_F(LinkClickTest, TheUnderlineGoesWhenThePointerLeaves)
{
    std::string lines;
    for (int line = 0; line < 40; ++line)
        lines += "www.example.org\r\n";
    view.setDocument(documentOf(lines));
    QWidget* port = view.viewport();
    const QImage plain = port->grab().toImage();
    QTest::mouseMove(port, cellCentre(3, 0));
    ASSERT_EQ(pointer(), Qt::PointingHandCursor);
    ASSERT_NE(port->grab().toImage(), plain);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(port, &leave);
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(port->grab().toImage(), plain);
    view.verticalScrollBar()->setValue(1); // every line alike: the same picture
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(port->grab().toImage(), plain);
}

} // namespace
} // namespace ostrane

#include "LinkClickTest.moc"
