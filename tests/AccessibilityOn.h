// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace ostrane {

// Switches Qt's accessibility on, as an assistive technology starting does, and has every
// event it would be told handed to `handler` instead (none: to nobody). The offscreen platform
// has no assistive technology to switch it on; Qt's own tests reach the switch the same way.
inline void switchAccessibilityOn(QAccessible::UpdateHandler handler)
{
    QAccessible::installUpdateHandler(handler);
    if (QPlatformAccessibility* accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        accessibility->setActive(true);
}

inline void switchAccessibilityOff()
{
    if (QPlatformAccessibility* accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        accessibility->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
}

} // namespace ostrane
