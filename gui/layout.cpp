// The player's windows: the main window that fills the screen and, over it, the
// Visualisation, Information, Controls and Playlist windows.
#include "gui/gui_state.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/state.h"

#include <cstdio>

namespace {

// One caption and value pair of the Information window: positions in client pixels, the
// value's handle and the text it shows until the first track starts.
struct info_row {
    const char *caption;
    int cx, cy, cw;
    int *handle;
    int vx, vy, vw;
    const char *placeholder;
};

// One button of the Controls window, left to right; `handle` keeps its index where needed.
struct control_button {
    const char *text;
    int x;
    int kind;
    int (*action)();
    int *handle;
};

// Height of the Information and Controls windows' labels, in pixels.
constexpr int LABEL_H = 11;

}  // namespace

// Builds every window in its order (the Playlist window, added last, starts on top) and
// keeps the handles that the track loop, the start-up and the actions use.
void vorn_gui_build() {
    char title[GUI_TITLE_SIZE];
    std::snprintf(title, sizeof title, "VORN v%1.2f %s", vorn_version, vorn_version_suffix);
    vorn_gui_add_window(0, 0, gui_width - 8, gui_height - 20, title, 0);

    gui_vis_window = vorn_gui_add_window(0, 140, 320, 200, "Visualisation", -1);
    gui_info_window = vorn_gui_add_window(20, 32, 600, 80, "Information", -1);
    gui_controls_window = vorn_gui_add_window(20, 420, 480, 24, "Controls", -1);
    gui_playlist_window = vorn_gui_add_window(320, 140, 300, 200, "Playlist", -1);

    const info_row info[] = {
        {"Filename:", 2, 2, 76, &gui_filename_label, 78, 2, 520, "Big Long Filename Here.mp3"},
        {"Artist  :", 2, 15, 76, &gui_artist_label, 78, 15, 320, "012345678901234567890123456789"},
        {"Title   :", 2, 28, 76, &gui_title_label, 78, 28, 320, "012345678901234567890123456789"},
        {"Comment :", 2, 41, 76, &gui_comment_label, 78, 41, 320, "012345678901234567890123456789"},
        {"Year    :", 2, 54, 76, &gui_year_label, 78, 54, 50, "9999"},
        {"Genre   :", 400, 15, 76, &gui_genre_label, 476, 15, 122, "9999"},
        {"Rate    :", 140, 54, 76, &gui_rate_label, 218, 54, 180, "128kbps / 44.1kHz"},
        {"Type    :", 2, 67, 76, &gui_type_label, 78, 67, 320, "Version 1 Layer 3 (stereo)"},
    };
    for (const info_row &r : info) {
        vorn_gui_add_label(gui_info_window, r.cx, r.cy, r.cw, LABEL_H, r.caption, 0);
        *r.handle = vorn_gui_add_label(gui_info_window, r.vx, r.vy, r.vw, LABEL_H, r.placeholder, -1);
    }

    gui_track_label = vorn_gui_add_label(gui_controls_window, 322, 2, 100, LABEL_H, "Track 0", 0);
    gui_time_label = vorn_gui_add_label(gui_controls_window, 424, 2, 50, LABEL_H, "00:00", 0);

    const control_button buttons[] = {
        {"|<", 2, GUI_PUSH, util_previous_track, nullptr},
        {"<<", 34, GUI_AUTO_REPEAT, util_rewind, nullptr},
        {"||", 66, GUI_TOGGLE, util_pause, &gui_pause_button},
        {">>", 98, GUI_AUTO_REPEAT, util_fast_forward, nullptr},
        {">|", 130, GUI_PUSH, util_next_track, nullptr},
        {"S", 162, GUI_TOGGLE, util_surround_toggle, &gui_surround_button},
        {"R", 194, GUI_TOGGLE, util_random_toggle, &gui_random_button},
        {"x", 226, GUI_PUSH, util_quit, nullptr},
    };
    for (const control_button &b : buttons) {
        int index = vorn_gui_add_button(gui_controls_window, b.x, 2, 32, 16, b.text, b.kind, b.action);
        if (b.handle) *b.handle = index;
    }
    gui_windows[gui_controls_window].buttons[gui_random_button].state = vorn_random_play;
    gui_windows[gui_controls_window].buttons[gui_surround_button].state =
        audio_engine_current ? audio_engine_current->surround : 0;
    gui_windows[gui_controls_window].buttons[gui_pause_button].state = 0;

    gui_playlist_listbox = vorn_gui_add_listbox(gui_playlist_window, 10, 10, 280, 180);
}
