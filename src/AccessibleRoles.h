// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

class QObject;
class QString;
class QAccessibleInterface;

namespace ostrane {

// The roles Qt cannot tell from the windows' widgets: the main window is a frame, the about
// box's address a link that can be pressed, its badge a picture.
QAccessibleInterface* windowsAccessible(const QString& className, QObject* object);

} // namespace ostrane
