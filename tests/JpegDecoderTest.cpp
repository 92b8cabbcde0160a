// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "picture/JpegDecoder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

namespace ostrane {
namespace {

// Decodes a badge picture with decodeJpeg() and samples its colours, then feeds the decoder
// damaged variants of the same bytes and expects a null image with a reason. badgeBytes() supplies
// the file to both tests, and findMarker() gives the segment positions from which they read, cut
// or overwrite it. The failure string is the decoder's second result: empty after a success, the
// reason otherwise.
QByteArray badgeBytes()
{
    QFile file(QStringLiteral(OSTRANE_BADGE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << OSTRANE_BADGE;
    return file.readAll();
}

// Where the marker `code` (0xFF, code) starts, walking the segments from the start of the file.
qsizetype findMarker(const QByteArray& jpeg, unsigned char code)
{
    qsizetype at = 2; // after the start-of-image marker
    // Four bytes must be left: the two of the marker and the two of the length read below.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        if (static_cast<unsigned char>(jpeg[at + 1]) == code)
            return at;
        // The length, high byte first, counts its own two bytes but not the marker's: a length of
        // 00 10 moves the walk on by 18 bytes.
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8)
            + static_cast<unsigned char>(jpeg[at + 3]);
    }
    // Also the answer when the byte after a segment is not 0xFF: the walk stops there instead of
    // searching ahead.
    return -1;
}

TEST(JpegDecoder, TheBadgeDecodesWithItsColours)
{
    const QByteArray jpeg = badgeBytes();
    ASSERT_EQ(findMarker(jpeg, 0xC2), -1) << "the badge must be a baseline picture";
    const qsizetype frame = findMarker(jpeg, 0xC0);
    ASSERT_GE(frame, 0);
    // The component count follows the marker (2 bytes), the length (2), the sample precision (1),
    // the height (2) and the width (2), hence offset 9.
    EXPECT_EQ(jpeg[frame + 9], 3) << "the badge must have three components";

    // Starts out non-empty, so that the check below shows that a success clears it.
    std::string failure = "not cleared";
    const QImage image = decodeJpeg(jpeg, failure);
    ASSERT_FALSE(image.isNull()) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(image.size(), QSize(114, 41));

    const struct {
        const char* where;
        QPoint at;
        QColor colour;
    } points[] = {
        {"top of the O", {5, 11}, {255, 208, 64}},
        {"middle of the O", {5, 19}, {240, 144, 32}},
        {"foot of the O", {5, 27}, {208, 64, 32}},
        {"background under the word", {57, 36}, {16, 24, 48}},
        {"background after the word", {110, 20}, {16, 24, 48}},
    };
    for (const auto& p : points) {
        const QColor got = image.pixelColor(p.at);
        // JPEG is lossy: a few levels either way.
        EXPECT_NEAR(got.red(), p.colour.red(), 8) << p.where;
        EXPECT_NEAR(got.green(), p.colour.green(), 8) << p.where;
        EXPECT_NEAR(got.blue(), p.colour.blue(), 8) << p.where;
    }
}

TEST(JpegDecoder, DamagedDataFailsCleanly)
{
    const QByteArray badge = badgeBytes();
    const qsizetype scan = findMarker(badge, 0xDA);
    ASSERT_GE(scan, 0);
    // The first byte after the scan header, where the compressed picture data begins.
    const qsizetype scanHeaderEnd = scan + 2 + (static_cast<unsigned char>(badge[scan + 2]) << 8)
        + static_cast<unsigned char>(badge[scan + 3]);

    QByteArray huge = badge;
    const qsizetype frame = findMarker(huge, 0xC0);
    ASSERT_GE(frame, 0);
    for (const qsizetype at : {frame + 5, frame + 7}) { // height, then width: 60000 each
        // 0xEA60 is 60000, high byte first. Only the header changes; the picture data stays that
        // of the small badge.
        huge[at] = char(0xEA);
        huge[at + 1] = char(0x60);
    }

    // A fixed seed gives the same bytes on every run, so the reasons expected below cannot vary
    // with them.
    std::mt19937 random(8);
    QByteArray noise(4096, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    QByteArray noiseAfterStart = noise;
    noiseAfterStart[0] = char(0xFF);
    noiseAfterStart[1] = char(0xD8);

    QByteArray damaged = badge;
    // The headers, the first 40 bytes of picture data and the file's last two bytes stay intact,
    // so the decoder gets past the start before it meets the damage.
    for (qsizetype at = scanHeaderEnd + 40; at < badge.size() - 2; at += 97)
        damaged[at] = char(0xFF); // markers where none may be

    // The reasons are libjpeg's own words, and the decoder's for a picture too large.
    const struct {
        const char* name;
        QByteArray data;
        const char* why;
    } cases[] = {
        {"empty", {}, "Empty input"},
        {"random bytes", noise, "Not a JPEG file"},
        {"random bytes after a start-of-image marker", noiseAfterStart, "Corrupt JPEG data"},
        {"start-of-image marker only", badge.left(2), "Premature end"},
        {"headers only, no picture data", badge.left(scanHeaderEnd), "Premature end"},
        {"cut off in the middle", badge.left(badge.size() / 2), "Premature end"},
        {"cut off before the end marker", badge.left(badge.size() - 2), "Premature end"},
        {"picture data damaged", damaged, "Corrupt JPEG data"},
        {"a header asking for 60000x60000 pixels", huge, "too large"},
    };
    for (const auto& c : cases) {
        std::string failure;
        const QImage image = decodeJpeg(c.data, failure);
        EXPECT_TRUE(image.isNull()) << c.name;
        // Only a part of the message is looked for, so the words around it are free to differ.
        EXPECT_NE(failure.find(c.why), std::string::npos) << c.name << ": " << failure;
    }
}

} // namespace
} // namespace ostrane
