// The text overlays of a frame: the scrolling title and the elapsed or remaining time, each
// white with a one-pixel black outline, drawn on the frame buffer so that they take part in
// the next frame's filter and modifier.
#include "vis/overlays.h"

#include <cstring>

#include "core/options.h"
#include "core/state.h"
#include "core/timetext.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

// A position the timer moved past a shorter text reads as the empty rest of it.
const char *_vorn_gfx_title_from(int pos)
{
    const int length = static_cast<int>(strnlen(title_scroll_text, sizeof title_scroll_text));
    if (pos < 0 || pos > length || length >= static_cast<int>(sizeof title_scroll_text))
        return "";
    return title_scroll_text + pos;
}

// The title: eight black copies about the white one. The row is read once; the position
// is read at each copy, so a timer tick in between shifts the later copies for one frame.
void _vorn_gfx_draw_title()
{
    if (!show_track_title || title_passes_left.load() == 0 || !vorn_gfx_buffer)
        return;

    static const int outline[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {1, -1},
                                      {-1, 1}, {1, 1}, {0, -1}, {0, 1}};
    const int row = title_row.load();
    for (const auto &o : outline)
        textout_ex(vorn_gfx_buffer, font, _vorn_gfx_title_from(title_scroll_pos.load()),
                   o[0], row + o[1], 0, -1);
    textout_ex(vorn_gfx_buffer, font, _vorn_gfx_title_from(title_scroll_pos.load()), 0, row,
               makecol(255, 255, 255), -1);
}

// The time, centred at the bottom: elapsed, or remaining when that is chosen (looked up
// anew for each copy, as the time texts may change between them).
void _vorn_gfx_draw_time()
{
    if (!show_time_in_gfx_mode || !vorn_gfx_buffer)
        return;

    vorn_update_time(0);
    static const int outline[8][2] = {{159, 187}, {159, 188}, {159, 189}, {160, 187},
                                      {160, 189}, {161, 187}, {161, 188}, {161, 189}};
    for (const auto &o : outline)
        textout_centre_ex(vorn_gfx_buffer, font, show_time_remaining ? vorn_time_remaining : vorn_time,
                          o[0], o[1], 0, -1);
    textout_centre_ex(vorn_gfx_buffer, font, show_time_remaining ? vorn_time_remaining : vorn_time,
                      160, 188, makecol(255, 255, 255), -1);
}
