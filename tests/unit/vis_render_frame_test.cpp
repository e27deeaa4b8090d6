// One frame: the angle's single wrap, the work picture made once, one decode step per
// waveform point, the order filter - modifier - waveform - copy - overlays, the copy to
// the screen without the GUI, and graphical text mode standing in for all of it.
#include "tests/unit/vis_render_support.h"

#include "core/options.h"
#include "core/state.h"
#include "vis/vis_internal.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using vis_render_support::bitmap_ptr;
using vis_render_support::counting_engine;
using vis_render_support::make_bitmap;
using vis_render_support::px;

enum { ZOOMIN = 0, SCROLLUPDOWN = 3, SINZOOM = 7 };
enum { DOTS = 0 };

// A frame buffer, quiet flags (no overlays, no GUI, no pacing, no screen); the settings and
// the visualisation's state start from their program-start values and go back to them.
class VisFrame : public ::testing::Test {
protected:
    void SetUp() override {
        vis_render_support::need_allegro();
        vorn_options_reset();
        vorn_gfx_reset();
        saved_buffer_ = vorn_gfx_buffer;
        saved_screen_ = screen;

        show_track_title = show_time_in_gfx_mode = 0;
        vorn_gfx_pacing = 0;
        gfx_waveform = DOTS;
        gfx_modifier = ZOOMIN;
        set_identity_filter();
        frame_ = make_bitmap(320, 200);
        vorn_gfx_buffer = frame_.get();
        screen = nullptr;
    }
    void TearDown() override {
        vorn_gfx_buffer = saved_buffer_;
        screen = saved_screen_;
        vorn_gfx_reset();
        vorn_options_reset();
    }
    static void set_identity_filter() {
        std::memset(gfx_filter_kernel, 0, sizeof gfx_filter_kernel);
        gfx_filter_kernel[1][1] = 1;
        gfx_filter_reciprocal = 1.0f;
    }
    // Drops the work picture, as before the first frame of the run.
    static void forget_work_picture() {
        if (gfx_work_buffer) destroy_bitmap(gfx_work_buffer);
        gfx_work_buffer = nullptr;
    }
    static bool same(BITMAP *a, BITMAP *b) {
        for (int y = 0; y < 200; ++y)
            if (std::memcmp(a->line[y], b->line[y], 320) != 0) return false;
        return true;
    }

    bitmap_ptr frame_;

private:
    BITMAP *saved_buffer_ = nullptr, *saved_screen_ = nullptr;
};

// The wrap takes 360 off once, only above 360, at the start of the frame.
TEST_F(VisFrame, AngleWrapsOnce) {
    counting_engine engine;
    struct Case {
        float before, after;
    } cases[] = {{0, 0}, {360, 360}, {360.5f, 0.5f}, {365, 5}, {1000, 640}};
    for (const Case &c : cases) {
        gfx_angle = c.before;
        vorn_gfx_render();
        EXPECT_EQ(gfx_angle, c.after) << "from " << c.before;
    }
    // SINZOOM adds its 400 after the wrap: 1000 -> 640 -> 1040.
    gfx_modifier = SINZOOM;
    gfx_angle = 1000;
    vorn_gfx_render();
    EXPECT_EQ(gfx_angle, 1040.0f);
}

// A frame makes one decode step per waveform point; the work picture is made (cleared) on
// the first frame and kept from then on.
TEST_F(VisFrame, DecodeStepsAndTheWorkPicture) {
    forget_work_picture();
    counting_engine engine;
    vorn_gfx_render();
    EXPECT_EQ(counting_engine::steps(), 256);
    ASSERT_NE(gfx_work_buffer, nullptr);
    BITMAP *work = gfx_work_buffer;
    vorn_gfx_render();
    EXPECT_EQ(counting_engine::steps(), 512);
    EXPECT_EQ(gfx_work_buffer, work);
}

// In graphical text mode the status page is the frame: no angle wrap, no decode step, no
// work picture made, and the frame buffer holds the page.
TEST_F(VisFrame, GraphicalTextModeDrawsOnlyTheStatusPage) {
    forget_work_picture();
    graphical_text_mode = -1;
    gfx_angle = 1000;
    clear_to_color(frame_.get(), 77);
    counting_engine engine;
    vorn_gfx_render();
    EXPECT_EQ(gfx_angle, 1000.0f);
    EXPECT_EQ(counting_engine::steps(), 0);
    EXPECT_EQ(gfx_work_buffer, nullptr);
    EXPECT_EQ(px(frame_.get(), 319, 199), 0);  // the page clears what was there
}

// The order of a frame: the filter runs on the frame buffer before the modifier reads it,
// the waveform is drawn on the work picture, the work picture is copied back whole, and the
// overlays go on the frame buffer only.
TEST_F(VisFrame, OrderOfTheSteps) {
    counting_engine engine;  // silence: DOTS puts columns 32..287 of row 101 at 251
    gfx_modifier = SCROLLUPDOWN;
    // A divisor of 0 turns every filtered pixel black; the unfiltered border keeps its 100.
    gfx_filter_reciprocal = _vorn_gfx_reciprocal(0);
    clear_to_color(frame_.get(), 100);
    vorn_gfx_render();
    BITMAP *work = gfx_work_buffer;
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(same(frame_.get(), work));
    EXPECT_EQ(px(work, 160, 50), 0);     // filtered before the scroll read it
    EXPECT_EQ(px(work, 0, 50), 100);     // column 0 is never filtered
    EXPECT_EQ(px(work, 32, 101), 251);   // the waveform
    EXPECT_EQ(px(work, 287, 101), 251);

    // With the title on, the overlay shows on the frame buffer but not on the work picture.
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%s", "HHHHHHHHHHHHHHHHHHHH");
    title_scroll_pos = 0;
    title_passes_left = -1;
    title_row = 20;
    show_track_title = -1;
    vorn_gfx_render();
    EXPECT_FALSE(same(frame_.get(), gfx_work_buffer));
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (px(frame_.get(), x, y) != px(gfx_work_buffer, x, y)) {
                ++differing;
                EXPECT_TRUE(y >= 19 && y <= 28) << "(" << x << ", " << y << ")";
            }
    EXPECT_GT(differing, 0);
    title_scroll_text[0] = '\0';
}

// Without the GUI the frame buffer is copied to the screen; with it the screen is left to
// the GUI; without a frame buffer nothing happens at all.
TEST_F(VisFrame, ScreenCopy) {
    counting_engine engine;
    auto fake_screen = make_bitmap(320, 200, 9);
    screen = fake_screen.get();
    putpixel(frame_.get(), 100, 100, 200);
    vorn_gfx_render();
    EXPECT_TRUE(same(fake_screen.get(), frame_.get()));

    clear_to_color(fake_screen.get(), 9);
    use_gui = -1;
    vorn_gfx_render();
    EXPECT_EQ(px(fake_screen.get(), 32, 101), 9);

    vorn_gfx_buffer = nullptr;
    use_gui = 0;
    int steps = counting_engine::steps();
    vorn_gfx_render();
    EXPECT_EQ(counting_engine::steps(), steps);
    EXPECT_EQ(px(fake_screen.get(), 32, 101), 9);
}

// With pacing on, frames end no closer together than 1/70 s; a frame that comes late is
// not made up for by shorter ones after it.
TEST_F(VisFrame, PacingHoldsFramesTo70PerSecond) {
    using clock = std::chrono::steady_clock;
    vorn_gfx_pacing = -1;
    _vorn_gfx_pace_frame();
    auto start = clock::now();
    for (int i = 0; i < 7; ++i) _vorn_gfx_pace_frame();
    EXPECT_GE(clock::now() - start, std::chrono::milliseconds(99));
}

}  // namespace
