// Composing the GUI screen in the back buffer and showing it in one piece.
#include "gui/gui_state.h"

#include <allegro.h>
#include <chrono>

namespace {

// Microseconds of the steady clock.
long long now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The background, every visible window in index order, the top window once more so that it
// lies over the others, the pointer at the mouse position, and the copy to the screen, so
// the screen never shows a half-drawn frame. A pass that comes sooner than the 70-a-second
// schedule allows draws nothing: the windows stay marked and are drawn at the next frame.
void vorn_gui_draw() {
    if (!gui_back_buffer) return;
    if (vorn_gui_pacing && !_vorn_gui_frame_due(now_us())) return;
    clear_to_color(gui_back_buffer, GUI_BACKGROUND);
    for (int i = 0; i < gui_window_count; ++i)
        if (gui_windows[i].visible) vorn_gui_draw_window(i);
    if (gui_top_window >= 0 && gui_top_window < gui_window_count && gui_windows[gui_top_window].visible)
        vorn_gui_draw_window(gui_top_window);
    draw_sprite(gui_back_buffer, gui_pointer, mouse_x, mouse_y);
    if (screen) blit(gui_back_buffer, screen, 0, 0, 0, 0, gui_back_buffer->w, gui_back_buffer->h);
}
