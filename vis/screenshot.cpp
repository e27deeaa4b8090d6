// Screenshots: the whole screen, with its exact palette indexes and `vorn_palette`, saved to
// the first free "shot%03d.bmp" of the current directory. Silent on every failure.
#include "vis/screenshot.h"

#include <climits>
#include <cstdio>

#include "platform/system/dosfs.h"
#include "vis/vis_state.h"

// Tries the numbers in turn until a name is free; the name stays as composed, while the
// existence test sees the file system as DOS would (SHOT000.BMP takes shot000.bmp).
bool _vorn_gfx_screenshot_name(char *out, int size)
{
    if (!out || size < 1)
        return false;
    for (int n = 0; n < INT_MAX; n++) {
        const int len = std::snprintf(out, static_cast<size_t>(size), "shot%03d.bmp", n);
        if (len < 0 || len >= size)
            break;
        if (!dosfs::exists(out))
            return true;
    }
    out[0] = '\0';
    return false;
}

// Saves what the screen shows: the visualisation or status page in full-screen mode, the
// whole GUI screen with the GUI. Nothing happens in text mode (no screen bitmap).
void vorn_gfx_screenshot()
{
    if (!screen)
        return;

    char name[32];
    if (!_vorn_gfx_screenshot_name(name, sizeof name))
        return;

    BITMAP *shot = create_sub_bitmap(screen, 0, 0, screen->w, screen->h);
    if (!shot)
        return;
    save_bitmap(name, shot, vorn_palette);  // an 8-bit BMP; a failed save is not reported
    destroy_bitmap(shot);
}
