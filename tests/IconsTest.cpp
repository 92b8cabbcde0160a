// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

QImage loaded(const char* name)
{
    return QImage(QStringLiteral(OSTRANE_RES_DIR "/") + QString::fromLatin1(name));
}

// The installed larger icons are the 32x32 original enlarged by whole pixels: every pixel, its
// transparency included, is the original's pixel under it. A size redrawn by hand, smoothed, or
// left behind when the original changed fails here; res/make-icons makes them again.
TEST(IconsTest, LargerSizesAreTheOriginalEnlargedByWholePixels)
{
    const QImage original = loaded("ostrane.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(original.size(), QSize(32, 32));
    const struct {
        const char* name;
        int size;
    } sizes[] = {{"ostrane-64.png", 64}, {"ostrane-128.png", 128}, {"ostrane-256.png", 256}};
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        const QImage icon = loaded(name).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        const int scale = size / 32;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                wrong += icon.pixel(x, y) != original.pixel(x / scale, y / scale);
        EXPECT_EQ(wrong, 0) << "pixels that differ from the original's";
    }
}

} // namespace
