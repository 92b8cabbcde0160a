// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QImage>

#include <string>

namespace ostrane {

// Decodes a JPEG picture held in memory into an RGB image, through libjpeg. A null image when
// the bytes are not one whole, sound picture; `failure` then says why, in libjpeg's words.
// Damage that libjpeg would only warn about (a cut-off file, corrupt data) is refused too, so a
// broken picture never shows up half grey.
QImage decodeJpeg(QByteArrayView data, std::string& failure);

} // namespace ostrane
