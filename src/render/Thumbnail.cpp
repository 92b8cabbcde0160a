// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "render/Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace ostrane {

namespace {

// How much of each pixel of a row of `from` pixels falls in each of `to` equal spans: the spans'
// pixels and shares, span after span, each span's shares adding up to one.
struct Share {
    int pixel;
    double weight;
};

std::vector<std::vector<Share>> spans(int from, int to)
{
    std::vector<std::vector<Share>> result(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step, end = (i + 1) * step;
        for (auto pixel = static_cast<int>(start); pixel < from && pixel < end; ++pixel) {
            const double covered = std::min<double>(end, pixel + 1)
                - std::max<double>(start, pixel);
            if (covered > 0)
                result[static_cast<std::size_t>(i)].push_back({pixel, covered / step});
        }
    }
    return result;
}

} // namespace

QImage reduceByArea(const QImage& picture, int size)
{
    // A picture in two colours (plain text) gives shades of grey; one in colours (art), colours.
    const bool grey = picture.format() == QImage::Format_Mono;
    const QImage in = picture.convertToFormat(grey ? QImage::Format_Grayscale8
                                                   : QImage::Format_RGB888);
    if (in.isNull())
        throw std::bad_alloc();
    const int longer = std::max(in.width(), in.height());
    if (longer <= size)
        return in;
    const auto reduced = [&](int side) {
        return std::max(1,
                        static_cast<int>(std::lround(static_cast<double>(side) * size / longer)));
    };
    const int width = reduced(in.width()), height = reduced(in.height());
    const auto across = spans(in.width(), width);
    const auto down = spans(in.height(), height);
    const int channels = grey ? 1 : 3;
    const std::size_t rowValues = static_cast<std::size_t>(width) * channels;

    // Across first, each row of the picture into `width` averages; then down.
    std::vector<double> rows(rowValues * in.height());
    for (int y = 0; y < in.height(); ++y) {
        const uchar* from = in.constScanLine(y);
        double* out = rows.data() + static_cast<std::size_t>(y) * rowValues;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                double sum = 0;
                for (const Share& share : across[static_cast<std::size_t>(x)])
                    sum += from[share.pixel * channels + c] * share.weight;
                out[x * channels + c] = sum;
            }
    }
    QImage thumbnail(width, height, in.format());
    if (thumbnail.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < height; ++y) {
        uchar* out = thumbnail.scanLine(y);
        for (std::size_t x = 0; x < rowValues; ++x) {
            double sum = 0;
            for (const Share& share : down[static_cast<std::size_t>(y)])
                sum += rows[static_cast<std::size_t>(share.pixel) * rowValues + x] * share.weight;
            out[x] = static_cast<uchar>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return thumbnail;
}

} // namespace ostrane
