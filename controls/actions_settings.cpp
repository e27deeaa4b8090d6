// Actions on the player's settings and sound: the toggles, volume, pause, seeking, the
// graphics switch, the title scroll and the screenshot.
#include "controls/controls.h"

#include "cd/cd.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "core/statusline.h"
#include "core/timetext.h"
#include "gui/gui.h"
#include "platform/console/textsafe.h"
#include "scripts/scripts.h"
#include "vis/vis.h"

#include <allegro.h>
#include <cstdio>

namespace {

// The volume moved by `step` (vol_up_down_speed, any int, so computed in 64 bits), kept
// inside 0..255.
int stepped_volume(long long step) {
    const long long v = static_cast<long long>(vorn_volume) + step;
    return static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Sends the player volume to the CD drive in CD mode, else to the mixer.
void apply_volume() {
    if (cd_mode)
        mscdex_set_volume(vorn_volume, vorn_volume);
    else
        set_volume(vorn_volume, -1);
}

// Re-bases the play position when the play order changes: from random to file order the
// position becomes the current entry's file index, the other way the played count. Before
// any entry was taken (position -1) there is no current entry, and nothing moves.
void rebase_position() {
    if (vorn_playlist_entry < 0 || vorn_playlist_entry >= vorn_playlist_size || !vorn_playlist_order)
        return;
    if (vorn_random_play) {
        vorn_playlist_entry = vorn_playlist_order[vorn_playlist_entry];
        vorn_track_number = vorn_playlist_entry + 1;
    } else {
        vorn_playlist_entry = vorn_playlist_num_played;
        vorn_track_number = vorn_playlist_num_played;
    }
}

// After a seek: the LCD's state (2 rewind, 3 fast forward), the time texts rewritten at once
// and the LCD redrawn. Result 0.
int seek_done(int state) {
    vorn_state = state;
    vorn_update_time(1);
    lcd_refresh = -1;
    return 0;
}

}  // namespace

// Saves the screen (does nothing while no graphics mode is set).
int util_screenshot() {
    vorn_gfx_screenshot();
    return 0;
}

// Switches between file order and random order.
int util_random_toggle() {
    lcd_refresh = -1;
    if (!cd_mode) rebase_position();
    vorn_random_play = vorn_random_play ? 0 : 1;
    vorn_gui_fill_playlist();
    return 0;
}

// Starts one more pass of the scrolling title, when none is under way.
int util_scroll_track_title() {
    if (graphical_output && title_passes_left <= 0) {
        title_scroll_pos = 0;
        show_track_title = -1;
        title_passes_left = 1;
    }
    return 0;
}

// Switches the current engine's surround on or off.
int util_surround_toggle() {
    if (cd_mode) return 0;
    audio_engine_current->surround = audio_engine_current->surround ? 0 : 1;
    lcd_refresh = -1;
    return 0;
}

// Raises the volume by vol_up_down_speed, up to 255 (not while paused).
int util_volume_up() {
    if (vorn_paused) return 0;
    vorn_volume = stepped_volume(vol_up_down_speed);
    apply_volume();
    std::snprintf(vorn_status, sizeof vorn_status, "VOL + \n");
    vorn_state = 4;
    lcd_refresh = -1;
    return 0;
}

// Lowers the volume by vol_up_down_speed, down to 0 (not while paused).
int util_volume_down() {
    if (vorn_paused) return 0;
    vorn_volume = stepped_volume(-static_cast<long long>(vol_up_down_speed));
    apply_volume();
    std::snprintf(vorn_status, sizeof vorn_status, "VOL - \n");
    vorn_state = 5;
    lcd_refresh = -1;
    return 0;
}

// Pauses or resumes: silence (and a fade to black of the full-screen picture), or the
// picture and the volume back.
int util_pause() {
    lcd_refresh = -1;
    vorn_paused = vorn_paused ? 0 : 1;
    bool fade = graphical_output && !use_gui;
    if (vorn_paused) {
        if (cd_mode) {
            mscdex_pause();
        } else {
            set_volume(0, -1);
            if (fade) fade_out(4);
        }
    } else {
        if (cd_mode) {
            mscdex_resume();
        } else {
            if (fade) fade_from(black_palette, vorn_palette, 4);
            set_volume(vorn_volume, -1);
        }
    }
    return 0;
}

// Jumps back ffwd_rew_speed seconds.
int util_rewind() {
    if (cd_mode) return 0;
    audio_engine_current->rewind(ffwd_rew_speed);
    std::snprintf(vorn_status, sizeof vorn_status, "%c%cREW \n", lcd_rew_symbol, lcd_rew_symbol);
    return seek_done(2);
}

// Jumps forward ffwd_rew_speed seconds.
int util_fast_forward() {
    if (cd_mode) return 0;
    audio_engine_current->fast_forward(ffwd_rew_speed);
    std::snprintf(vorn_status, sizeof vorn_status, "FFWD%c%c\n", lcd_play_symbol, lcd_play_symbol);
    return seek_done(3);
}

// Flips continuous play.
int util_continuous_toggle() {
    continuous_play = continuous_play ? 0 : 1;
    return 0;
}

// Flips beat sync.
int util_sync_toggle() {
    sync_to_beats = sync_to_beats ? 0 : 1;
    return 0;
}

// Flips between elapsed and remaining time.
int util_time_remain_toggle() {
    show_time_remaining = show_time_remaining ? 0 : 1;
    return 0;
}

// Switches the visualisation off (back to the text screen, showing the track again) or on.
int util_graphics_toggle() {
    if (use_gui || cd_mode) return 0;
    if (graphical_output) {
        graphical_output = 0;
        vorn_gfx_exit();
        // The text screen still shows the status line of before the graphics, open on its row.
        vorn_status_line_end();
        std::printf("%s\n", textsafe::printable(vorn_filename).c_str());
        if (show_file_info) std::printf("%s\n", textsafe::printable(file_info_text).c_str());
    } else {
        graphical_output = vorn_gfx_init();
    }
    return 0;
}
