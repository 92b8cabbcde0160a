#include "view/BoxGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrane {

namespace {

// Line weights of the four arms a box-drawing character sends to its cell's edges.
enum Weight : std::uint8_t { None = 0, Single = 1, Double = 2 };
struct Arms {
    std::uint8_t up, right, down, left;
};

// 0xB3-0xDA, in code page order.
constexpr std::array<Arms, 0xDA - 0xB3 + 1> kBoxes = {{
    {1, 0, 1, 0}, // B3 │
    {1, 0, 1, 1}, // B4 ┤
    {1, 0, 1, 2}, // B5 ╡
    {2, 0, 2, 1}, // B6 ╢
    {0, 0, 2, 1}, // B7 ╖
    {0, 0, 1, 2}, // B8 ╕
    {2, 0, 2, 2}, // B9 ╣
    {2, 0, 2, 0}, // BA ║
    {0, 0, 2, 2}, // BB ╗
    {2, 0, 0, 2}, // BC ╝
    {2, 0, 0, 1}, // BD ╜
    {1, 0, 0, 2}, // BE ╛
    {0, 0, 1, 1}, // BF ┐
    {1, 1, 0, 0}, // C0 └
    {1, 1, 0, 1}, // C1 ┴
    {0, 1, 1, 1}, // C2 ┬
    {1, 1, 1, 0}, // C3 ├
    {0, 1, 0, 1}, // C4 ─
    {1, 1, 1, 1}, // C5 ┼
    {1, 2, 1, 0}, // C6 ╞
    {2, 1, 2, 0}, // C7 ╟
    {2, 2, 0, 0}, // C8 ╚
    {0, 2, 2, 0}, // C9 ╔
    {2, 2, 0, 2}, // CA ╩
    {0, 2, 2, 2}, // CB ╦
    {2, 2, 2, 0}, // CC ╠
    {0, 2, 0, 2}, // CD ═
    {2, 2, 2, 2}, // CE ╬
    {1, 2, 0, 2}, // CF ╧
    {2, 1, 0, 1}, // D0 ╨
    {0, 2, 1, 2}, // D1 ╤
    {0, 1, 2, 1}, // D2 ╥
    {2, 1, 0, 0}, // D3 ╙
    {1, 2, 0, 0}, // D4 ╘
    {0, 2, 1, 0}, // D5 ╒
    {0, 1, 2, 0}, // D6 ╓
    {2, 1, 2, 1}, // D7 ╫
    {1, 2, 1, 2}, // D8 ╪
    {1, 0, 0, 1}, // D9 ┘
    {0, 1, 1, 0}, // DA ┌
}};

struct Canvas {
    int w, h;
    std::uint8_t* mask;
    // Fills the half-open rectangle [x0, x1) × [y0, y1), clipped to the cell.
    void fill(int x0, int y0, int x1, int y1) const
    {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, w), y1 = std::min(y1, h);
        for (int y = y0; y < y1; ++y)
            std::fill(mask + y * w + x0, mask + y * w + std::max(x0, x1), std::uint8_t{1});
    }
};

// Lines run to the cell edges so that neighbours join. A stroke is about an eighth of the
// cell width; a double line is two strokes one stroke apart, on either side of where a single
// one runs. Where lines meet, each stroke stops at the stroke it joins, so corners close and
// tees and crossings leave the gap between two double strokes open where it should be.
void drawBox(Arms a, const Canvas& c)
{
    const int w = c.w, h = c.h;
    const int t = std::max(1, static_cast<int>(std::lround(w / 8.0)));
    const int cx = (w - t) / 2, xl = cx - t, xr = cx + t; // left edges of vertical strokes
    const int cy = (h - t) / 2, yt = cy - t, yb = cy + t; // top edges of horizontal strokes
    const bool up = a.up, right = a.right, down = a.down, left = a.left;
    const int vertical = std::max(a.up, a.down);
    const int horizontal = std::max(a.left, a.right);

    if (vertical == Single) {
        const bool tee = left && right;
        if (up)
            c.fill(cx, 0, cx + t, down ? h : horizontal == Double ? (tee ? yt : yb) + t : cy + t);
        if (down)
            c.fill(cx, up ? 0 : horizontal == Double ? (tee ? yb : yt) : cy, cx + t, h);
    } else if (vertical == Double && horizontal == Double) {
        if (up) {
            c.fill(xl, 0, xl + t, left ? yt + t : down ? h : yb + t);
            c.fill(xr, 0, xr + t, right ? yt + t : down ? h : yb + t);
        }
        if (down) {
            c.fill(xl, left ? yb : up ? 0 : yt, xl + t, h);
            c.fill(xr, right ? yb : up ? 0 : yt, xr + t, h);
        }
    } else if (vertical == Double) {
        for (const int x : {xl, xr}) {
            if (up)
                c.fill(x, 0, x + t, down ? h : cy + t);
            if (down)
                c.fill(x, up ? 0 : cy, x + t, h);
        }
    }

    if (horizontal == Single) {
        const bool tee = up && down;
        if (left)
            c.fill(0, cy, right ? w : vertical == Double ? (tee ? xl : xr) + t : cx + t, cy + t);
        if (right)
            c.fill(left ? 0 : vertical == Double ? (tee ? xr : xl) : cx, cy, w, cy + t);
    } else if (horizontal == Double && vertical == Double) {
        if (left) {
            c.fill(0, yt, up ? xl + t : right ? w : xr + t, yt + t);
            c.fill(0, yb, down ? xl + t : right ? w : xr + t, yb + t);
        }
        if (right) {
            c.fill(up ? xr : left ? 0 : xl, yt, w, yt + t);
            c.fill(down ? xr : left ? 0 : xl, yb, w, yb + t);
        }
    } else if (horizontal == Double) {
        for (const int y : {yt, yb}) {
            if (left)
                c.fill(0, y, right ? w : cx + t, y + t);
            if (right)
                c.fill(left ? 0 : cx, y, w, y + t);
        }
    }
}

} // namespace

bool isShade(unsigned char byte)
{
    return byte >= 0xB0 && byte <= 0xB2;
}

bool isGeometryGlyph(unsigned char byte)
{
    return (byte >= 0xB0 && byte <= 0xDF) || byte == 0xFE;
}

void drawGeometryGlyph(unsigned char byte, CellGeometry cell, std::uint64_t originX,
                       std::uint64_t originY, std::uint8_t* mask)
{
    const int w = cell.width, h = cell.height;
    std::fill(mask, mask + w * h, std::uint8_t{0});
    const Canvas canvas{w, h, mask};

    if (isShade(byte)) {
        // The code page's own dot patterns: a quarter, half and three quarters of the dots,
        // counted from the document's corner so that they run on from cell to cell.
        const auto unit = static_cast<std::uint64_t>(cell.unit);
        for (int y = 0; y < h; ++y) {
            const std::uint64_t dotY = (originY + y) / unit;
            for (int x = 0; x < w; ++x) {
                const std::uint64_t dotX = (originX + x) / unit;
                bool on;
                if (byte == 0xB0)
                    on = dotX % 4 == (dotY % 2 ? 0 : 2);
                else if (byte == 0xB1)
                    on = (dotX + dotY) % 2 == 0;
                else
                    on = dotX % 4 != (dotY % 2 ? 2 : 0);
                mask[y * w + x] = on;
            }
        }
        return;
    }
    switch (byte) {
    case 0xDB: canvas.fill(0, 0, w, h); return;
    case 0xDC: canvas.fill(0, h / 2, w, h); return;
    case 0xDD: canvas.fill(0, 0, w / 2, h); return;
    case 0xDE: canvas.fill(w / 2, 0, w, h); return;
    case 0xDF: canvas.fill(0, 0, w, h / 2); return;
    case 0xFE: {
        const int side = std::max(1, static_cast<int>(std::lround(w * 5 / 8.0)));
        const int x0 = (w - side) / 2, y0 = (h - side) / 2;
        canvas.fill(x0, y0, x0 + side, y0 + side);
        return;
    }
    default:
        if (byte >= 0xB3 && byte <= 0xDA)
            drawBox(kBoxes[byte - 0xB3], canvas);
    }
}

} // namespace ostrane
