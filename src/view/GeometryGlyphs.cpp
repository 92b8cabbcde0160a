// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/GeometryGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace ostrane {

namespace {

// A shade's dots over one period of its pattern: 4 dots across, 2 down.
struct Shade {
    std::array<const char*, 2> rows;
};

// A block: the part of the cell it fills, in halves of the cell's width and height.
struct Block {
    int left, top, right, bottom;
};

// A square centred in the cell, its side in eighths of the cell's width.
struct Square {
    int side;
};

// Line weights of the four arms a box-drawing character sends to its cell's edges.
enum class Weight : std::uint8_t { None, Single, Double };
struct Arms {
    Weight up, right, down, left;
};

using Shape = std::variant<Shade, Block, Square, Arms>;

constexpr Weight N = Weight::None, S = Weight::Single, D = Weight::Double;

// 0xB0-0xDF, in code page order.
// clang-format off
constexpr std::array<Shape, 0xDF - 0xB0 + 1> kShapes = {{
    Shade{{"..#.", "#..."}}, // B0 ░
    Shade{{"#.#.", ".#.#"}}, // B1 ▒
    Shade{{".###", "##.#"}}, // B2 ▓
    Arms{S, N, S, N}, // B3 │
    Arms{S, N, S, S}, // B4 ┤
    Arms{S, N, S, D}, // B5 ╡
    Arms{D, N, D, S}, // B6 ╢
    Arms{N, N, D, S}, // B7 ╖
    Arms{N, N, S, D}, // B8 ╕
    Arms{D, N, D, D}, // B9 ╣
    Arms{D, N, D, N}, // BA ║
    Arms{N, N, D, D}, // BB ╗
    Arms{D, N, N, D}, // BC ╝
    Arms{D, N, N, S}, // BD ╜
    Arms{S, N, N, D}, // BE ╛
    Arms{N, N, S, S}, // BF ┐
    Arms{S, S, N, N}, // C0 └
    Arms{S, S, N, S}, // C1 ┴
    Arms{N, S, S, S}, // C2 ┬
    Arms{S, S, S, N}, // C3 ├
    Arms{N, S, N, S}, // C4 ─
    Arms{S, S, S, S}, // C5 ┼
    Arms{S, D, S, N}, // C6 ╞
    Arms{D, S, D, N}, // C7 ╟
    Arms{D, D, N, N}, // C8 ╚
    Arms{N, D, D, N}, // C9 ╔
    Arms{D, D, N, D}, // CA ╩
    Arms{N, D, D, D}, // CB ╦
    Arms{D, D, D, N}, // CC ╠
    Arms{N, D, N, D}, // CD ═
    Arms{D, D, D, D}, // CE ╬
    Arms{S, D, N, D}, // CF ╧
    Arms{D, S, N, S}, // D0 ╨
    Arms{N, D, S, D}, // D1 ╤
    Arms{N, S, D, S}, // D2 ╥
    Arms{D, S, N, N}, // D3 ╙
    Arms{S, D, N, N}, // D4 ╘
    Arms{N, D, S, N}, // D5 ╒
    Arms{N, S, D, N}, // D6 ╓
    Arms{D, S, D, S}, // D7 ╫
    Arms{S, D, S, D}, // D8 ╪
    Arms{S, N, N, S}, // D9 ┘
    Arms{N, S, S, N}, // DA ┌
    Block{0, 0, 2, 2}, // DB █
    Block{0, 1, 2, 2}, // DC ▄
    Block{0, 0, 1, 2}, // DD ▌
    Block{1, 0, 2, 2}, // DE ▐
    Block{0, 0, 2, 1}, // DF ▀
}};
// clang-format on
constexpr Shape kSmallSquare = Square{5}; // FE ■

const Shape* shapeOf(unsigned char byte)
{
    if (byte >= 0xB0 && byte <= 0xDF)
        return &kShapes[byte - 0xB0];
    return byte == 0xFE ? &kSmallSquare : nullptr;
}

// The cell's mask, seen either as it is or turned a quarter (x and y swapped), so that the code
// drawing vertical lines draws horizontal ones too.
struct Canvas {
    int w, h; // as seen
    int stroke;
    std::uint8_t* mask;
    bool turned = false;

    Canvas quarterTurn() const { return {h, w, stroke, mask, !turned}; }

    // Fills the half-open rectangle [x0, x1) × [y0, y1), clipped to the cell.
    void fill(int x0, int y0, int x1, int y1) const
    {
        int width = w, height = h;
        if (turned) {
            std::swap(x0, y0), std::swap(x1, y1), std::swap(width, height);
        }
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, width), y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y)
            std::fill(mask + y * width + x0, mask + y * width + std::max(x0, x1), std::uint8_t{1});
    }
};

// Where strokes lie across one side of the cell (the left edge of a vertical stroke): a single
// line in the middle, the two strokes of a double line one stroke either side of it.
struct Lanes {
    int middle, first, second;
};

Lanes lanesAcross(int size, int stroke)
{
    const int middle = (size - stroke) / 2;
    return {middle, middle - stroke, middle + stroke};
}

// Draws the up and down arms of a box character; on a turned canvas, with the arms turned too,
// the left and right ones. Each stroke runs from its edge to the stroke of the crossing line it
// meets, so that corners close: at a tee a single stroke stops at the double line's near
// stroke, at a corner it runs on to the far one. A line that goes on runs through, except the
// inner stroke of a double line crossed by another double line, which stops at the near stroke
// and leaves the gap between the two lines open.
void drawUpAndDown(Arms a, const Canvas& c)
{
    const Weight weight = std::max(a.up, a.down);
    if (weight == N)
        return;
    const bool crossedByDouble = std::max(a.left, a.right) == D;
    const bool goesOn = a.up != N && a.down != N;
    const int t = c.stroke;
    const Lanes x = lanesAcross(c.w, t), y = lanesAcross(c.h, t);

    // Where an up arm ends (the bottom of the crossing stroke it meets) and a down arm starts
    // (its top).
    const int upToMiddle = y.middle + t, upToNear = y.first + t, upToFar = y.second + t;
    const int downFromMiddle = y.middle, downFromNear = y.second, downFromFar = y.first;

    const auto stroke = [&](int left, bool meetsNear, bool through) {
        int upEnd = upToMiddle, downStart = downFromMiddle;
        if (crossedByDouble) {
            upEnd = meetsNear ? upToNear : upToFar;
            downStart = meetsNear ? downFromNear : downFromFar;
        }
        if (through)
            upEnd = c.h, downStart = 0;
        if (a.up != N)
            c.fill(left, 0, left + t, upEnd);
        if (a.down != N)
            c.fill(left, downStart, left + t, c.h);
    };

    if (weight == S) {
        stroke(x.middle, a.left != N && a.right != N, goesOn);
        return;
    }
    const bool leftCut = crossedByDouble && a.left != N;
    const bool rightCut = crossedByDouble && a.right != N;
    stroke(x.first, a.left != N, goesOn && !leftCut);
    stroke(x.second, a.right != N, goesOn && !rightCut);
}

// Lines run to the cell edges so that neighbours join. A stroke is about an eighth of the
// cell width; a double line is two strokes one stroke apart.
void drawBox(Arms a, const Canvas& c)
{
    drawUpAndDown(a, c);
    drawUpAndDown({a.left, a.down, a.right, a.up}, c.quarterTurn());
}

// The code page's own dot patterns, counted from the document's corner so that they run on from
// cell to cell.
void drawShade(const Shade& shade, CellGeometry cell, std::uint64_t originX, std::uint64_t originY,
               std::uint8_t* mask)
{
    const auto unit = static_cast<std::uint64_t>(cell.unit);
    for (int y = 0; y < cell.height; ++y) {
        const char* row = shade.rows[(originY + y) / unit % 2];
        for (int x = 0; x < cell.width; ++x)
            mask[y * cell.width + x] = row[(originX + x) / unit % 4] == '#';
    }
}

} // namespace

bool isShade(unsigned char byte)
{
    const Shape* shape = shapeOf(byte);
    return shape && std::holds_alternative<Shade>(*shape);
}

bool isGeometryGlyph(unsigned char byte)
{
    return shapeOf(byte) != nullptr;
}

void drawGeometryGlyph(unsigned char byte, CellGeometry cell, std::uint64_t originX,
                       std::uint64_t originY, std::uint8_t* mask)
{
    const int w = cell.width, h = cell.height;
    std::fill(mask, mask + w * h, std::uint8_t{0});
    const Shape* shape = shapeOf(byte);
    if (!shape)
        return;
    const int stroke = std::max(1, static_cast<int>(std::lround(w / 8.0)));
    const Canvas canvas{w, h, stroke, mask};

    if (const auto* shade = std::get_if<Shade>(shape)) {
        drawShade(*shade, cell, originX, originY, mask);
    } else if (const auto* block = std::get_if<Block>(shape)) {
        canvas.fill(w * block->left / 2, h * block->top / 2, w * block->right / 2,
                    h * block->bottom / 2);
    } else if (const auto* square = std::get_if<Square>(shape)) {
        const int side = std::max(1, static_cast<int>(std::lround(w * square->side / 8.0)));
        const int x0 = (w - side) / 2, y0 = (h - side) / 2;
        canvas.fill(x0, y0, x0 + side, y0 + side);
    } else {
        drawBox(std::get<Arms>(*shape), canvas);
    }
}

} // namespace ostrane
