// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace ostrane {
namespace {

// A header may ask for up to 65500x65500 pixels; pictures beyond this size are refused before
// anything is allocated for them, so a damaged header cannot ask for gigabytes.
constexpr unsigned long long kMaxPixels = 4096ULL * 4096ULL;

// libjpeg reports errors through this manager; its default one would end the process.
struct ErrorManager {
    jpeg_error_mgr base; // first, so the pointer libjpeg hands back is this object's
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings about damaged data; the others are traces.
    if (level < 0)
        leave(info);
}

// The libjpeg calls, apart so that no object with a destructor lives in the frame that the
// error manager jumps back to.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, QByteArrayView data,
                QImage& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
        std::snprintf(errors.message, sizeof errors.message, "picture too large: %ux%u",
                      info.image_width, info.image_height);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull() || info.output_components != 3) {
        std::snprintf(errors.message, sizeof errors.message, "no memory for the picture");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data, std::string& failure)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leave;
    errors.base.emit_message = onMessage;

    QImage image;
    const bool decoded = decodeInto(info, errors, data, image);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        failure = errors.message;
        return {};
    }
    failure.clear();
    return image;
}

} // namespace ostrane
