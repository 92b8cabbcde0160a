// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>

namespace ostrane {

// What a thumbnail shows of a file: the top of it, as a first screen does.
constexpr int kThumbnailColumns = 80;
constexpr int kThumbnailLines = 50;

// `picture` reduced so that its longer side is `size` pixels, each pixel the average of the
// area of `picture` it covers: in shades of grey for a picture in two colours (Format_Mono),
// else in colours. A picture already no larger is not enlarged.
QImage reduceByArea(const QImage& picture, int size);

} // namespace ostrane
