// Every global of the GUI, and the routine that gives them their program-start values (before
// main, from vorn_init, and for tests).
#include "gui/gui_state.h"

#include <allegro.h>
#include <cstdlib>

// Handles (gui/gui.h).
int gui_vis_window, gui_info_window, gui_controls_window, gui_playlist_window;
int gui_filename_label, gui_artist_label, gui_title_label, gui_comment_label;
int gui_year_label, gui_genre_label, gui_rate_label, gui_type_label;
int gui_track_label, gui_time_label, gui_pause_button, gui_playlist_listbox;
int gui_surround_button, gui_random_button;

// Toolkit state (gui/gui_state.h).
gui_window *gui_windows;
int gui_window_count;
int gui_width, gui_height;
BITMAP *gui_back_buffer;
BITMAP *gui_pointer;
int gui_title_height;
int gui_border;
int gui_top_window;
int gui_drag_window;
int gui_grab_x, gui_grab_y;
int gui_press_latch;
int gui_clicked_window, gui_clicked_button;
int vorn_gui_pacing;

// Frees what the toolkit holds and starts again from the program-start values.
void vorn_gui_reset() {
    for (int i = 0; i < gui_window_count; ++i) {
        gui_window &w = gui_windows[i];
        for (int b = 0; b < w.listbox_count; ++b) vorn_gui_listbox_clear(i, b);
        std::free(w.labels);
        std::free(w.buttons);
        std::free(w.listboxes);
        if (w.bitmap) destroy_bitmap(w.bitmap);
    }
    std::free(gui_windows);
    gui_windows = nullptr;
    gui_window_count = 0;
    if (gui_back_buffer) destroy_bitmap(gui_back_buffer);
    if (gui_pointer) destroy_bitmap(gui_pointer);
    gui_back_buffer = gui_pointer = nullptr;
    gui_width = GUI_DEFAULT_WIDTH;
    gui_height = GUI_DEFAULT_HEIGHT;
    gui_title_height = 12;
    gui_border = 4;
    gui_top_window = 0;
    gui_drag_window = -1;
    gui_grab_x = gui_grab_y = 0;
    gui_press_latch = -1;
    gui_clicked_window = gui_clicked_button = 0;
    vorn_gui_pacing = -1;
    _vorn_gui_frame_reset();
    _vorn_gui_forget_shown();

    gui_vis_window = gui_info_window = gui_controls_window = gui_playlist_window = -1;
    gui_filename_label = gui_artist_label = gui_title_label = gui_comment_label = -1;
    gui_year_label = gui_genre_label = gui_rate_label = gui_type_label = -1;
    gui_track_label = gui_time_label = gui_pause_button = gui_playlist_listbox = -1;
    gui_surround_button = gui_random_button = -1;
}

namespace {
// The GUI holds its program-start values before main runs.
[[maybe_unused]] const bool gui_at_start = (vorn_gui_reset(), true);
}  // namespace
