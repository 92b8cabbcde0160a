// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace ostrane {

// The largest side of a picture, in pixels: what libpng, behind Qt's PNG writer and most
// readers, accepts by default.
constexpr std::uint64_t kMaxPictureSide = 1'000'000;
// The most pixels of a picture: 128 MiB at one bit a pixel, which PNG readers then unpack to
// 4 GiB of colours. 80 columns fit 100,000 lines at scale 1, 6,500 at scale 4.
constexpr std::uint64_t kMaxPictureArea = std::uint64_t{1} << 30;

// What a picture of a document shows: its first `lines` lines and first `columns` columns, each
// font pixel `scale` pixels square (the view's zoom), white on black or black on white.
struct PictureFrame {
    std::size_t lines;
    std::uint64_t columns;
    int scale = 1;
    bool white = false;

    std::uint64_t width() const;
    std::uint64_t height() const;
};

// The lines of the file behind `document`: every line of the text but the empty one after a
// final line break, as editors count them; one for an empty file.
std::size_t fileLines(const Document& document);

// The columns of the widest of the first `lines` lines of `document`.
std::uint64_t widestLine(const Document& document, std::size_t lines);

// `frame` of `document` as the view draws it at that zoom and a device-pixel ratio of 1: in two
// colours, one bit a pixel; art (a document with colours) in DOS's 16, a byte a pixel. Its sides
// must be at most kMaxPictureSide, its area at most kMaxPictureArea; memory that cannot be had is
// std::bad_alloc.
QImage drawPicture(const Document& document, const PictureFrame& frame);

} // namespace ostrane
