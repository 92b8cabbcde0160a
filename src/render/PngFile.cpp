// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "render/PngFile.h"

#include <QBuffer>
#include <QImageWriter>

#include <new>

namespace ostrane {

QByteArray encodePng(QImage image, const std::vector<std::pair<QString, QString>>& keys)
{
    for (const auto& [name, value] : keys)
        image.setText(name, value);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Writing into memory fails only for want of it; the sides were checked before drawing.
    if (!writer.write(image))
        throw std::bad_alloc();
    return bytes;
}

} // namespace ostrane
