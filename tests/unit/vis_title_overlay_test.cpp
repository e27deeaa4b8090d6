// The text overlays on the frame buffer: the scrolling title and the time, each white with
// a one-pixel black outline, drawn only when their settings ask for them.
#include "tests/unit/allegro_once.h"
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/engine.h"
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

constexpr int BACKGROUND = 50;
constexpr int WHITE = 255;

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        need_allegro();
        PALETTE pal;
        for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 8);
        pal[WHITE].r = pal[WHITE].g = pal[WHITE].b = 63;
        set_palette(pal);
        buffer_ = create_bitmap_ex(8, 320, 200);
        scratch_ = create_bitmap_ex(8, 320, 200);
        ASSERT_NE(buffer_, nullptr);
        clear_to_color(buffer_, BACKGROUND);
        saved_buffer_ = vorn_gfx_buffer;
        vorn_gfx_buffer = buffer_;
        saved_engine_ = audio_engine_current;
        audio_engine_current = nullptr;
        std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s", "", "Artist - Title");
        title_scroll_pos = 80;
        title_row = 40;
        title_passes_left = -1;
        show_track_title = -1;
        show_time_in_gfx_mode = 0;
        show_time_remaining = 0;
    }
    void TearDown() override {
        vorn_gfx_buffer = saved_buffer_;
        audio_engine_current = saved_engine_;
        destroy_bitmap(buffer_);
        destroy_bitmap(scratch_);
        std::memset(title_scroll_text, 0, sizeof title_scroll_text);
        title_scroll_pos = 0;
        title_passes_left = -1;
        show_track_title = 0;
        show_time_in_gfx_mode = 0;
        show_time_remaining = 0;
    }

    // Checks that the buffer shows `text` at (x, y) in white with a black outline: every
    // glyph pixel white, every other pixel next to one (8 neighbours) black, all else the
    // background.
    ::testing::AssertionResult outlined(const char *text, int x, int y) {
        clear_to_color(scratch_, 0);
        textout_ex(scratch_, font, text, x, y, 1, -1);
        for (int yy = 0; yy < 200; yy++)
            for (int xx = 0; xx < 320; xx++) {
                int want = BACKGROUND;
                if (getpixel(scratch_, xx, yy) == 1) {
                    want = WHITE;
                } else {
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++)
                            if (getpixel(scratch_, xx + dx, yy + dy) == 1) want = 0;
                }
                const int got = getpixel(buffer_, xx, yy);
                if (got != want)
                    return ::testing::AssertionFailure() << "\"" << text << "\": pixel (" << xx << ", " << yy
                                                         << ") is " << got << ", expected " << want;
            }
        return ::testing::AssertionSuccess();
    }
    // True when no pixel differs from the background.
    bool untouched() const {
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                if (getpixel(buffer_, x, y) != BACKGROUND) return false;
        return true;
    }

    BITMAP *buffer_ = nullptr;
    BITMAP *scratch_ = nullptr;

private:
    BITMAP *saved_buffer_ = nullptr;
    audio_engine *saved_engine_ = nullptr;
};

// The title from the scroll position on, at the timer's row, outlined.
TEST_F(Overlay, TitleAtRowAndPosition) {
    _vorn_gfx_draw_title();
    EXPECT_TRUE(outlined("Artist - Title", 0, 40));

    clear_to_color(buffer_, BACKGROUND);
    title_scroll_pos = 89;
    title_row = 189;
    _vorn_gfx_draw_title();
    EXPECT_TRUE(outlined("Title", 0, 189));
}

// When the title is drawn, by `show_track_title` and the passes still to show.
TEST_F(Overlay, TitleOnlyWhileAsked) {
    struct Case { int show; int passes; bool drawn; } cases[] = {
        {-1, -1, true}, {-1, 2, true}, {-1, 0, false}, {0, -1, false}, {0, 3, false}};
    for (const Case &c : cases) {
        clear_to_color(buffer_, BACKGROUND);
        show_track_title = c.show;
        title_passes_left = c.passes;
        _vorn_gfx_draw_title();
        EXPECT_EQ(!untouched(), c.drawn) << "show " << c.show << " passes " << c.passes;
    }
}

// A position past the end of the text (the text changed under the timer) draws nothing
// rather than reading past it.
TEST_F(Overlay, TitlePositionPastTheTextDrawsNothing) {
    for (int pos : {94, 95, 339, 5000, -1}) {
        clear_to_color(buffer_, BACKGROUND);
        title_scroll_pos = pos;
        _vorn_gfx_draw_title();
        EXPECT_TRUE(untouched()) << "pos " << pos;
    }
}

// The time centred at (160, 188), brought up to date first; elapsed or remaining.
TEST_F(Overlay, TimeCentredAtTheBottom) {
    _vorn_gfx_draw_time();
    EXPECT_TRUE(untouched()) << "show_time_in_gfx_mode is off";

    audio_engine engine{};
    engine.elapsed_seconds = 100000;  // more than any time shown before: the text is rewritten
    audio_engine_current = &engine;
    std::snprintf(vorn_time, sizeof vorn_time, "xx:xx");
    show_time_in_gfx_mode = -1;
    _vorn_gfx_draw_time();
    EXPECT_STRNE(vorn_time, "xx:xx") << "the time texts are brought up to date";
    const int w = text_length(font, vorn_time);
    EXPECT_TRUE(outlined(vorn_time, 160 - w / 2, 188));

    clear_to_color(buffer_, BACKGROUND);
    std::snprintf(vorn_time_remaining, sizeof vorn_time_remaining, "-");
    show_time_remaining = -1;
    engine.elapsed_seconds = 0;  // not grown: the texts stay as they are
    _vorn_gfx_draw_time();
    EXPECT_TRUE(outlined(vorn_time_remaining, 160 - text_length(font, vorn_time_remaining) / 2, 188));
}

}  // namespace
