// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "picture/JpegDecoder.h"

#include <cstddef>
#include <cstdint>

// Any bytes at all: the decoder must come back, with a picture or with a reason, never both.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string failure;
    const QImage image = ostrane::decodeJpeg(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), failure);
    if (image.isNull() == failure.empty())
        __builtin_trap();
    return 0;
}
