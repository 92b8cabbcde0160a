// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace ostrane {

// `image` as the bytes of a PNG file, with `keys` as its text chunks (name, value).
QByteArray encodePng(QImage image, const std::vector<std::pair<QString, QString>>& keys = {});

} // namespace ostrane
