// Shared set-up of the controls' tests: Allegro without a display, the player state the
// controls read put back to a known start, and the keypad timer replaced by a recorder.
#pragma once

#include "tests/unit/allegro_once.h"
#include "controls/controls.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/state.h"
#include "platform/termkeys.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// What the keypad timer was asked to do: +ticks for an install, -1 for a removal.
inline std::vector<long> &keypad_timer_calls() {
    static std::vector<long> calls;
    return calls;
}
inline int record_install(void (*)(), long ticks) {
    keypad_timer_calls().push_back(ticks);
    return 0;
}
inline void record_remove(void (*)()) { keypad_timer_calls().push_back(-1); }

// True when any entry of Allegro's key array is set.
inline bool any_key_down() {
    for (int i = 0; i < KEY_MAX; ++i)
        if (key[i]) return true;
    return false;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_driver) {
            ASSERT_EQ(vorn_test_install_allegro(), 0);
        }
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        for (auto &row : key_map)
            for (int &slot : row) slot = 0;
        for (int *&slot : jstick_actions) slot = &jstick_no_control;
        termkeys::reset();
        keypad_timer = {record_install, record_remove};
        keypad_timer_calls().clear();
        keypadhack_enabled = input_driver_enabled = keyboard_removed = 0;
        cd_mode = graphical_output = use_gui = lcd_enabled = vorn_developer = 0;
        vorn_paused = 0;
        vorn_volume = 128;
        vol_up_down_speed = 1;
        volume_fine = -1;
        keypad_timeout = 2;
        large_skip = 10;
        continuous_play = sync_to_beats = show_time_remaining = vorn_random_play = 0;
        track_sel_pos = 0;
        std::memset(vorn_selection_buffer, 0, sizeof vorn_selection_buffer);
        metaplaylist_select_flag = 0;
        timeout_flag = 0;
        quit_flag = 0;
        track_end_flag = 0;
        selecting_track_flag = 0;
        lcd_refresh = 0;
        vorn_track_number = 1;
    }
    void TearDown() override {
        keypad_timer = {install_int_ex, remove_int};
        vorn_destroy_playlist();
        vorn_destroy_metaplaylist();
        vorn_metaplaylist_entry = 0;
        termkeys::reset();
    }
    // Binds key `code` to action row `action`.
    static void bind(int action, int code) { keys_assign(action, code); }
};
