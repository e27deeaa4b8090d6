// The CD playing mode's loop: each track's start, the passes (controls, clock, keypad
// selection, status line or LCD, the drive check) and its end, with the one-second clock.
#include "cd/cd.h"
#include "cd/cd_mode.h"

#include "controls/controls.h"
#include "core/timetext.h"
#include "core/trackloop.h"
#include "core/options.h"
#include "core/sleep.h"
#include "core/state.h"
#include "core/statusline.h"
#include "platform/dos/dosrt.h"
#include "platform/system/speaker.h"
#include "platform/system/timer.h"
#include "platform/system/wake.h"
#include "scripts/scripts.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The console line: time, track name, and the typed digits in brackets (or blanks).
void print_status_line() {
    char line[320];
    if (track_sel_pos > 0)
        std::snprintf(line, sizeof line, "%s : %s %c%s%c", vorn_time, vorn_filename, '[', vorn_selection_buffer, ']');
    else
        std::snprintf(line, sizeof line, "%s : %s %c%s%c", vorn_time, vorn_filename, ' ', "      ", ' ');
    vorn_status_line(line);
}

}  // namespace

// The start of the track at cd_position: its names and scroll text, the typed digits and the
// time cleared, the beep, the developer line, the clock at 0 and the drive sent PLAY AUDIO.
void vorn_cd_track_start() {
    const int t = vorn_cd_current_track();
    std::snprintf(current_filename, sizeof current_filename, "CD TRACK %d", t);
    std::snprintf(vorn_filename, sizeof vorn_filename, "CD TRACK %d", t);
    std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%*c%s\n", lcd_display_width, ' ', vorn_filename);
    lcd_scroll_pos = 0;
    vorn_keypad_clear_digits();
    std::snprintf(vorn_time, sizeof vorn_time, " 0:00");
    vorn_status_line_forget();
    if (beep_at_track_start) {
        speaker::sound(300);
        timer::need();
        rest(1000);
        speaker::sound(0);
    }
    if (vorn_developer) std::printf("About to play track %d\n", t);
    // The clock starts again, also the value held while paused: a track that starts paused
    // shows 0:00, not the time the previous one had.
    cd_seconds = 0;
    cd_remembered_seconds = 0;
    cd_track_heard = 0;
    cd_track_unplayable = 0;
    mscdex_play_track(t);
    lcd_refresh = 1;
}

// Acts on typed digits: a number that names an entry sets the position one before it, so
// that the advance at the track end lands on it; any other number is dropped with the digits.
bool vorn_cd_keypad_selection() {
    const int g = vorn_keypad_take();
    if (g >= 1 && g <= cd_audio_track_count) {
        if (!vorn_random_play) {
            // The g-th audio track of the disc: the advance lands on entry g - 1.
            cd_position = g - 2;
            return true;
        }
        // The entry of the play order that holds CD track g; none: the number is dropped.
        for (int n = 0; n < cd_audio_track_count; ++n) {
            const int track = cd_audio_tracks[cd_play_order[n]];
            if (track == g) {
                cd_position = n - 1;
                return true;
            }
            if (vorn_developer) std::printf("n = %d (%d)\n", n, track);
        }
    }
    vorn_keypad_clear_digits();
    return false;
}

// One pass of the CD loop (see cd_mode.h): the sleep fade, the controls, the clock held while
// paused, the keypad selection, the track number and time, the status line or the LCD, the
// drive check and the yield.
bool vorn_cd_pass() {
    vorn_sleep_poll();
    if (!vorn_paused) cd_remembered_seconds = cd_seconds;
    if (lcd_enabled) vorn_set_play_status();
    if (vorn_poll_input(0)) return true;
    if (track_end_flag) return true;
    // The clock holds while paused.
    if (vorn_paused && cd_seconds != cd_remembered_seconds) cd_seconds = cd_remembered_seconds;
    if (timeout_flag || track_sel_pos > 6) {
        if (vorn_cd_keypad_selection()) return true;
    }
    vorn_track_number = vorn_cd_current_track();
    vorn_update_time(0);
    if (lcd_enabled)
        vorn_lcd_update();
    else
        print_status_line();
    // The door is open or the drive no longer plays: the track is over. One that ends before
    // the drive was ever seen playing it could not be played.
    if (!vorn_paused) {
        if (mscdex_current_track() == 0) {
            if (!cd_track_heard) cd_track_unplayable = 1;
            return true;
        }
        cd_track_heard = 1;
    }
    // The yield waits for the next event (and sees a signal's request); without it the pass
    // looks at the request itself.
    if (yield_cpu)
        dosrt::yield();
    else
        wake::check_signal();
    return track_end_flag || quit_flag;
}

// Stops the drive and advances the position; past the last entry play starts again with
// continuous play, else the mode ends. A whole round of tracks that could not be played ends
// the mode too.
bool vorn_cd_track_end() {
    track_end_flag = 0;
    mscdex_stop();
    if (cd_track_unplayable) {
        vorn_status_line_end();
        std::printf("Error: CD TRACK %d could not be played.\n", vorn_cd_current_track());
        std::fflush(stdout);
        if (++cd_unplayable_run >= cd_audio_track_count) {
            quit_flag = 1;
            return true;
        }
    } else if (cd_track_heard) {
        cd_unplayable_run = 0;
    }
    ++cd_position;
    if (cd_position >= cd_audio_track_count) {
        if (continuous_play)
            cd_position = 0;
        else
            quit_flag = 1;
    }
    return quit_flag != 0;
}

// The CD mode: set-up, the one-second clock, then track after track until quit_flag; at the
// end the clock goes and the drive is set to full volume (it was stopped at the track end).
void vorn_cd_play() {
    cd_mode = 1;
    _vorn_cd_init();
    dosrt::lock_function(vorn_cd_tick, vorn_cd_tick_end);
    dosrt::lock_data(&cd_seconds, sizeof cd_seconds);
    dosrt::lock_data(&vorn_paused, sizeof vorn_paused);
    install_int_ex(vorn_cd_tick, SECS_TO_TIMER(1));
    cd_remembered_seconds = 0;
    do {
        vorn_cd_track_start();
        while (!vorn_cd_pass()) {
        }
    } while (!vorn_cd_track_end());
    remove_int(vorn_cd_tick);
    mscdex_set_volume(255, 255);
}
