// One frame of the full-screen visualisation: filter, modifier, waveform, overlays, and
// the copy to the screen.
#include "vis/vis_state.h"
#include "vis/vis_internal.h"

#include "core/options.h"

// Draws one frame. In graphical text mode the status page stands in for the whole frame.
// Without the frame buffer nothing is drawn; without the work picture (which could not be
// made) the frame is left out and the work picture is tried again on the next frame.
void vorn_gfx_render() {
    const vorn_gfx_scope scope = _vorn_gfx_take_scope();

    if (graphical_text_mode) {
        vorn_draw_status_page();
        _vorn_gfx_pace_frame();
        return;
    }
    if (!vorn_gfx_buffer) return;

    // A single subtraction, not a remainder: the angle may stay above 360 for a while.
    if (gfx_angle > 360) gfx_angle = static_cast<float>(static_cast<double>(gfx_angle) - 360);

    if (!gfx_work_buffer) {
        gfx_work_buffer = create_bitmap_ex(8, VORN_GFX_W, VORN_GFX_H);
        if (!gfx_work_buffer) return;
        clear_bitmap(gfx_work_buffer);
    }

    _vorn_gfx_filter(vorn_gfx_buffer);
    _vorn_gfx_apply_modifier(gfx_modifier, vorn_gfx_buffer, gfx_work_buffer);
    _vorn_gfx_draw_waveform(scope);
    blit(gfx_work_buffer, vorn_gfx_buffer, 0, 0, 0, 0, VORN_GFX_W, VORN_GFX_H);
    _vorn_gfx_draw_title();
    _vorn_gfx_draw_time();

    if (!use_gui && screen) blit(vorn_gfx_buffer, screen, 0, 0, 0, 0, VORN_GFX_W, VORN_GFX_H);
    _vorn_gfx_pace_frame();
}
