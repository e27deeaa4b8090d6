// The beat inside the meter pass: only with graphics on and not paused, against the previous
// pass's level; a beat picks an enabled waveform and modifier and builds a new palette. The
// frame render runs without a frame buffer (it returns at once), so no screen is needed.
#include "tests/unit/allegro_once.h"
#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/startup.h"
#include "core/state.h"
#include "vis/vis.h"
#include "vis/vis_state.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class MeterBeatPass : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!system_driver) {
            set_uformat(U_ASCII);
            vorn_test_install_allegro();
        }
    }
    void SetUp() override {
        vorn_core_reset();
        vorn_gfx_reset();
        saved_engine_ = audio_engine_current;
        saved_buffer_ = vorn_gfx_buffer;
        vorn_gfx_buffer = nullptr;

        engine_ = audio_engine{};
        audio_engine_current = &engine_;
        graphical_output = -1;
        sync_to_beats = -1;
        current_threshold = 10;  // every level above 8 is a beat
        only_waveform(4);
        only_modifier(7);
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        vorn_gfx_buffer = saved_buffer_;
        vorn_gfx_reset();
        vorn_core_reset();
    }
    static void only_waveform(int w) {
        for (int &e : gfx_waveform_enabled) e = 0;
        if (w >= 0) gfx_waveform_enabled[w] = -1;
    }
    static void only_modifier(int m) {
        for (int &e : gfx_modifier_enabled) e = 0;
        if (m >= 0) gfx_modifier_enabled[m] = -1;
    }
    // The scope of a loud pass (level 64) or a silent one (level 0).
    void loud() {
        samples_ = {0, 65535};
        engine_.scope_left = engine_.scope_right = samples_.data();
        engine_.scope_length = 2;
    }
    void silent() {
        samples_ = {0x8000, 0x8000};
        engine_.scope_left = engine_.scope_right = samples_.data();
        engine_.scope_length = 2;
    }
    // Marks the palette, so that a new build shows.
    static void mark_palette() {
        for (int i = 1; i < 252; ++i) vorn_palette[i] = {1, 2, 3, 0};
    }
    static bool palette_marked() {
        for (int i = 1; i < 252; ++i)
            if (vorn_palette[i].r != 1 || vorn_palette[i].g != 2 || vorn_palette[i].b != 3) return false;
        return true;
    }

    audio_engine engine_{};
    std::vector<uint16_t> samples_;
    audio_engine *saved_engine_ = nullptr;
    BITMAP *saved_buffer_ = nullptr;
};

TEST_F(MeterBeatPass, BeatPicksEnabledWaveformAndModifierAndANewPalette) {
    gfx_waveform = 0;
    gfx_modifier = 0;
    mark_palette();
    loud();
    EXPECT_EQ(vorn_update_meter(), 64);  // no smoothing with graphics on
    EXPECT_EQ(gfx_waveform, 4);
    EXPECT_EQ(gfx_modifier, 7);
    EXPECT_FALSE(palette_marked());
}

TEST_F(MeterBeatPass, NoBeatWhilePausedOrWithoutGraphics) {
    for (int mode = 0; mode < 2; ++mode) {
        vorn_paused = mode == 0 ? -1 : 0;
        graphical_output = mode == 0 ? -1 : 0;
        gfx_waveform = 0;
        gfx_modifier = 0;
        mark_palette();
        loud();
        vorn_update_meter();
        EXPECT_EQ(gfx_waveform, 0) << mode;
        EXPECT_EQ(gfx_modifier, 0) << mode;
        EXPECT_TRUE(palette_marked()) << mode;
    }
}

TEST_F(MeterBeatPass, ComparesWithThePreviousPass) {
    current_threshold = 4;  // 2.0
    loud();
    vorn_update_meter();  // 64 after 0: a beat
    gfx_waveform = 0;
    gfx_modifier = 0;
    vorn_update_meter();  // 64 after 64: none
    EXPECT_EQ(gfx_waveform, 0);
    silent();
    vorn_update_meter();
    loud();
    vorn_update_meter();  // 64 after 0 again
    EXPECT_EQ(gfx_waveform, 4);
}

TEST_F(MeterBeatPass, WithoutZoomChangeTheModifierOnlyMovesToAnEnabledOne) {
    change_zoom_method = 0;
    only_modifier(-1);
    gfx_modifier_enabled[5] = -1;
    gfx_modifier_enabled[20] = -1;
    gfx_modifier = 3;
    loud();
    vorn_update_meter();
    EXPECT_EQ(gfx_modifier, 5);  // the next enabled one after 3, not a random one
    gfx_modifier = 21;
    silent();
    vorn_update_meter();
    loud();
    vorn_update_meter();
    EXPECT_EQ(gfx_modifier, 5);  // round past the end
}

TEST_F(MeterBeatPass, NothingEnabledDoesNotHang) {
    only_waveform(-1);
    only_modifier(-1);
    gfx_waveform = 9;
    gfx_modifier = 9;
    loud();
    vorn_update_meter();
    EXPECT_EQ(gfx_waveform, 0);
    EXPECT_EQ(gfx_modifier, 0);
}

}  // namespace
