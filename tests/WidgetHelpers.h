// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

// Acts on every modal dialog or box that opens while it lives, once the dialog runs its own
// event loop (the code under test is then blocked in exec()). A fault must fail a test, not hang
// it: a dialog still open ten seconds after it was acted on is closed.
class OnModal : public QObject {
public:
    explicit OnModal(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~OnModal() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal()) {
                const QPointer<QWidget> modal(widget);
                QTimer::singleShot(0, this, [this, modal] {
                    if (!modal || !modal->isVisible())
                        return;
                    act_(modal);
                    QTimer::singleShot(10'000, this, [modal] {
                        if (modal && modal->isVisible())
                            modal->close();
                    });
                });
            }
        }
        return false;
    }

private:
    std::function<void(QWidget*)> act_;
};

// Presses OK on every message box that opens while it lives, keeping what it said: its text, or
// its window title and text as "title: text".
class PressOkOnBoxes : public OnModal {
public:
    enum class Keep { Text, TitleAndText };

    explicit PressOkOnBoxes(QStringList& boxes, Keep keep = Keep::Text)
        : OnModal([&boxes, keep](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              ASSERT_NE(box, nullptr);
              boxes += keep == Keep::TitleAndText ? box->windowTitle() + ": " + box->text()
                                                  : box->text();
              box->button(QMessageBox::Ok)->click();
          })
    {
    }
};

// Chooses `path` in the file dialog that opens while it lives: typed into the name field, as a
// user would, then accepted.
class ChooseInFileDialog : public OnModal {
public:
    explicit ChooseInFileDialog(const std::string& path)
        : OnModal([path](QWidget* modal) {
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              ASSERT_NE(dialog, nullptr);
              auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              ASSERT_NE(name, nullptr);
              name->setText(QString::fromStdString(path));
              static_cast<QDialog*>(dialog)->accept();
          })
    {
    }
};

// The widget as it is on screen, in device pixels.
inline QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether a pixel of white text on black is ink. Letters may be smoothed, so a pixel counts from
// a grey above 96.
inline bool isInk(QRgb pixel)
{
    return qGray(pixel) > 96;
}

// Whether any pixel of `area` (device pixels) is ink.
inline bool hasInk(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                return true;
    return false;
}

// Runs the events already queued, then those they queue in turn, a few rounds deep: each round
// ends when a call posted behind them has run. A check that nothing else happened can follow at
// once, rather than after a fixed wait that a slow machine outlasts.
inline void runQueuedEvents()
{
    for (int round = 0; round < 3; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&reached] { return reached; }));
    }
}

// Shows a window and waits until it is the active one, as a window is at start-up.
inline void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
