// The beat inside the meter pass: only with graphics on and not paused, against the previous
// pass's level; a beat picks an enabled waveform and modifier and builds a new palette. The
// frame render runs without a frame buffer (it returns at once), so no screen is needed.
#include "tests/unit/allegro_once.h"
#include "core/engine.h"
#include "core/meter.h"
#include "core/options.h"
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
        saved_engine_ = audio_engine_current;
        std::memcpy(saved_waveforms_, gfx_waveform_enabled, sizeof saved_waveforms_);
        std::memcpy(saved_modifiers_, gfx_modifier_enabled, sizeof saved_modifiers_);
        saved_ = {graphical_output, vorn_paused, sync_to_beats, current_threshold, change_zoom_method,
                  gfx_waveform, gfx_modifier, graphical_text_mode, text_scope_smooth};
        saved_buffer_ = vorn_gfx_buffer;
        vorn_gfx_buffer = nullptr;
        std::memcpy(saved_palette_, vorn_palette, sizeof saved_palette_);

        engine_ = audio_engine{};
        audio_engine_current = &engine_;
        graphical_output = -1;
        graphical_text_mode = 0;
        vorn_paused = 0;
        sync_to_beats = -1;
        current_threshold = 10;  // every level above 8 is a beat
        change_zoom_method = -1;
        text_scope_smooth = -1;  // ignored with graphics on
        only_waveform(4);
        only_modifier(7);
        vorn_meter_state = {0, 0, 0};
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        std::memcpy(gfx_waveform_enabled, saved_waveforms_, sizeof saved_waveforms_);
        std::memcpy(gfx_modifier_enabled, saved_modifiers_, sizeof saved_modifiers_);
        graphical_output = saved_[0];
        vorn_paused = saved_[1];
        sync_to_beats = saved_[2];
        current_threshold = saved_[3];
        change_zoom_method = saved_[4];
        gfx_waveform = saved_[5];
        gfx_modifier = saved_[6];
        graphical_text_mode = saved_[7];
        text_scope_smooth = saved_[8];
        vorn_gfx_buffer = saved_buffer_;
        std::memcpy(vorn_palette, saved_palette_, sizeof saved_palette_);
        vorn_meter_state = {0, 0, 0};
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
    int saved_waveforms_[11]{}, saved_modifiers_[26]{};
    std::vector<int> saved_;
    PALETTE saved_palette_;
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
