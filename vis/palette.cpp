// The visualisation's palettes: graphical text mode, black and white, and four random
// gradients, with the GUI's entries 252..254 left alone.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include "core/options.h"

#include <cmath>

namespace {

// The status page's seven colours, entries 1 to 7 of the graphical-text-mode palette.
const RGB status_colours[7] = {
    {63, 63, 0, 0},  {32, 32, 32, 0}, {16, 16, 16, 0}, {63, 0, 0, 0},
    {63, 32, 16, 0}, {0, 63, 0, 0},   {63, 63, 63, 0}};

// One 6-bit component from a running value: truncated toward zero and kept within the
// palette's 0..63 (a NaN reads 0), so no value can overflow an entry's byte.
unsigned char component(long double v) {
    if (!(v > 0.0L)) return 0;
    if (v >= 63.0L) return 63;
    return static_cast<unsigned char>(v);
}

// Fills entries first..last with a straight run from (r0, g0, b0), each step adding
// (r_step, g_step, b_step) to running values kept in extended precision. Entries outside
// the palette are skipped (the running values still advance).
void fill_run(int first, int last, long double r, long double g, long double b,
              long double r_step, long double g_step, long double b_step) {
    for (int i = first; i <= last; ++i) {
        if (i >= 0 && i < PAL_SIZE) {
            vorn_palette[i].r = component(r);
            vorn_palette[i].g = component(g);
            vorn_palette[i].b = component(b);
        }
        r += r_step;
        g += g_step;
        b += b_step;
    }
}

// One gradient of the random palette: from the colour now in entry `first` (or, for the
// first gradient, the given start) to targets drawn modulo `target_mod`, `divisor` steps.
void random_gradient(int first, int last, int divisor, int target_mod) {
    int r0 = vorn_palette[first].r, g0 = vorn_palette[first].g, b0 = vorn_palette[first].b;
    int r1 = vorn_gfx_rand() % target_mod;
    int g1 = vorn_gfx_rand() % target_mod;
    int b1 = vorn_gfx_rand() % target_mod;
    fill_run(first, last, r0, g0, b0,
             static_cast<long double>(r1 - r0) / divisor,
             static_cast<long double>(g1 - g0) / divisor,
             static_cast<long double>(b1 - b0) / divisor);
}

}  // namespace

// Sets all 256 entries of vorn_palette on the screen. The range form without a retrace
// wait is used because set_palette waits for one (about 28 ms) and this runs during play.
void _vorn_gfx_set_screen_palette() {
    set_palette_range(vorn_palette, 0, PAL_SIZE - 1, 0);
}

// Builds vorn_palette anew from graphical_text_mode, black_and_white, use_gui and
// posterize_graphics, and sets it on the screen. A gradient build takes 15 random draws,
// the other builds none.
void vorn_gfx_new_palette() {
    vorn_palette[0].r = vorn_palette[0].g = vorn_palette[0].b = 0;

    if (graphical_text_mode) {
        for (int i = 0; i < 7; ++i) {
            vorn_palette[1 + i].r = status_colours[i].r;
            vorn_palette[1 + i].g = status_colours[i].g;
            vorn_palette[1 + i].b = status_colours[i].b;
        }
        _vorn_gfx_set_screen_palette();
        return;
    }

    if (black_and_white) {
        for (int i = 0; i <= VORN_GFX_TOP_COLOUR; ++i) {
            unsigned char v = (i & 1) ? 63 : 0;
            vorn_palette[i].r = vorn_palette[i].g = vorn_palette[i].b = v;
        }
    } else {
        // The first gradient starts at a dark colour; its start draws come first.
        int r0 = vorn_gfx_rand() % 16;
        int g0 = vorn_gfx_rand() % 16;
        int b0 = vorn_gfx_rand() % 16;
        vorn_palette[1].r = static_cast<unsigned char>(r0);
        vorn_palette[1].g = static_cast<unsigned char>(g0);
        vorn_palette[1].b = static_cast<unsigned char>(b0);
        random_gradient(1, 64, 63, 64);
        random_gradient(64, 128, 64, 64);
        random_gradient(128, 192, 64, 16);
        random_gradient(192, 251, 59, 64);
    }

    if (!use_gui) vorn_palette[255].r = vorn_palette[255].g = vorn_palette[255].b = 63;

    if (posterize_graphics) {
        for (int i = 1; i <= VORN_GFX_TOP_COLOUR; ++i) {
            vorn_palette[i].r &= 0xF0;
            vorn_palette[i].g &= 0xF0;
            vorn_palette[i].b &= 0xF0;
        }
    }

    _vorn_gfx_set_screen_palette();
}

// Fills entries first..last with a straight gradient from (r0, g0, b0) to (r1, g1, b1)
// without setting the screen palette. Nothing happens when last is below first; a single
// entry takes the start colour. Components are kept within 0..63 and entries outside the
// palette are skipped.
void vorn_gfx_palette_gradient(int first, int last, float r0, float g0, float b0,
                               float r1, float g1, float b1) {
    if (last < first) return;
    long double span = (last > first) ? static_cast<long double>(last) - first : 1.0L;
    fill_run(first, last, r0, g0, b0,
             (static_cast<long double>(r1) - r0) / span,
             (static_cast<long double>(g1) - g0) / span,
             (static_cast<long double>(b1) - b0) / span);
}
