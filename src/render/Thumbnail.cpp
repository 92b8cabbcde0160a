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
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        throw std::bad_alloc();
    const int longer = std::max(grey.width(), grey.height());
    if (longer <= size)
        return grey;
    const auto reduced = [&](int side) {
        return std::max(1,
                        static_cast<int>(std::lround(static_cast<double>(side) * size / longer)));
    };
    const int width = reduced(grey.width()), height = reduced(grey.height());
    const auto across = spans(grey.width(), width);
    const auto down = spans(grey.height(), height);

    // Across first, each row of the picture into `width` averages; then down.
    std::vector<double> rows(static_cast<std::size_t>(width) * grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        double* out = rows.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (const Share& share : across[static_cast<std::size_t>(x)])
                sum += in[share.pixel] * share.weight;
            out[x] = sum;
        }
    }
    QImage thumbnail(width, height, QImage::Format_Grayscale8);
    if (thumbnail.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < height; ++y) {
        uchar* out = thumbnail.scanLine(y);
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (const Share& share : down[static_cast<std::size_t>(y)])
                sum += rows[static_cast<std::size_t>(share.pixel) * width + x] * share.weight;
            out[x] = static_cast<uchar>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return thumbnail;
}

} // namespace ostrane
