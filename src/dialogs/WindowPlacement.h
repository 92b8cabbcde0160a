// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QWidget;

namespace ostrane {

// Centres a window on `area` by its frame, the caption and borders included, and never with its
// caption above or left of `area`, where it could not be grabbed any more. The window manager
// tells the frame only once it has framed the window: until then the window is placed as if it
// had none, and placed again, once, when its frame is known, so that it ends in the same place
// every time.
void centreByFrame(QWidget& window, const QRect& area);

} // namespace ostrane
