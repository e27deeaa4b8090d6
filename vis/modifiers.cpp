// The 26 image modifiers: each maps the frame buffer into the work picture. 0 to 14 are
// made at every frame from Allegro's blitters; 15 to 25 read the remap tables.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Degrees to radians with the visualisation's constant 3.142 in place of pi.
double rad(double v) { return v / 180.0 * 3.142; }

// Truncation toward zero of a computed coordinate or size.
int trunc_int(double v) { return static_cast<int>(v); }

// Rotation angles (16.16, 256 to the turn) and the zoom scale of the rotate modifiers.
constexpr fixed turn_left = -262144;   // -4.0
constexpr fixed turn_right = 262144;   // +4.0
constexpr fixed zoom_scale = 72090;    // 1.1 to the nearest 16.16 step

// The lens bands of FISHEYE (rows `band` high, widths 320 - 4s) and SPHERE (the same with
// rows 5 high and 160 for the vertical swing): t runs 180..359 degrees.
void lens(BITMAP *src, BITMAP *dst, int band, double swing) {
    for (float t = 180; t < 360; t += 1) {
        double a = rad(t);
        int s = trunc_int(160 + 160 * std::sin(a));
        int yb = trunc_int(100 + swing * std::cos(a));
        _vorn_gfx_stretch_blit(src, dst, 0, yb, 320, band, 2 * s, yb, 320 - 4 * s, band);
    }
}

// DOUBLEFISHEYE: the lens bands for the left and right halves, each 160 - 2s wide.
void double_fisheye(BITMAP *src, BITMAP *dst) {
    for (float t = 180; t < 360; t += 1) {
        double a = rad(t);
        int yb = trunc_int(100 + 100 * std::cos(a));
        int s = trunc_int(80 + 80 * std::sin(a));
        _vorn_gfx_stretch_blit(src, dst, 0, yb, 160, 2, s, yb, 160 - 2 * s, 2);
        _vorn_gfx_stretch_blit(src, dst, 160, yb, 160, 2, 160 + s, yb, 160 - 2 * s, 2);
    }
}

// SINZOOM: each band of two rows is squeezed from a sine-shifted source span; the angle
// gains 4 per band.
void sin_zoom(BITMAP *src, BITMAP *dst) {
    for (int y = 0; y < 200; y += 2) {
        int s = trunc_int(80 + 80 * std::sin(rad(y + static_cast<double>(gfx_angle))));
        _vorn_gfx_stretch_blit(src, dst, s, y, 319 - 2 * s, 2, 0, y, 320, 2);
        gfx_angle = static_cast<float>(static_cast<double>(gfx_angle) + 4);
    }
}

// INVSINZOOM: each band of two rows is drawn into a sine-shifted destination span; the
// angle gains 1 per band.
void inv_sin_zoom(BITMAP *src, BITMAP *dst) {
    for (int y = 0; y < 200; y += 2) {
        int s = trunc_int(80 + 80 * std::sin(rad(y / 10 + static_cast<double>(gfx_angle))));
        _vorn_gfx_stretch_blit(src, dst, 0, y, 319, 2, s, y, 319 - 2 * s, 2);
        gfx_angle = static_cast<float>(static_cast<double>(gfx_angle) + 1);
    }
}

// True when the first 200 rows of `bmp` lie one after another, 320 bytes apart, so that
// pixel (x, y) is at line[0] + y * 320 + x (as in the memory bitmaps Allegro makes).
bool contiguous(const BITMAP *bmp) {
    for (int y = 1; y < VORN_GFX_H; ++y)
        if (bmp->line[y] != bmp->line[0] + static_cast<std::ptrdiff_t>(y) * VORN_GFX_W) return false;
    return true;
}

// The remap modifiers: every work pixel takes the frame-buffer pixel its table entry
// names, one lookup of a precomputed offset per pixel, row by row.
void remap(const uint16_t *offsets, BITMAP *src, BITMAP *dst) {
    if (src->w < VORN_GFX_W || src->h < VORN_GFX_H || dst->w < VORN_GFX_W ||
        dst->h < VORN_GFX_H)
        return;
    if (contiguous(src)) {
        const unsigned char *in = src->line[0];
        for (int y = 0; y < VORN_GFX_H; ++y) {
            unsigned char *out = dst->line[y];
            const uint16_t *row = offsets + y * VORN_GFX_W;
            for (int x = 0; x < VORN_GFX_W; ++x) out[x] = in[row[x]];
        }
        return;
    }
    for (int y = 0; y < VORN_GFX_H; ++y) {
        unsigned char *out = dst->line[y];
        const uint16_t *row = offsets + y * VORN_GFX_W;
        for (int x = 0; x < VORN_GFX_W; ++x)
            out[x] = src->line[row[x] / VORN_GFX_W][row[x] % VORN_GFX_W];
    }
}

}  // namespace

// Applies modifier `modifier` from `src` (the frame buffer) to `dst` (the work picture).
void _vorn_gfx_apply_modifier(int modifier, BITMAP *src, BITMAP *dst) {
    if (!src || !dst) return;
    switch (modifier) {
    case 0:  // ZOOMIN
        _vorn_gfx_stretch_blit(src, dst, 8, 4, 305, 193, 0, 0, 320, 200);
        break;
    case 1:  // FISHEYE
        clear_bitmap(dst);
        lens(src, dst, 2, 100);
        break;
    case 2:  // ZOOMUP
        _vorn_gfx_stretch_blit(src, dst, 8, 16, 305, 184, 0, 0, 320, 200);
        break;
    case 3:  // SCROLLUPDOWN
        blit(src, dst, 0, 4, 0, 0, 320, 100);
        blit(src, dst, 0, 100, 0, 104, 320, 100);
        break;
    case 4:  // ZOOMDOWN
        _vorn_gfx_stretch_blit(src, dst, 8, 0, 305, 184, 0, 0, 320, 200);
        break;
    case 5:  // SCROLLRIGHTLEFT
        blit(src, dst, 4, 0, 0, 0, 160, 200);
        blit(src, dst, 160, 0, 164, 0, 160, 200);
        break;
    case 6:  // DOUBLEFISHEYE
        clear_bitmap(dst);
        double_fisheye(src, dst);
        break;
    case 7:  // SINZOOM
        sin_zoom(src, dst);
        break;
    case 8:  // INVSINZOOM
        inv_sin_zoom(src, dst);
        break;
    case 9:  // ZOOMOUT
        _vorn_gfx_stretch_blit(src, dst, 0, 0, 320, 200, 8, 4, 305, 193);
        break;
    case 10:  // SPHERE
        clear_bitmap(dst);
        lens(src, dst, 5, 160);
        break;
    case 11:  // ROTATE_LEFT
        clear_bitmap(dst);
        rotate_sprite(dst, src, 0, 0, turn_left);
        break;
    case 12:  // ROTATE_RIGHT
        clear_bitmap(dst);
        rotate_sprite(dst, src, 0, 0, turn_right);
        break;
    case 13:  // ROTATE_LEFT_ZOOM
        clear_bitmap(dst);
        rotate_scaled_sprite(dst, src, 0, 0, turn_left, zoom_scale);
        break;
    case 14:  // ROTATE_RIGHT_ZOOM
        clear_bitmap(dst);
        rotate_scaled_sprite(dst, src, 0, 0, turn_right, zoom_scale);
        break;
    default:
        if (modifier >= VORN_FIRST_REMAP_MODIFIER && modifier < VORN_MODIFIERS)
            remap(gfx_remap_offsets[modifier - VORN_FIRST_REMAP_MODIFIER], src, dst);
        break;
    }
}
