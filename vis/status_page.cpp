// The graphics status page: with graphical text mode on, the visualisation screen shows
// volume, time, the surround/continuous/random flags, the scrolling title, the digits typed
// so far, a 32-cell VU meter and the product's name instead of the moving picture. It is
// drawn from scratch on every frame and keeps no state of its own.
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/state.h"
#include "vis/overlays.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

namespace {

// The page's seven colours, looked up in the current palette (exact with the palette
// of graphical text mode).
struct page_colours {
    int yellow, grey, dark_grey, orange, white, green, red;
};

page_colours colours()
{
    return {makecol(255, 255, 0), makecol(128, 128, 128), makecol(64, 64, 64),
            makecol(255, 128, 64), makecol(255, 255, 255), makecol(0, 255, 0),
            makecol(255, 0, 0)};
}

// One flag of the STATUS line: yellow when on, dark grey when off.
void flag(BITMAP *bmp, const page_colours &c, const char *label, int x, int on)
{
    textout_ex(bmp, font, label, x, 60, on ? c.yellow : c.dark_grey, -1);
}

// The VU meter: 32 cells of half the level each; "I" marks the peak cell, "=" the lit
// cells and "-" the others. Lit cells are green, then yellow from 16, red from 24.
void vu_meter(BITMAP *bmp, const page_colours &c)
{
    textout_ex(bmp, font, "VU-meter:", 0, 110, c.yellow, -1);
    const int level = vorn_vu / 2;
    const int peak = vu_peak / 2;
    for (int i = 0; i < 32; i++) {
        const bool lit = i < level;
        const char *cell = i == peak ? "I" : lit ? "=" : "-";
        int colour = c.grey;
        if (lit)
            colour = i < 16 ? c.green : i < 24 ? c.yellow : c.red;
        textout_ex(bmp, font, cell, 10 * i, 120, colour, -1);
    }
}

}  // namespace

// Draws the whole page into the frame buffer and, without the GUI, shows it.
void vorn_draw_status_page()
{
    BITMAP *bmp = vorn_gfx_buffer;
    if (!bmp)
        return;
    const page_colours c = colours();

    clear_to_color(bmp, 0);

    textout_ex(bmp, font, "Volume:", 0, 30, c.yellow, -1);
    textprintf_ex(bmp, font, text_length(font, "Volume:"), 30, c.grey, -1, "%d", vorn_volume);
    textout_ex(bmp, font, "Time:", 160, 30, c.yellow, -1);
    textprintf_ex(bmp, font, 160 + text_length(font, "Time:"), 30, c.grey, -1, "%s",
                  show_time_remaining ? vorn_time_remaining : vorn_time);

    textout_ex(bmp, font, "================ STATUS ================", 0, 50, c.orange, -1);
    flag(bmp, c, "Surround", 30, audio_engine_current ? audio_engine_current->surround : 0);
    flag(bmp, c, "Continuous", 30 + text_length(font, "Surround   "), continuous_play);
    flag(bmp, c, "Random", 30 + text_length(font, "Surround   Continuous   "), vorn_random_play);

    textout_ex(bmp, font, "============== NOW PLAYING =============", 0, 80, c.orange, -1);
    textout_ex(bmp, font, _vorn_gfx_title_from(title_scroll_pos.load()), 0, 90, c.white, -1);

    if (track_sel_pos > 0) {
        char digits[sizeof vorn_selection_buffer];
        std::snprintf(digits, sizeof digits, "%.*s", static_cast<int>(sizeof digits - 1),
                      vorn_selection_buffer);
        textout_centre_ex(bmp, font, digits, 160, 100, c.white, -1);
    }

    if (scope_enabled)
        vu_meter(bmp, c);

    char version[64];
    std::snprintf(version, sizeof version, "Version %.2f %s", vorn_version, vorn_version_suffix);
    textout_centre_ex(bmp, font, "VORN", 160, 140, c.red, -1);
    textout_centre_ex(bmp, font, "MPEG audio player", 160, 150, c.red, -1);
    textout_centre_ex(bmp, font, version, 160, 160, c.red, -1);

    if (!use_gui && screen)
        blit(bmp, screen, 0, 0, 0, 0, VORN_GFX_W, VORN_GFX_H);
}
