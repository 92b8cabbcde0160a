// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "dialogs/WindowPlacement.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ostrane {

namespace {

bool frameKnown(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

void place(QWidget& window, const QRect& area)
{
    QRect frame(QPoint(0, 0), window.frameGeometry().size());
    frame.moveCenter(area.center());
    // A top-level window's position is that of its frame.
    window.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

// Centres the window again as soon as the window manager has framed it.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget& window, const QRect& area) : QObject(&window), area_(area)
    {
        setObjectName(QStringLiteral("CentreWhenFramed"));
        window.installEventFilter(this);
    }
    void setArea(const QRect& area) { area_ = area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto& window = static_cast<QWidget&>(*watched);
        // The window manager may frame the window without moving its client area: the first
        // paint or activation that follows tells as well as a move.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint
             || type == QEvent::WindowActivate)
            && frameKnown(window)) {
            place(window, area_);
            deleteLater();
            window.removeEventFilter(this);
        }
        return false;
    }

private:
    QRect area_;
};

} // namespace

void centreByFrame(QWidget& window, const QRect& area)
{
    place(window, area);
    if (frameKnown(window))
        return;
    auto* pending = static_cast<CentreWhenFramed*>(
        window.findChild<QObject*>(QStringLiteral("CentreWhenFramed"), Qt::FindDirectChildrenOnly));
    if (pending)
        pending->setArea(area);
    else
        new CentreWhenFramed(window, area);
}

} // namespace ostrane
