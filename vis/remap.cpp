// Building the eleven remap tables of the modifiers SPIRAL_LEFT to SUCKER: for every pixel
// of the picture, the pixel it takes its colour from. Built once per start of the
// visualisation so that a frame costs one table read per pixel.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <cmath>
#include <cstdlib>

namespace {

// Degrees to radians with the visualisation's constant 3.142 in place of pi.
double deg(double v) { return v * 3.142 / 180.0; }

// Rounds to single precision.
double f(double v) { return static_cast<float>(v); }

// Stores the point (sx, sy) as entry (x, y) of table `t`: truncated toward zero, made
// non-negative, then reduced modulo the picture size (a point past the left or top edge is
// mirrored back, one past the right or bottom edge wraps round).
void store(int t, int x, int y, double sx, double sy) {
    // The points are bounded by the formulas (a few hundred pixels at most), so the
    // conversion to long long is always in range.
    long long cx = std::llabs(static_cast<long long>(sx));
    long long cy = std::llabs(static_cast<long long>(sy));
    gfx_remap_tables[t][x][y].sx = static_cast<int32_t>(cx % VORN_GFX_W);
    gfx_remap_tables[t][x][y].sy = static_cast<int32_t>(cy % VORN_GFX_H);
}

// The tables that move each pixel along its radius and angle about the picture centre.
enum polar_kind { SPIRAL_LEFT, SPIRAL_RIGHT, TRISTAR, SPIKES, WAVYZOOM, RIPPLE, WARP, SUCKER };

// Builds one polar table: radius r and angle t of the pixel, a new radius and angle by the
// table's formula, and the point at that radius and angle from the centre.
void build_polar(int table, polar_kind kind) {
    for (int y = 0; y < VORN_GFX_H; ++y) {
        for (int x = 0; x < VORN_GFX_W; ++x) {
            if (x == 160 && y == 100) {
                store(table, x, y, 160.0, 100.0);
                continue;
            }
            int dx = x - 160, dy = y - 100;
            double r = f(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            double t = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
            double t1 = f(t);
            double rn = 0.0, p = 0.0;
            switch (kind) {
            case SPIRAL_LEFT:
                rn = f(r - r / 10);
                p = f(t + deg(rn / 10));
                break;
            case SPIRAL_RIGHT:
                rn = f(r - r / 10);
                p = f(t - deg(rn / 10));
                break;
            case TRISTAR:
                rn = f(r - std::fabs(std::sin(1.5 * t1)) * r / 10);
                p = t1;
                break;
            case SPIKES:
                rn = f(r - std::fabs(std::sin(10 * t1)) * r / 5);
                p = t1;
                break;
            case WAVYZOOM:
                rn = f(r - r / 10);
                p = f(t + deg(rn / 10) * std::sin(deg(4 * rn)));
                break;
            case RIPPLE:
                rn = f(r - std::fabs(r / 10 * std::sin(deg(10 * r))));
                p = t1;
                break;
            case WARP:
                rn = r - (r * 0.5 - t1 / 40);
                p = t1;
                break;
            case SUCKER:
                rn = f(r + x / 10.0);
                p = t1;
                break;
            }
            if (rn < 0) rn = 0;
            store(table, x, y, f(160 + rn * std::cos(p)), f(100 + rn * std::sin(p)));
        }
    }
}

// SINCOS: a swirl about the centre of each 64x40 tile, turning one way in the tiles whose
// column and row are both even and the other way in the rest.
void build_sincos(int table) {
    for (int y = 0; y < VORN_GFX_H; ++y) {
        for (int x = 0; x < VORN_GFX_W; ++x) {
            int cx = 64 * (x / 64) + 32, cy = 40 * (y / 40) + 20;
            int ex = x - cx, ey = y - cy;
            if (ex == 0 && ey == 0) {
                store(table, x, y, cx, cy);
                continue;
            }
            double d = f(std::sqrt(static_cast<double>(ex * ex + ey * ey)));
            double a = std::atan2(static_cast<double>(ey), static_cast<double>(ex));
            bool even = (x / 64) % 2 == 0 && (y / 40) % 2 == 0;
            double p = even ? f(a + deg(d * 0.5)) : f(a - deg(d * 0.5));
            store(table, x, y, f(cx + d * std::cos(p)), f(cy + d * std::sin(p)));
        }
    }
}

// PEARLGLASS: each pixel reads a point up to 8 pixels away, two random draws per pixel
// (column first), in row-major order.
void build_pearlglass(int table) {
    for (int y = 0; y < VORN_GFX_H; ++y) {
        for (int x = 0; x < VORN_GFX_W; ++x) {
            int ox = vorn_gfx_rand() % 16 - 8;
            int oy = vorn_gfx_rand() % 16 - 8;
            store(table, x, y, x + ox, y + oy);
        }
    }
}

// WATERFALL: each row reads the row at 0.92 of its height, which stretches the picture
// downwards.
void build_waterfall(int table) {
    for (int y = 0; y < VORN_GFX_H; ++y)
        for (int x = 0; x < VORN_GFX_W; ++x)
            store(table, x, y, x, y - y / 200.0 * 16);
}

}  // namespace

// Builds tables 0 to 10 in order (the order fixes PEARLGLASS's random draws).
void _vorn_gfx_build_remap_tables() {
    build_polar(0, SPIRAL_LEFT);
    build_polar(1, SPIRAL_RIGHT);
    build_sincos(2);
    build_pearlglass(3);
    build_polar(4, TRISTAR);
    build_polar(5, SPIKES);
    build_waterfall(6);
    build_polar(7, WAVYZOOM);
    build_polar(8, RIPPLE);
    build_polar(9, WARP);
    build_polar(10, SUCKER);
    _vorn_gfx_index_remap_tables();
}

// Turns each entry (column, row) into the offset row * 320 + column, in the order of the
// destination pixels, so that a frame reads one small sequential table per modifier.
void _vorn_gfx_index_remap_tables() {
    for (int t = 0; t < VORN_REMAP_TABLES; ++t)
        for (int y = 0; y < VORN_GFX_H; ++y)
            for (int x = 0; x < VORN_GFX_W; ++x) {
                const gfx_remap_entry &e = gfx_remap_tables[t][x][y];
                unsigned sx = static_cast<unsigned>(e.sx) % VORN_GFX_W;
                unsigned sy = static_cast<unsigned>(e.sy) % VORN_GFX_H;
                gfx_remap_offsets[t][y * VORN_GFX_W + x] = static_cast<uint16_t>(sy * VORN_GFX_W + sx);
            }
}
