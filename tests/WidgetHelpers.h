#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal dialog or box once it shows (which is while the code under test
// is blocked in exec()). A fault must fail a test, not hang it: a modal widget that is still
// open ten seconds after `act` ran is closed.
inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            act(modal);
            QTimer::singleShot(10'000, [target = QPointer<QWidget>(modal)] {
                if (target && target->isVisible())
                    target->close();
            });
        } else if (started->elapsed() < 10'000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete started;
    });
    poll->start(10);
}

// The widget as it is on screen, in device pixels.
inline QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
