// Start and stop of the visualisation without a display: the GUI's screen stands in for
// the graphics mode, the refused mode is reported, the order of the random draws is that
// of the steps, and a choice with nothing enabled never hangs.
#include "tests/unit/allegro_once.h"
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/state.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

namespace {

// Allegro without a display (memory bitmaps only), installed once for the whole binary.
void need_allegro() {
    if (!system_driver) {
        set_uformat(U_ASCII);
        ASSERT_EQ(vorn_test_install_allegro(), 0);
    }
}

// A counting generator: the n-th draw (from 0) gives n, so a value tells which draw it was.
int g_draws = 0;
int counting_rand() { return g_draws++; }

// A scripted generator: the values in turn.
std::vector<int> g_script;
size_t g_at = 0;
int scripted_rand() { return g_script[g_at++ % g_script.size()]; }

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        need_allegro();
        vorn_options_reset();
        vorn_gfx_reset();
        g_draws = 0;
        g_at = 0;
    }
    void TearDown() override {
        if (vorn_gfx_buffer) vorn_gfx_exit();
        vorn_gfx_reset();
        vorn_options_reset();
    }
    // Enables entry `which` of an enable array and disables the others.
    static void enable_only(int *flags, int count, int which) {
        for (int i = 0; i < count; i++) flags[i] = i == which ? -1 : 0;
    }
};

// The draw-again choice: the first enabled entry hit wins, and with none enabled the
// choice is 0 at once, without a draw.
TEST_F(Lifecycle, FirstChoiceDrawsUntilEnabled) {
    vorn_gfx_rand = scripted_rand;
    int flags[11] = {0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0};
    g_script = {0, 12, 22, 19, 5};  // 0, 1, 0, 8: the fourth draw hits an enabled entry
    EXPECT_EQ(_vorn_gfx_draw_enabled(flags, 11), 8);
    EXPECT_EQ(g_at, 4u);

    int none[26] = {};
    g_at = 0;
    EXPECT_EQ(_vorn_gfx_draw_enabled(none, 26), 0);
    EXPECT_EQ(g_at, 0u);

    int all[26];
    for (int &f : all) f = -1;
    g_script = {51};
    g_at = 0;
    EXPECT_EQ(_vorn_gfx_draw_enabled(all, 26), 51 % 26);
    EXPECT_EQ(g_at, 1u);
}

// The step choice of track starts and beats: the next enabled entry from the given one, round
// past the end, and 0 when none is enabled.
TEST(VisChoice, EnabledSearchGoesRoundAndNeverHangs) {
    int some[5] = {0, 0, 1, 0, 0};
    EXPECT_EQ(vorn_gfx_next_enabled(2, some, 5), 2);
    EXPECT_EQ(vorn_gfx_next_enabled(3, some, 5), 2);  // round past the end
    EXPECT_EQ(vorn_gfx_next_enabled(0, some, 5), 2);
    int none[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(vorn_gfx_next_enabled(3, none, 5), 0);
}

// With the GUI owning the screen, the start makes a cleared 320x200 8-bit frame buffer and
// gives -1; then come the title row, the waveform and the modifier, in this order, after
// the draws of the remap tables and the palette. The stop frees the frame buffer.
TEST_F(Lifecycle, StartWithTheGuiAndTheOrderOfDraws) {
    use_gui = -1;
    black_and_white = 0;
    vorn_gfx_rand = counting_rand;

    // how many draws the tables and the palette take, counted on their own
    _vorn_gfx_build_remap_tables();
    vorn_gfx_new_palette();
    const int before = g_draws;
    ASSERT_GT(before, 0);

    // the row is draw `before`; the waveform's draws follow until one hits the only enabled
    // entry (two draws); the modifier's draw is the next one
    enable_only(gfx_waveform_enabled, VORN_WAVEFORMS, (before + 2) % VORN_WAVEFORMS);
    enable_only(gfx_modifier_enabled, VORN_MODIFIERS, (before + 3) % VORN_MODIFIERS);
    g_draws = 0;
    title_row = -1;
    ASSERT_EQ(vorn_gfx_init(), -1);
    EXPECT_EQ(g_draws, before + 4);
    EXPECT_EQ(title_row.load(), before % 190);
    EXPECT_EQ(gfx_waveform, (before + 2) % VORN_WAVEFORMS);
    EXPECT_EQ(gfx_modifier, (before + 3) % VORN_MODIFIERS);

    ASSERT_NE(vorn_gfx_buffer, nullptr);
    EXPECT_EQ(bitmap_color_depth(vorn_gfx_buffer), 8);
    EXPECT_EQ(vorn_gfx_buffer->w, 320);
    EXPECT_EQ(vorn_gfx_buffer->h, 200);
    int lit = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) lit += getpixel(vorn_gfx_buffer, x, y) != 0;
    EXPECT_EQ(lit, 0);

    // a restart (the graphics toggle) starts again from a cleared frame buffer
    clear_to_color(vorn_gfx_buffer, 77);
    vorn_gfx_exit();
    EXPECT_EQ(vorn_gfx_buffer, nullptr);
    ASSERT_EQ(vorn_gfx_init(), -1);
    EXPECT_EQ(getpixel(vorn_gfx_buffer, 160, 100), 0);
}

// A settings file that disables every waveform and modifier: the start does not hang and
// takes entry 0 of each.
TEST_F(Lifecycle, NothingEnabledStartsWithEntryZero) {
    use_gui = -1;
    vorn_gfx_rand = counting_rand;
    for (int &f : gfx_waveform_enabled) f = 0;
    for (int &f : gfx_modifier_enabled) f = 0;
    gfx_waveform = 5;
    gfx_modifier = 9;
    ASSERT_EQ(vorn_gfx_init(), -1);
    EXPECT_EQ(gfx_waveform, 0);
    EXPECT_EQ(gfx_modifier, 0);
}

// Without a display the mode is refused: the message names the library's error, the
// result is 0 and no frame buffer is made.
TEST_F(Lifecycle, RefusedModeIsReported) {
    use_gui = 0;
    vorn_developer = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(vorn_gfx_init(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("\nUnable to set gfx mode: ") + allegro_error + "\n\n");
    EXPECT_EQ(vorn_gfx_buffer, nullptr);

    vorn_developer = -1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(vorn_gfx_init(), 0);
    const std::string dev = ::testing::internal::GetCapturedStdout();
    vorn_developer = 0;
    EXPECT_EQ(dev.rfind("\nvorn_gfx_init():\nUnable to set gfx mode: ", 0), 0u) << dev;
}

}  // namespace
