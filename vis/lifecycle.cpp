// Starting and stopping the visualisation: remap tables, the 320x200 mode (or the GUI's
// screen), the frame buffer, a first palette, the 8 Hz title scroll timer and the first
// waveform and modifier; and the way back to the text screen.
#include <cstdio>

#include "core/options.h"
#include "core/state.h"
#include "platform/sound/bgman.h"
#include "platform/dos/dosrt.h"
#include "vis/title_timer.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"
#include "platform/console/textsafe.h"

// Starts the visualisation. Gives -1 when it runs and 0 when the graphics mode or the
// frame buffer could not be had (the caller then keeps graphics off). With the GUI the
// picture goes into the GUI's Visualisation window, so the screen is left as it is.
int vorn_gfx_init()
{
    _vorn_gfx_build_remap_tables();

    if (!use_gui) {
        if (bgman::set_gfx_mode(GFX_AUTODETECT, VORN_GFX_W, VORN_GFX_H, 0, 0) != 0) {
            if (vorn_developer)
                std::printf("\nvorn_gfx_init():");
            std::printf("\nUnable to set gfx mode: %s\n\n", textsafe::printable(allegro_error).c_str());
            return 0;
        }
    }

    const char *name = gfx_driver ? (gfx_driver->name ? gfx_driver->name : gfx_driver->ascii_name)
                                  : nullptr;
    std::snprintf(gfx_driver_name, sizeof gfx_driver_name, "%s", name ? name : "");

    vorn_gfx_buffer = create_bitmap_ex(8, VORN_GFX_W, VORN_GFX_H);
    if (!vorn_gfx_buffer) {
        if (vorn_developer) {
            std::printf("\nvorn_gfx_init():");
            std::printf("  vorn_gfx_buffer == NULL\n\n");
        }
        return 0;
    }
    clear_to_color(vorn_gfx_buffer, 0);

    vorn_gfx_new_palette();

    // the timer runs on Allegro's timer thread: its code and data stay put (no-op here)
    dosrt::lock_function(vorn_gfx_title_timer, vorn_gfx_title_timer_end);
    dosrt::lock_data(title_scroll_text, sizeof title_scroll_text);
    dosrt::lock_data(&title_scroll_pos, sizeof title_scroll_pos);
    dosrt::lock_data(&title_row, sizeof title_row);
    dosrt::lock_data(&title_passes_left, sizeof title_passes_left);
    // the library's timer starts with its first callback; in tests on memory bitmaps (no
    // system driver of their own) the title stands still rather than a timer starting
    if (system_driver && system_driver->id != SYSTEM_NONE)
        install_int_ex(vorn_gfx_title_timer, VORN_TITLE_TIMER_PERIOD);

    title_row.store(vorn_gfx_rand() % 190);
    gfx_waveform = _vorn_gfx_draw_enabled(gfx_waveform_enabled, VORN_WAVEFORMS);
    gfx_modifier = _vorn_gfx_draw_enabled(gfx_modifier_enabled, VORN_MODIFIERS);
    return -1;
}

// Stops the visualisation: the title timer, the graphics mode (the GUI's too, which only
// happens at shutdown) and the frame buffer. Tables, work picture and palette stay.
void vorn_gfx_exit()
{
    if (timer_driver)
        remove_int(vorn_gfx_title_timer);
    bgman::set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    if (vorn_gfx_buffer) {
        destroy_bitmap(vorn_gfx_buffer);
        vorn_gfx_buffer = nullptr;
    }
}
