// Shared set-up of the controls' tests: Allegro without a display, the player state and the
// controls at their program-start values (through the reset routines), and the keypad timer
// replaced by a recorder.
#pragma once

#include "tests/unit/allegro_once.h"
#include "controls/controls.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/console/termkeys.h"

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
        vorn_core_reset();
        vorn_controls_reset();
        termkeys::reset();
        keypad_timer = {record_install, record_remove};
        keypad_timer_calls().clear();
        cd_mode = 0;
        vorn_volume = 128;
        vorn_track_number = 1;
    }
    void TearDown() override {
        vorn_controls_reset();
        vorn_core_reset();
        termkeys::reset();
    }
    // Binds key `code` to action row `action`.
    static void bind(int action, int code) { keys_assign(action, code); }
};
