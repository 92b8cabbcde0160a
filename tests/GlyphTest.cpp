// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "text/Cp437.h"
#include "view/Cp437Font.h"
#include "view/GeometryGlyphs.h"
#include "view/GlyphAtlas.h"
#include "view/TextView.h"

#include "TestFiles.h"
#include "WidgetHelpers.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ostrane {
namespace {

// Rules every geometric glyph keeps at any cell size, checked on the masks themselves.
constexpr CellGeometry kCellSizes[] = {{8, 12, 1}, {16, 24, 2}, {10, 15, 1},
                                       {9, 16, 1}, {12, 18, 2}, {7, 13, 1}};

struct Mask {
    CellGeometry cell;
    std::vector<std::uint8_t> pixels;

    Mask(CellGeometry c, unsigned char byte, std::uint64_t x = 0, std::uint64_t y = 0)
        : cell(c),
          pixels(static_cast<std::size_t>(c.width * c.height))
    {
        drawGeometryGlyph(byte, c, x, y, pixels.data());
    }
    bool at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y * cell.width + x)] != 0;
    }
    // The pixels set along one edge of the cell: where strokes leave it.
    std::vector<int> edge(char side) const
    {
        std::vector<int> set;
        const int length = side == 'U' || side == 'D' ? cell.width : cell.height;
        for (int i = 0; i < length; ++i) {
            const bool on = side == 'U' ? at(i, 0)
                : side == 'D'           ? at(i, cell.height - 1)
                : side == 'L'           ? at(0, i)
                                        : at(cell.width - 1, i);
            if (on)
                set.push_back(i);
        }
        return set;
    }
};

std::string describe(CellGeometry c)
{
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " dots of "
        + std::to_string(c.unit);
}

// The smallest box around the pixels of a width × height area for which `inked(x, y)` holds,
// and how many they are; right and bottom are -1 when there are none.
struct InkBox {
    int left, right, top, bottom, count;
};

template <class Inked>
InkBox inkBox(int width, int height, Inked inked)
{
    InkBox box{width, -1, height, -1, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inked(x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

TEST(GeometryMasks, HalvesAreExactComplements)
{
    for (const CellGeometry cell : kCellSizes) {
        SCOPED_TRACE(describe(cell));
        const Mask upper(cell, 0xDF), lower(cell, 0xDC), left(cell, 0xDD), right(cell, 0xDE);
        const Mask full(cell, 0xDB);
        for (std::size_t i = 0; i < full.pixels.size(); ++i) {
            ASSERT_TRUE(full.pixels[i]);
            ASSERT_NE(upper.pixels[i], lower.pixels[i]) << "pixel " << i;
            ASSERT_NE(left.pixels[i], right.pixels[i]) << "pixel " << i;
        }
    }
}

TEST(GeometryMasks, BoxStrokesLeaveTheEdgesTheyClaimWhereTheirNeighboursMeetThem)
{
    // Arms (up, right, down, left) of 0xB3-0xDA: 0 none, 1 single, 2 double.
    const std::string arms[] = {
        "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020", "0022", "2002",
        "2001", "1002", "0011", "1100", "1101", "0111", "1110", "0101", "1111", "1210",
        "2120", "2200", "0220", "2202", "0222", "2220", "0202", "2222", "1202", "2101",
        "0212", "0121", "2100", "1200", "0210", "0120", "2121", "1212", "1001", "0110",
    };
    for (const CellGeometry cell : kCellSizes) {
        SCOPED_TRACE(describe(cell));
        const Mask single(cell, 0xC5), twice(cell, 0xCE); // ┼ and ╬
        // Opposite edges are left at the same place, and a double line has more strokes.
        ASSERT_EQ(single.edge('U'), single.edge('D'));
        ASSERT_EQ(single.edge('L'), single.edge('R'));
        ASSERT_FALSE(single.edge('U').empty());
        ASSERT_FALSE(single.edge('L').empty());
        ASSERT_GT(twice.edge('U').size(), single.edge('U').size());
        ASSERT_GT(twice.edge('L').size(), single.edge('L').size());

        for (int byte = 0xB3; byte <= 0xDA; ++byte) {
            const Mask mask(cell, static_cast<unsigned char>(byte));
            for (int side = 0; side < 4; ++side) {
                const char name = "URDL"[side];
                const char weight = arms[byte - 0xB3][static_cast<std::size_t>(side)];
                const std::vector<int> expected = weight == '0' ? std::vector<int>{}
                    : weight == '1'                             ? single.edge(name)
                                                                : twice.edge(name);
                EXPECT_EQ(mask.edge(name), expected)
                    << std::hex << "byte 0x" << byte << " side " << name;
            }
        }
    }
}

TEST(GeometryMasks, ShadesCoverAQuarterHalfAndThreeQuarters)
{
    const double expected[] = {0.25, 0.5, 0.75};
    for (const CellGeometry cell : kCellSizes) {
        SCOPED_TRACE(describe(cell));
        for (int shade = 0; shade < 3; ++shade) {
            // A patch of 4 × 4 cells, each drawn where it lies in the document.
            int on = 0;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    for (const auto pixel :
                         Mask(cell, static_cast<unsigned char>(0xB0 + shade),
                              std::uint64_t(column * cell.width), std::uint64_t(row * cell.height))
                             .pixels)
                        on += pixel;
            EXPECT_NEAR(on / (16.0 * cell.width * cell.height), expected[shade], 0.03)
                << "shade " << shade;
        }
    }
}

// The runs of set pixels along one edge of a mask, as (first, length).
std::vector<std::pair<int, int>> runs(const std::vector<int>& set)
{
    std::vector<std::pair<int, int>> found;
    for (const int i : set) {
        if (!found.empty() && found.back().first + found.back().second == i)
            ++found.back().second;
        else
            found.emplace_back(i, 1);
    }
    return found;
}

TEST(GeometryMasks, StrokesAreAboutAnEighthOfTheCellWide)
{
    // A light stroke is an eighth of the cell's width, rounded, at least one pixel, across and
    // down alike; a double line is two of them one stroke apart.
    const struct {
        CellGeometry cell;
        int stroke;
    } cases[] = {
        {{8, 16, 1}, 1},  {{3, 6, 1}, 1},   {{7, 13, 1}, 1},  {{9, 16, 1}, 1},  {{10, 15, 1}, 1},
        {{12, 18, 2}, 2}, {{16, 24, 2}, 2}, {{16, 32, 1}, 2}, {{20, 40, 1}, 3}, {{32, 64, 4}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.cell));
        const int t = c.stroke;
        const std::vector<std::pair<int, int>> single = {{(c.cell.width - t) / 2, t}};
        const std::vector<std::pair<int, int>> across = {{(c.cell.height - t) / 2, t}};
        EXPECT_EQ(runs(Mask(c.cell, 0xB3).edge('U')), single) << "│";
        EXPECT_EQ(runs(Mask(c.cell, 0xC4).edge('L')), across) << "─";
        const std::vector<std::pair<int, int>> twice = runs(Mask(c.cell, 0xBA).edge('U'));
        ASSERT_EQ(twice.size(), 2u) << "║";
        EXPECT_EQ(twice[0].second, t) << "║";
        EXPECT_EQ(twice[1].second, t) << "║";
        EXPECT_EQ(twice[1].first - twice[0].first, 2 * t) << "║";
        const std::vector<std::pair<int, int>> level = runs(Mask(c.cell, 0xCD).edge('L'));
        ASSERT_EQ(level.size(), 2u) << "═";
        EXPECT_EQ(level[0].second, t) << "═";
        EXPECT_EQ(level[1].first - level[0].first, 2 * t) << "═";
    }
}

TEST(GeometryMasks, TheSmallSquareIsASolidSquareInTheMiddle)
{
    for (const CellGeometry cell : kCellSizes) {
        SCOPED_TRACE(describe(cell));
        const Mask square(cell, 0xFE);
        const auto [left, right, top, bottom, on] =
            inkBox(cell.width, cell.height, [&](int x, int y) { return square.at(x, y); });
        const int side = right - left + 1;
        EXPECT_EQ(bottom - top + 1, side);
        EXPECT_EQ(on, side * side);
        EXPECT_NEAR(side, cell.width * 5 / 8.0, 0.5);
        EXPECT_LE(std::abs(left - (cell.width - 1 - right)), 1);
        EXPECT_LE(std::abs(top - (cell.height - 1 - bottom)), 1);
    }
}

// The atlas hands out pointers into room reserved for the shade phases that cells on the grid
// of cells reach; a cell off that grid would need more, and moving the slots would leave the
// pointers already handed out to freed memory.
TEST(GlyphAtlasDeathTest, ACellOffTheGridStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GlyphAtlas atlas;
    atlas.configure({8, 16, 1}, qRgb(255, 255, 255), qRgb(0, 0, 0), CodePage::Cp437);
    // Every glyph there is, plain and selected, at cells across and down: the room is full.
    for (int byte = 0; byte < 256; ++byte)
        for (const bool selected : {false, true})
            for (std::uint64_t cell = 0; cell < 4; ++cell)
                atlas.glyph(static_cast<unsigned char>(byte), selected, cell * 8, cell * 16);
    EXPECT_DEATH(
        {
            for (const int shade : {0xB0, 0xB1, 0xB2})
                for (std::uint64_t x = 1; x < 4; ++x)
                    atlas.glyph(static_cast<unsigned char>(shade), false, x, 16);
        },
        "not a multiple of the 8 x 16 cell");
}

// The glyph atlas keeps one picture of each shade for every phase of its dot pattern that a
// cell can start at; put side by side, the pictures must carry the pattern on without a seam.
TEST(GlyphAtlasShades, RunOnAcrossCellsOfEverySize)
{
    const QRgb ink = qRgb(255, 255, 255), paper = qRgb(0, 0, 0);
    for (const CellGeometry cell : kCellSizes) {
        SCOPED_TRACE(describe(cell));
        GlyphAtlas atlas;
        atlas.configure(cell, ink, paper, CodePage::Cp437);
        constexpr int kCells = 5;
        const int width = kCells * cell.width, height = kCells * cell.height;
        for (const int byte : {0xB0, 0xB1, 0xB2}) {
            const auto shade = static_cast<unsigned char>(byte);
            std::vector<bool> patch(static_cast<std::size_t>(width * height));
            for (int line = 0; line < kCells; ++line)
                for (int column = 0; column < kCells; ++column) {
                    const QRgb* pixels = atlas.glyph(shade, false,
                                                     std::uint64_t(column * cell.width),
                                                     std::uint64_t(line * cell.height));
                    for (int y = 0; y < cell.height; ++y)
                        for (int x = 0; x < cell.width; ++x)
                            patch[static_cast<std::size_t>((line * cell.height + y) * width
                                                           + column * cell.width + x)] =
                                pixels[y * cell.width + x] == ink;
                }
            const int dotsX = 4 * cell.unit, dotsY = 2 * cell.unit;
            const auto at = [&](int x, int y) {
                return patch[static_cast<std::size_t>(y * width + x)];
            };
            for (int y = 0; y + dotsY < height; ++y)
                for (int x = 0; x + dotsX < width; ++x) {
                    ASSERT_EQ(at(x, y), at(x + dotsX, y))
                        << std::hex << int(shade) << std::dec << " at " << x << "," << y;
                    ASSERT_EQ(at(x, y), at(x, y + dotsY))
                        << std::hex << int(shade) << std::dec << " at " << x << "," << y;
                }
        }
    }
}

// What a byte looks like in the 8 × 16 cell at one device pixel per font pixel: its letter
// from the bitmap font, or its geometric glyph drawn where a cell at (column, line) lies.
std::vector<std::uint8_t> cellAtOne(unsigned char byte, int column = 0, int line = 0)
{
    std::vector<std::uint8_t> mask(kFontWidth * kFontHeight);
    if (isGeometryGlyph(byte)) {
        drawGeometryGlyph(byte, {kFontWidth, kFontHeight, 1}, std::uint64_t(column) * kFontWidth,
                          std::uint64_t(line) * kFontHeight, mask.data());
        return mask;
    }
    for (int y = 0; y < kFontHeight; ++y)
        for (int x = 0; x < kFontWidth; ++x)
            mask[y * kFontWidth + x] = (kCp437Font[byte][y] >> (7 - x)) & 1;
    return mask;
}

TEST(CellGlyphs, EveryByteLooksDifferentExceptTheTwoBlanks)
{
    std::map<std::vector<std::uint8_t>, int> seen;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        const auto [at, fresh] = seen.emplace(cellAtOne(static_cast<unsigned char>(byte)), byte);
        // The space and the no-break space (0xFF) are both blank in code page 437.
        if (byte == 0xFF && at->second == ' ')
            continue;
        EXPECT_TRUE(fresh) << std::hex << "0x" << byte << " looks like 0x" << at->second;
    }
}

TEST(CellGlyphs, GeometricLinesLeaveTheCellWhereTheFontsOwnDo)
{
    // So that a letter drawn with lines of its own (┤ in the font, ╡ by geometry...) meets
    // them. Blocks and lines only: the shades are patterns, not lines.
    for (int byte = 0xB3; byte <= 0xDF; ++byte) {
        std::vector<std::uint8_t> font(kFontWidth * kFontHeight);
        for (int y = 0; y < kFontHeight; ++y)
            for (int x = 0; x < kFontWidth; ++x)
                font[y * kFontWidth + x] = (kCp437Font[byte][y] >> (7 - x)) & 1;
        const std::vector<std::uint8_t> drawn = cellAtOne(static_cast<unsigned char>(byte));
        for (int i = 0; i < kFontWidth; ++i) {
            EXPECT_EQ(drawn[i], font[i]) << std::hex << "0x" << byte << " top " << i;
            const int bottom = (kFontHeight - 1) * kFontWidth + i;
            EXPECT_EQ(drawn[bottom], font[bottom]) << std::hex << "0x" << byte << " bottom " << i;
        }
        for (int i = 0; i < kFontHeight; ++i) {
            const int left = i * kFontWidth, right = left + kFontWidth - 1;
            EXPECT_EQ(drawn[left], font[left]) << std::hex << "0x" << byte << " left " << i;
            EXPECT_EQ(drawn[right], font[right]) << std::hex << "0x" << byte << " right " << i;
        }
    }
}

TEST(CellGlyphs, TheAtlasShowsEachGlyphWholeInTwoColoursAndEnlargesItByWholePixels)
{
    const QRgb ink = qRgb(255, 255, 255), paper = qRgb(0, 0, 0);
    for (const int scale : {1, 2, 3, 4}) {
        GlyphAtlas atlas;
        const CellGeometry cell{kFontWidth * scale, kFontHeight * scale, scale};
        atlas.configure(cell, ink, paper, CodePage::Cp437);
        for (int byte = 0x01; byte <= 0xFF; ++byte) {
            const std::vector<std::uint8_t> expected = cellAtOne(static_cast<unsigned char>(byte));
            const QRgb* pixels = atlas.glyph(static_cast<unsigned char>(byte), false, 0, 0);
            int wrong = 0;
            for (int y = 0; y < cell.height; ++y)
                for (int x = 0; x < cell.width; ++x) {
                    const bool on = expected[(y / scale) * kFontWidth + x / scale];
                    wrong += pixels[y * cell.width + x] != (on ? ink : paper);
                }
            EXPECT_EQ(wrong, 0) << std::hex << "byte 0x" << byte << std::dec << " at " << scale;
        }
    }
}

TEST(CellGlyphs, BetweenWholeScalesEveryByteStaysWholeDistinctAndTwoColoured)
{
    const QRgb ink = qRgb(255, 255, 255), paper = qRgb(0, 0, 0);
    // Ratio 1.25 and 1.5, and 2.5 (ratio 1.25 at 2×).
    for (const CellGeometry cell :
         {CellGeometry{10, 20, 1}, CellGeometry{12, 24, 1}, CellGeometry{20, 40, 2}}) {
        SCOPED_TRACE(describe(cell));
        GlyphAtlas atlas;
        atlas.configure(cell, ink, paper, CodePage::Cp437);
        std::map<std::vector<QRgb>, int> seen;
        for (int byte = 0x01; byte <= 0xFF; ++byte) {
            const QRgb* pixels = atlas.glyph(static_cast<unsigned char>(byte), false, 0, 0);
            const std::vector<QRgb> glyph(pixels, pixels + cell.width * cell.height);
            EXPECT_EQ(std::count(glyph.begin(), glyph.end(), ink)
                          + std::count(glyph.begin(), glyph.end(), paper),
                      long(glyph.size()))
                << std::hex << "0x" << byte;
            const auto [at, fresh] = seen.emplace(glyph, byte);
            EXPECT_TRUE(fresh || (byte == 0xFF && at->second == ' '))
                << std::hex << "0x" << byte << " looks like 0x" << at->second;
            if (isGeometryGlyph(static_cast<unsigned char>(byte)))
                continue;
            // No pixel of the letter is lost: each lit font pixel lights device pixels whose
            // share of the cell is where it lies in the font's.
            const std::vector<std::uint8_t> font = cellAtOne(static_cast<unsigned char>(byte));
            for (int fy = 0; fy < kFontHeight; ++fy)
                for (int fx = 0; fx < kFontWidth; ++fx) {
                    if (!font[fy * kFontWidth + fx])
                        continue;
                    bool lit = false;
                    for (int y = fy * cell.height / kFontHeight;
                         y < (fy + 1) * cell.height / kFontHeight; ++y)
                        for (int x = fx * cell.width / kFontWidth;
                             x < (fx + 1) * cell.width / kFontWidth; ++x)
                            lit = lit || glyph[y * cell.width + x] == ink;
                    EXPECT_TRUE(lit)
                        << std::hex << "0x" << byte << std::dec << " at " << fx << "," << fy;
                }
        }
    }
}

// The same rules on what the view paints, at the device-pixel ratio the suite runs with
// (CTest runs it at 1 and at 2), zoomed to 1× and 3×.
class PaintedGlyphs : public testing::TestWithParam<int> {
protected:
    // Shows `text` from the view's top-left corner and grabs the viewport.
    QImage paint(std::string_view text)
    {
        view.resize(600 * GetParam(), 400 * GetParam());
        view.setZoom(GetParam());
        view.setDocument(documentOf(text));
        const QImage image = grabbed(view.viewport());
        const QSizeF cell = view.cellSize() * view.viewport()->devicePixelRatioF();
        cw = static_cast<int>(std::lround(cell.width()));
        ch = static_cast<int>(std::lround(cell.height()));
        return image;
    }
    static bool ink(const QImage& image, int x, int y)
    {
        return image.pixel(x, y) == qRgb(255, 255, 255);
    }
    // The fraction of text-coloured pixels in a rectangle of cells.
    double coverage(const QImage& image, int column, int line, int columns, int lines) const
    {
        int on = 0;
        for (int y = line * ch; y < (line + lines) * ch; ++y)
            for (int x = column * cw; x < (column + columns) * cw; ++x)
                on += ink(image, x, y);
        return double(on) / (columns * cw * lines * ch);
    }

    TextView view;
    int cw = 0, ch = 0;
};

TEST_P(PaintedGlyphs, FullBlocksMakeOneSolidRectangle)
{
    const QImage image = paint(" \xDB\xDB\xDB\r\n \xDB\xDB\xDB\r\n \xDB\xDB\xDB\r\n");
    EXPECT_EQ(coverage(image, 1, 0, 3, 3), 1.0);
    EXPECT_EQ(coverage(image, 0, 0, 1, 3), 0.0);
    EXPECT_EQ(coverage(image, 4, 0, 1, 3), 0.0);
    EXPECT_EQ(coverage(image, 1, 3, 3, 1), 0.0);
}

TEST_P(PaintedGlyphs, LinesRunUnbrokenAcrossCells)
{
    const QImage image = paint("\xCD\xCD\xCD\xCD\xCD\xCD\r\n"
                               "\xC4\xC4\xC4\xC4\xC4\xC4\r\n"
                               "\xBA\xB3\r\n\xBA\xB3\r\n\xBA\xB3\r\n\xBA\xB3\r\n");
    // The double lines come first: two strokes each as thick as a single line's.
    int thickness[2] = {};
    // Every pixel row a horizontal line sets at the left edge runs through all six cells.
    for (const int line : {0, 1}) {
        int strokes = 0;
        for (int y = line * ch; y < (line + 1) * ch; ++y) {
            if (!ink(image, 0, y))
                continue;
            ++strokes;
            for (int x = 0; x < 6 * cw; ++x)
                ASSERT_TRUE(ink(image, x, y)) << "line " << line << " at " << x << "," << y;
        }
        thickness[line] = strokes;
    }
    // A light stroke is about an eighth of the cell wide (whole font pixels between whole
    // scales), at least one pixel.
    EXPECT_LT(std::abs(thickness[1] - cw / 8.0), 1.0);
    EXPECT_GE(thickness[1], 1);
    EXPECT_EQ(thickness[0], 2 * thickness[1]);
    // And every pixel column of a vertical line runs down all four cells.
    for (const int column : {0, 1}) {
        int strokes = 0;
        for (int x = column * cw; x < (column + 1) * cw; ++x) {
            if (!ink(image, x, 2 * ch))
                continue;
            ++strokes;
            for (int y = 2 * ch; y < 6 * ch; ++y)
                ASSERT_TRUE(ink(image, x, y)) << "column " << column << " at " << x << "," << y;
        }
        EXPECT_EQ(strokes, thickness[column]) << "column " << column;
    }
}

// Counts the 4-connected regions of pixels that are (or are not) ink inside a rectangle.
int regions(const QImage& image, QRect area, bool inked)
{
    std::vector<char> seen(static_cast<std::size_t>(area.width() * area.height()), 0);
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>((y - area.top()) * area.width() + x - area.left());
    };
    const auto matches = [&](int x, int y) {
        return (image.pixel(x, y) == qRgb(255, 255, 255)) == inked;
    };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[index(x, y)] || !matches(x, y))
                continue;
            ++count;
            std::vector<QPoint> stack{{x, y}};
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (area.contains(n) && !seen[index(n.x(), n.y())] && matches(n.x(), n.y())) {
                        seen[index(n.x(), n.y())] = 1;
                        stack.push_back(n);
                    }
                }
            }
        }
    return count;
}

TEST_P(PaintedGlyphs, CornersCloseAFrame)
{
    // A double frame and a single one, each with a blank margin around it.
    const QImage image = paint("\r\n"
                               " \xC9\xCD\xCD\xBB  \xDA\xC4\xC4\xBF\r\n"
                               " \xBA  \xBA  \xB3  \xB3\r\n"
                               " \xC8\xCD\xCD\xBC  \xC0\xC4\xC4\xD9\r\n");
    const QRect doubleFrame(0, 0, 6 * cw, 5 * ch);
    // Two closed rings: two inked regions, and three blank ones (outside, between, inside).
    EXPECT_EQ(regions(image, doubleFrame, true), 2);
    EXPECT_EQ(regions(image, doubleFrame, false), 3);
    const QRect singleFrame(6 * cw, 0, 6 * cw, 5 * ch);
    EXPECT_EQ(regions(image, singleFrame, true), 1);
    EXPECT_EQ(regions(image, singleFrame, false), 2);
}

TEST_P(PaintedGlyphs, ShadesTileWithoutSeams)
{
    std::string text;
    for (const char shade : {'\xB0', '\xB1', '\xB2'})
        for (int line = 0; line < 4; ++line)
            text += std::string(10, shade) + "\r\n";
    const QImage image = paint(text);
    const double expected[] = {0.25, 0.5, 0.75};
    for (int shade = 0; shade < 3; ++shade) {
        EXPECT_NEAR(coverage(image, 0, shade * 4, 10, 4), expected[shade], 0.03);
        // The dot pattern repeats every 4 dots across and 2 down, across cell borders too.
        // A dot is as many whole device pixels as the scale holds.
        const int dot =
            static_cast<int>(std::floor(view.viewport()->devicePixelRatioF() * GetParam()));
        for (int y = shade * 4 * ch; y < (shade * 4 + 4) * ch - 2 * dot; ++y)
            for (int x = 0; x < 10 * cw - 4 * dot; ++x) {
                ASSERT_EQ(ink(image, x, y), ink(image, x + 4 * dot, y)) << x << "," << y;
                ASSERT_EQ(ink(image, x, y), ink(image, x, y + 2 * dot)) << x << "," << y;
            }
    }
}

TEST_P(PaintedGlyphs, HalfBlocksSplitTheCellAtTheSameRow)
{
    const QImage image = paint("\xDF\xDC\r\n\xDC\r\n");
    int upperEnd = -1, lowerStart = -1;
    for (int y = 0; y < ch; ++y) {
        if (ink(image, cw / 2, y))
            upperEnd = y + 1;
        if (lowerStart < 0 && ink(image, cw + cw / 2, y))
            lowerStart = y;
    }
    EXPECT_EQ(upperEnd, lowerStart);
    EXPECT_GT(upperEnd, 0);
    EXPECT_LT(upperEnd, ch);
    // ▀ above ▄ in the next line leaves a band of blank rows exactly one cell high.
    EXPECT_EQ(coverage(image, 0, 0, 1, 2), 0.5);
}

TEST_P(PaintedGlyphs, LettersAreCentredInTheirCells)
{
    const QImage image = paint(" M \xDB H ");
    for (const int column : {1, 5}) {
        const auto [left, right, top, bottom, on] =
            inkBox(cw, ch, [&](int x, int y) { return isInk(image.pixel(column * cw + x, y)); });
        ASSERT_GE(right, 0) << "no ink in column " << column;
        EXPECT_NEAR((left + right) / 2.0, (cw - 1) / 2.0, 1.0 * cw / 8 + 0.5) << column;
        EXPECT_NEAR((top + bottom) / 2.0, (ch - 1) / 2.0, 1.5 * ch / 12 + 0.5) << column;
    }
    // Nothing spills into the blank cells beside them.
    EXPECT_EQ(coverage(image, 0, 0, 1, 1), 0.0);
    EXPECT_EQ(coverage(image, 2, 0, 1, 1), 0.0);
}

TEST_P(PaintedGlyphs, TheSmallSquareIsDrawnAsASquare)
{
    // ■ is drawn from the cell, as the blocks are: a solid square, not the font's letter.
    const QImage image = paint(" \xFE ");
    const auto inked = [&](int x, int y) { return ink(image, cw + x, y); };
    const auto [left, right, top, bottom, on] = inkBox(cw, ch, inked);
    const int side = right - left + 1;
    EXPECT_EQ(bottom - top + 1, side);
    EXPECT_EQ(on, side * side);
    // Five eighths of the cell across, in the middle, each to within a pixel of the glyph's own
    // (an eighth of the cell).
    const double pixel = cw / 8.0;
    EXPECT_NEAR(side, 5 * pixel, pixel);
    EXPECT_LE(std::abs(left - (cw - 1 - right)), pixel);
    EXPECT_LE(std::abs(top - (ch - 1 - bottom)), pixel);
}

TEST_P(PaintedGlyphs, AccentsAndLettersDiffer)
{
    // "Ärger École Österreich Übel ESPAÑA résumé été" above the same words without accents.
    // A hex escape ends where its literal ends: the literals stay side by side.
    // clang-format off
    const std::string accented = "\x8Erger \x90" "cole \x99sterreich \x9A" "bel ESPA\xA5"
                                 "A r\x82sum\x82 \x82t\x82";
    // clang-format on
    const std::string plain = "Arger Ecole Osterreich Ubel ESPANA resume ete";
    ASSERT_EQ(accented.size(), plain.size());
    const QImage image = paint(accented + "\r\n" + plain);
    for (std::size_t column = 0; column < plain.size(); ++column) {
        if (accented[column] == plain[column])
            continue;
        const QRect cell(int(column) * cw, 0, cw, ch);
        EXPECT_NE(image.copy(cell), image.copy(cell.translated(0, ch)))
            << "column " << column << ": '" << plain[column] << "' and its accented form";
    }
}

// Every byte but the line breaks, the tab and the zero, sixteen to a line, as the view shows
// them at each zoom that makes a whole scale: exactly the 8 × 16 cell enlarged by whole pixels,
// in two colours only.
TEST(PaintedCells, EveryByteIsItsCellEnlargedAtEachZoom)
{
    TextView view;
    std::string text;
    std::vector<std::pair<unsigned char, QPoint>> cells; // byte, column and line
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        if (byte == '\t' || byte == '\n' || byte == '\r')
            continue;
        const int index = int(cells.size());
        cells.emplace_back(static_cast<unsigned char>(byte), QPoint(index % 16, index / 16));
        text += char(byte);
        if (index % 16 == 15)
            text += "\r\n";
    }
    view.setDocument(documentOf(text));
    const qreal ratio = view.viewport()->devicePixelRatioF();
    for (const int zoom : {1, 2, 4}) {
        view.setZoom(zoom);
        view.resize(QSize(16 * kFontWidth + 40, 17 * kFontHeight + 40) * zoom);
        const QImage image = grabbed(view.viewport());
        const int scale = static_cast<int>(std::lround(ratio * zoom));
        if (scale != ratio * zoom)
            continue; // between whole scales the cell is not an enlargement
        for (const auto& [byte, at] : cells) {
            const std::vector<std::uint8_t> expected = cellAtOne(byte, at.x(), at.y());
            const QPoint origin(at.x() * kFontWidth * scale, at.y() * kFontHeight * scale);
            int wrong = 0;
            for (int y = 0; y < kFontHeight * scale; ++y)
                for (int x = 0; x < kFontWidth * scale; ++x) {
                    const bool on = expected[(y / scale) * kFontWidth + x / scale];
                    const QRgb colour = on ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                    wrong += image.pixel(origin + QPoint(x, y)) != colour;
                }
            EXPECT_EQ(wrong, 0) << std::hex << "byte 0x" << int(byte) << std::dec << " zoom "
                                << zoom;
        }
    }
}

// The font's rows for a character: code page 437's glyph for it, or one of those beyond.
const FontGlyph* fontRowsOf(char32_t c)
{
    if (const unsigned char byte = cp437ByteOf(c))
        return &kCp437Font[byte];
    for (const CharacterGlyph& glyph : kBeyondCp437Font)
        if (glyph.character == c)
            return &glyph.rows;
    return nullptr;
}

bool undefinedInWindows1252(int byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(CellGlyphs, WindowsTextShowsItsCharactersAsLettersOfTheFont)
{
    const QRgb ink = qRgb(255, 255, 255), paper = qRgb(0, 0, 0);
    // Every character Windows-1252 has, from the font: none is drawn from the cell's geometry
    // (0xB0 is °, not a shade), and each looks different, but the two blanks, and the soft
    // hyphen and the en dash, which the face draws as its hyphen.
    for (const int scale : {1, 2}) {
        GlyphAtlas atlas;
        const CellGeometry cell{kFontWidth * scale, kFontHeight * scale, scale};
        atlas.configure(cell, ink, paper, CodePage::Windows1252);
        std::map<std::vector<QRgb>, int> seen;
        for (int byte = 0x21; byte <= 0xFF; ++byte) {
            if (undefinedInWindows1252(byte) || byte == 0x7F)
                continue;
            const char32_t c = unicodeOf(CodePage::Windows1252, static_cast<unsigned char>(byte));
            const FontGlyph* rows = fontRowsOf(c);
            ASSERT_NE(rows, nullptr) << "no glyph for U+" << std::hex << int(c);
            const QRgb* pixels = atlas.glyph(static_cast<unsigned char>(byte), false, 0, 0);
            int wrong = 0;
            for (int y = 0; y < cell.height; ++y)
                for (int x = 0; x < cell.width; ++x) {
                    const bool on = ((*rows)[y / scale] >> (7 - x / scale)) & 1;
                    wrong += pixels[y * cell.width + x] != (on ? ink : paper);
                }
            EXPECT_EQ(wrong, 0) << std::hex << "byte 0x" << byte << std::dec << " at " << scale;
            const auto [at, fresh] =
                seen.emplace(std::vector<QRgb>(pixels, pixels + cell.width * cell.height), byte);
            if (byte != 0xA0 && byte != 0xAD && byte != 0x96) {
                EXPECT_TRUE(fresh) << std::hex << "0x" << byte << " looks like 0x" << at->second;
            }
        }
    }
    // In code page 437 text, the byte 0x00 is ’, from the same font.
    GlyphAtlas atlas;
    atlas.configure({kFontWidth, kFontHeight, 1}, ink, paper, CodePage::Cp437);
    const QRgb* apostrophe = atlas.glyph(0, false, 0, 0);
    const FontGlyph* rows = fontRowsOf(U'\u2019');
    ASSERT_NE(rows, nullptr);
    int inked = 0, wrong = 0;
    for (int y = 0; y < kFontHeight; ++y)
        for (int x = 0; x < kFontWidth; ++x) {
            const bool on = ((*rows)[y] >> (7 - x)) & 1;
            inked += on;
            wrong += apostrophe[y * kFontWidth + x] != (on ? ink : paper);
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(wrong, 0);
}

// A file typed on Windows, in the view: its characters in their cells.
TEST(PaintedCells, AWindowsFileShowsItsCharacters)
{
    TextView view;
    const std::string line = "You\x92ll \x93"
                             "ess\x94 \x96 Gr\xF6\xDF"
                             "e \x80 \xC0\xE9";
    view.setDocument(documentOf(line));
    ASSERT_EQ(view.document().codePage(), CodePage::Windows1252);
    view.resize(QSize(int(line.size()) * kFontWidth + 40, kFontHeight * 2 + 40));
    const QImage image = grabbed(view.viewport());
    const int scale = static_cast<int>(std::lround(view.viewport()->devicePixelRatioF()));
    if (scale != view.viewport()->devicePixelRatioF())
        GTEST_SKIP() << "between whole scales the cell is not an enlargement";
    for (std::size_t column = 0; column < line.size(); ++column) {
        const char32_t c = unicodeOf(CodePage::Windows1252,
                                     static_cast<unsigned char>(line[column]));
        const FontGlyph* rows = fontRowsOf(c);
        ASSERT_NE(rows, nullptr);
        int wrong = 0;
        for (int y = 0; y < kFontHeight * scale; ++y)
            for (int x = 0; x < kFontWidth * scale; ++x) {
                const bool on = ((*rows)[y / scale] >> (7 - x / scale)) & 1;
                const QPoint at(int(column) * kFontWidth * scale + x, y);
                wrong += image.pixel(at) != (on ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        EXPECT_EQ(wrong, 0) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Zoom, PaintedGlyphs, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& param) {
                             return "x" + std::to_string(param.param);
                         });

} // namespace
} // namespace ostrane
