// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "Unit2.h"

#include "AppInfo.h"
#include "Resource.h"
#include "TestFiles.h"
#include "WidgetHelpers.h"
#include "picture/JpegDecoder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace ostrane {
namespace {

TEST(Form2, LayoutAsDrawn)
{
    QWidget Form1;
    Tform2 form2(Form1);

    EXPECT_EQ(form2.windowTitle(), "A propos...");
    EXPECT_EQ(form2.size(), QSize(313, 222));
    EXPECT_EQ(form2.minimumSize(), form2.maximumSize()) << "the box is not resizable";
    const Qt::WindowFlags flags = form2.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form2.isVisible());
    EXPECT_FALSE(form2.isModal());
    EXPECT_EQ(form2.font().pixelSize(), 11);

    EXPECT_EQ(form2.Bevel1->geometry(), QRect(8, 8, 297, 169));
    EXPECT_EQ(form2.Bevel1->frameShape(), QFrame::Box);
    EXPECT_EQ(form2.Bevel1->frameShadow(), QFrame::Sunken);

    const struct {
        const char* name;
        QWidget* widget;
        QRect geometry;
        const char* text;
        int pixelSize;
        bool bold, underline;
    } components[] = {
        {"Label1", form2.Label1, {64, 16, 186, 29}, "Ostrane 2.2", 24, true, false},
        {"Image1", form2.Image1, {96, 128, 114, 41}, nullptr, 11, false, false},
        {"Label4",
         form2.Label4,
         {16, 56, 281, 57},
         "Ce programme est gratuit : vous pouvez le copier et le partager librement.",
         11,
         false,
         false},
        {"Label5", form2.Label5, {16, 112, 81, 13}, "Fait par Korrin :", 11, false, false},
        {"Label2", form2.Label2, {96, 112, 126, 13}, kContactAddress, 11, false, true},
        {"OKBtn", form2.OKBtn, {80, 184, 153, 33}, "OK", 13, true, false},
    };
    // Creation order is drawing order: each one lies over those before it.
    QWidget* below = form2.Bevel1;
    for (const auto& c : components) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        EXPECT_EQ(c.widget->font().bold(), c.bold);
        EXPECT_EQ(c.widget->font().underline(), c.underline);
        EXPECT_EQ(form2.children().indexOf(c.widget), form2.children().indexOf(below) + 1);
        below = c.widget;

        if (!c.text)
            continue;
        QString text;
        int wrap = 0;
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            text = label->text();
            EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
        } else {
            text = static_cast<QPushButton*>(c.widget)->text();
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The whole text shows in the component's own size: at the size drawn, or else at the
        // largest size that fits when the font standing in for "MS Sans Serif" is wider.
        const auto fits = [&](int pixelSize) {
            QFont font = c.widget->font();
            font.setPixelSize(pixelSize);
            const QRect needed =
                QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), c.geometry.size()), wrap, text);
            return needed.width() <= c.geometry.width() && needed.height() <= c.geometry.height();
        };
        const int size = c.widget->font().pixelSize();
        EXPECT_TRUE(fits(size)) << text.toStdString();
        EXPECT_LE(size, c.pixelSize);
        if (size < c.pixelSize) {
            EXPECT_FALSE(fits(size + 1)) << text.toStdString();
        }
    }
    EXPECT_TRUE(form2.Label4->wordWrap());
    EXPECT_EQ(form2.Label2->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(form2.Label2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(form2.OKBtn->isDefault());
    EXPECT_EQ(form2.OKBtn->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // OK is the only button, no cancel button; it and the address are the keyboard's stops.
    EXPECT_EQ(form2.findChildren<QAbstractButton*>(), QList<QAbstractButton*>{form2.OKBtn});
    EXPECT_TRUE(form2.findChildren<QDialogButtonBox*>().isEmpty());
    EXPECT_EQ(form2.Label2->focusPolicy(), Qt::TabFocus);
    for (QWidget* child : form2.findChildren<QWidget*>()) {
        if (child != form2.OKBtn && child != form2.Label2) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
        }
    }
}

TEST(Form2, TheBadgeShowsPixelForPixel)
{
    std::string failure;
    const QImage badge = decodeJpeg(resource(QStringLiteral(":/badge.jpg")), failure)
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(badge.size(), QSize(114, 41)) << failure;

    QWidget Form1;
    Tform2 form2(Form1);
    const QImage shown = grabbed(form2.Image1);
    // At a device-pixel ratio of 2 each picture pixel becomes a 2x2 square of its own colour,
    // not a blur of its neighbours.
    const int ratio = qRound(form2.Image1->devicePixelRatioF());
    ASSERT_EQ(shown.size(), badge.size() * ratio);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), badge.pixel(x / ratio, y / ratio)) << x << "," << y;
}

// Records the URLs the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened += url; }
};

class AboutBox : public testing::Test {
protected:
    void SetUp() override { showActive(Form1); }
    void open()
    {
        Form1.Apropos1->trigger();
        form2 = Form1.aboutBox();
        ASSERT_NE(form2, nullptr);
        // Not qWaitForWindowActive: a window counts as active for it as soon as the window it
        // belongs to is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form2; }));
        ASSERT_FALSE(Form1.isEnabled());
    }
    std::string shown() const { return std::string(Form1.Memo1->document().text()); }

    TempDir dir;
    const std::string path = dir.write("release.nfo", "first\n");
    TForm1 Form1{path};
    // The window's own box, once open() has opened it.
    Tform2* form2 = nullptr;
};

TEST(AboutBoxMaking, TheBoxIsMadeWhenFirstOpenedThenKept)
{
    TForm1 Form1("");
    showActive(Form1);
    EXPECT_EQ(Form1.aboutBox(), nullptr);
    QList<QPointer<Tform2>> boxes;
    QList<QRect> frames;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        Form1.Apropos1->trigger();
        Tform2* const form2 = Form1.aboutBox();
        ASSERT_NE(form2, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form2; }));
        boxes += form2;
        frames += form2->frameGeometry();
        form2->OKBtn->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Form1; }));
        EXPECT_TRUE(Form1.isEnabled());
    }
    EXPECT_EQ(boxes.first(), boxes.last()) << "the box is made once, then kept";
    EXPECT_EQ(frames.first(), frames.last()) << "the box opens in the same place every time";
}

TEST_F(AboutBox, OpensCentredOverADisabledWindow)
{
    open();
    EXPECT_TRUE(form2->isVisible());
    const QScreen* screen = Form1.screen();
    EXPECT_LE((form2->frameGeometry().center() - screen->geometry().center()).manhattanLength(), 1);
    EXPECT_TRUE(form2->OKBtn->hasFocus());

    // No menu on the disabled window, by the mouse or by the menu key.
    QTest::mouseClick(Form1.Memo1->viewport(), Qt::RightButton, {}, QPoint(50, 40));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 40),
                            Form1.Memo1->viewport()->mapToGlobal(QPoint(50, 40)));
    QApplication::sendEvent(Form1.Memo1->viewport(), &click);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          Form1.Memo1->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(Form1.Memo1, &key);
    runQueuedEvents();
    EXPECT_FALSE(Form1.PopupMenu1->isVisible());
}

TEST_F(AboutBox, TheAddressIsALinkForTheKeyboardAndScreenReaders)
{
    UrlRecorder recorder;
    open();
    // Tab goes from OK to the address and back; Enter there opens it, and the box stays.
    ASSERT_TRUE(form2->OKBtn->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(form2->Label2->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toString(),
              QStringLiteral("mailto:") + QString::fromUtf8(kContactAddress));
    EXPECT_TRUE(form2->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form2->OKBtn->hasFocus());

    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form2->Label2);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_TRUE(link->state().focusable);
    EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8(kContactAddress));
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(recorder.opened.size(), 2);

    QAccessibleInterface* badge = QAccessible::queryAccessibleInterface(form2->Image1);
    EXPECT_EQ(badge->role(), QAccessible::Graphic);
    EXPECT_FALSE(badge->text(QAccessible::Name).isEmpty());
    // The name and version, said as the box opens.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form2);
    EXPECT_EQ(box->text(QAccessible::Description),
              QString::fromUtf8(kApplicationTitle) + ' ' + QString::fromUtf8(kShortVersion));
    // Opened again, the box gives the focus to OK, which Enter presses.
    form2->Label2->setFocus();
    form2->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1.isActiveWindow(); }));
    EXPECT_TRUE(Form1.Memo1->hasFocus()) << "the view has the keys again";
    open();
    EXPECT_TRUE(form2->OKBtn->hasFocus());
}

TEST_F(AboutBox, EveryWayOfClosingHandsTheFocusBackAndActivatesTheWindowOnceMore)
{
    const struct {
        const char* how;
        std::function<void(Tform2&)> close;
    } ways[] = {
        {"a click on OK", [](Tform2& box) { QTest::mouseClick(box.OKBtn, Qt::LeftButton); }},
        {"Enter", [](Tform2& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Enter on the keypad",
         [](Tform2& box) { QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier); }},
        // What the caption's close button and Alt+F4 ask of the window.
        {"the window's close command", [](Tform2& box) { box.windowHandle()->close(); }},
    };
    int round = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        for (int time = 1; time <= 3; ++time, ++round) {
            SCOPED_TRACE(time);
            // The activation reads the command-line file again.
            const std::string text = "round " + std::to_string(round) + "\n";
            dir.write("release.nfo", text);
            open();
            EXPECT_NE(shown(), text);
            way.close(*form2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Form1.isActiveWindow(); }));
            EXPECT_FALSE(form2->isVisible());
            EXPECT_TRUE(Form1.isEnabled());
            EXPECT_EQ(shown(), text.substr(0, text.size() - 1) + "\r\n");
            EXPECT_TRUE(Form1.Memo1->hasFocus());
        }
    }
}

TEST_F(AboutBox, TheActivationReadsAgainTheFileOpenedLastNotTheCommandLineOne)
{
    const std::string chosen = dir.write("chosen.nfo", "chosen\n");
    {
        const ChooseInFileDialog choose(chosen);
        Form1.Ouvrir1->trigger();
    }
    ASSERT_EQ(shown(), "chosen\r\n");

    // The command-line file changed on disk: it is not the one shown, and stays unread.
    dir.write("release.nfo", "the command line's file, changed\n");
    open();
    form2->OKBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1.isActiveWindow(); }));
    EXPECT_EQ(shown(), "chosen\r\n");

    // Changed, it is read again.
    dir.write("chosen.nfo", "chosen, then changed\n");
    open();
    form2->OKBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1.isActiveWindow(); }));
    EXPECT_EQ(shown(), "chosen, then changed\r\n");
}

TEST_F(AboutBox, TheActivationRunsExactlyOnceAfterEachClose)
{
    // A missing file makes each activation show one error box: the boxes count the runs.
    std::filesystem::remove(path);
    QStringList boxes;
    const PressOkOnBoxes count(boxes);
    for (int time = 1; time <= 3; ++time) {
        open();
        form2->OKBtn->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == time; }));
        // The focus coming back from the error box must not run the activation again.
        Form1.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form1));
        runQueuedEvents();
        EXPECT_EQ(boxes.size(), time);
    }
}

TEST_F(AboutBox, ClosingTheMainWindowEndsTheProgramWhileTheBoxIsOpen)
{
    // The window manager can close the main window even while it is disabled; the box left
    // on screen must not keep the program running.
    open();
    QTimer::singleShot(0, &Form1, [this] { Form1.windowHandle()->close(); });
    QTimer stillRunning;
    stillRunning.callOnTimeout([] { QApplication::exit(1); });
    stillRunning.start(10'000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Form1.isVisible());
}

TEST_F(AboutBox, EscapeDoesNothing)
{
    open();
    QTest::keyClick(form2, Qt::Key_Escape);
    runQueuedEvents();
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(Form1.isEnabled());
    form2->OKBtn->click();
}

TEST_F(AboutBox, TheAddressOpensAMailToItAndTheBoxStays)
{
    const UrlRecorder desktop;
    open();
    QTest::mouseClick(form2->Label5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(desktop.opened.isEmpty()) << "only the address is a link";
    // Pressed on the address, then released away from it (the label keeps the mouse meanwhile):
    // the user changed their mind, and no mail opens.
    for (const QPoint away : {QPoint(5, 40), QPoint(200, 5), QPoint(-3, 5)}) {
        QTest::mousePress(form2->Label2, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(form2->Label2, Qt::LeftButton, {}, away);
        EXPECT_TRUE(desktop.opened.isEmpty()) << "released at " << away.x() << "," << away.y();
    }
    QTest::mouseClick(form2->Label2, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(),
              QStringLiteral("mailto:") + QString::fromUtf8(kContactAddress));
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(Form1.isEnabled());
    form2->OKBtn->click();
}

} // namespace
} // namespace ostrane

#include "Form2Test.moc"
