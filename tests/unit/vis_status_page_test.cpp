// The graphics status page: where each text stands, in which of the seven colours, the
// 32-cell VU meter for the edge cases of level and peak, and what the GUI and "-noscope"
// leave out.
#include "tests/unit/allegro_once.h"
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/engine.h"
#include "core/meter.h"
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

// Palette indexes of the page's colours in the graphical-text-mode palette.
enum { YELLOW = 1, GREY = 2, DARK_GREY = 3, RED = 4, ORANGE = 5, GREEN = 6, WHITE = 7 };

class StatusPage : public ::testing::Test {
protected:
    void SetUp() override {
        need_allegro();
        // the palette of graphical text mode: entries 1..7, all others black
        PALETTE pal;
        std::memset(pal, 0, sizeof pal);
        const int rgb[8][3] = {{0, 0, 0}, {63, 63, 0}, {32, 32, 32}, {16, 16, 16},
                               {63, 0, 0}, {63, 32, 16}, {0, 63, 0}, {63, 63, 63}};
        for (int i = 0; i < 8; i++) {
            pal[i].r = rgb[i][0];
            pal[i].g = rgb[i][1];
            pal[i].b = rgb[i][2];
        }
        set_palette(pal);
        saved_buffer_ = vorn_gfx_buffer;
        buffer_ = create_bitmap_ex(8, 320, 200);
        ASSERT_NE(buffer_, nullptr);
        clear_to_color(buffer_, 99);  // the page must clear it
        vorn_gfx_buffer = buffer_;
        scratch_ = create_bitmap_ex(8, 320, 200);
        saved_engine_ = audio_engine_current;
        engine_ = audio_engine{};
        audio_engine_current = &engine_;
        saved_screen_ = screen;

        vorn_volume = 0;
        std::snprintf(vorn_time, sizeof vorn_time, " 0:00");
        std::snprintf(vorn_time_remaining, sizeof vorn_time_remaining, " 0:00");
        show_time_remaining = 0;
        continuous_play = 0;
        vorn_random_play = 0;
        std::memset(title_scroll_text, 0, sizeof title_scroll_text);
        title_scroll_pos = 0;
        std::memset(vorn_selection_buffer, 0, sizeof vorn_selection_buffer);
        track_sel_pos = 0;
        scope_enabled = -1;
        vorn_vu = 0;
        vu_peak = 0;
        use_gui = 0;
    }
    void TearDown() override {
        vorn_gfx_buffer = saved_buffer_;
        destroy_bitmap(buffer_);
        destroy_bitmap(scratch_);
        audio_engine_current = saved_engine_;
        screen = saved_screen_;
        std::memset(title_scroll_text, 0, sizeof title_scroll_text);
        title_scroll_pos = 0;
        track_sel_pos = 0;
        std::memset(vorn_selection_buffer, 0, sizeof vorn_selection_buffer);
        use_gui = 0;
        vorn_vu = 0;
        vu_peak = 0;
    }

    // True when `text`, drawn in the 8x8 font with its top-left corner at (x, y), matches
    // the page there pixel for pixel, every lit pixel in `colour`, and nothing else is lit
    // in the text's box.
    ::testing::AssertionResult text_at(const char *text, int x, int y, int colour) {
        clear_to_color(scratch_, 0);
        textout_ex(scratch_, font, text, x, y, 1, -1);
        const int w = text_length(font, text);
        for (int yy = y; yy < y + 8; yy++)
            for (int xx = x; xx < x + w; xx++) {
                const int want = getpixel(scratch_, xx, yy) ? colour : 0;
                const int got = getpixel(buffer_, xx, yy);
                if (want != got)
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << xx << ", "
                           << yy << ") is " << got << ", expected " << want;
            }
        return ::testing::AssertionSuccess();
    }
    // Number of lit pixels in rows y0..y1.
    int lit_rows(int y0, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = 0; x < 320; x++) n += getpixel(buffer_, x, y) != 0;
        return n;
    }

    BITMAP *buffer_ = nullptr;
    BITMAP *scratch_ = nullptr;
    audio_engine engine_{};

private:
    BITMAP *saved_buffer_ = nullptr;
    BITMAP *saved_screen_ = nullptr;
    audio_engine *saved_engine_ = nullptr;
};

// The fixed lines, the values and the flags in their places and colours.
TEST_F(StatusPage, LayoutAndColours) {
    vorn_volume = 255;
    std::snprintf(vorn_time, sizeof vorn_time, " 3:07");
    std::snprintf(vorn_time_remaining, sizeof vorn_time_remaining, " 1:53");
    engine_.surround = 1;
    vorn_random_play = -1;
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s", "", "Some Song ");
    title_scroll_pos = 82;
    vorn_draw_status_page();

    EXPECT_TRUE(text_at("Volume:", 0, 30, YELLOW));
    EXPECT_TRUE(text_at("255", 56, 30, GREY));
    EXPECT_TRUE(text_at("Time:", 160, 30, YELLOW));
    EXPECT_TRUE(text_at(" 3:07", 200, 30, GREY));
    EXPECT_TRUE(text_at("================ STATUS ================", 0, 50, ORANGE));
    EXPECT_TRUE(text_at("Surround", 30, 60, YELLOW));
    EXPECT_TRUE(text_at("Continuous", 118, 60, DARK_GREY));
    EXPECT_TRUE(text_at("Random", 222, 60, YELLOW));
    EXPECT_TRUE(text_at("============== NOW PLAYING =============", 0, 80, ORANGE));
    EXPECT_TRUE(text_at("me Song", 0, 90, WHITE));
    EXPECT_TRUE(text_at("VU-meter:", 0, 110, YELLOW));
    EXPECT_TRUE(text_at("VORN", 144, 140, RED));
    EXPECT_EQ(lit_rows(100, 107), 0) << "no digits typed: nothing at row 100";
    EXPECT_EQ(getpixel(buffer_, 319, 199), 0) << "the page starts from a cleared buffer";

    // the flags the other way round, and the remaining time
    engine_.surround = 0;
    continuous_play = 1;
    vorn_random_play = 0;
    show_time_remaining = -1;
    vorn_draw_status_page();
    EXPECT_TRUE(text_at("Surround", 30, 60, DARK_GREY));
    EXPECT_TRUE(text_at("Continuous", 118, 60, YELLOW));
    EXPECT_TRUE(text_at("Random", 222, 60, DARK_GREY));
    EXPECT_TRUE(text_at(" 1:53", 200, 30, GREY));
}

// The VU meter for the edge cases of level and peak: (vu, peak) -> the text of the 32
// cells, and the colour of each cell.
TEST_F(StatusPage, VuMeterCells) {
    struct Case {
        int vu, peak;
        std::string cells;
    } cases[] = {
        {0, 0, "I-------------------------------"},
        {64, 64, "================================"},
        {33, 40, "================----I-----------"},
        {50, 20, "==========I==============-------"},
        {0, -1, "I-------------------------------"},
        {64, 21, "==========I====================="},
    };
    for (const Case &c : cases) {
        vorn_vu = c.vu;
        vu_peak = c.peak;
        vorn_draw_status_page();
        const int level = c.vu / 2;
        for (int i = 0; i < 32; i++) {
            const char cell[2] = {c.cells[static_cast<size_t>(i)], 0};
            int colour = GREY;
            if (i < level) colour = i < 16 ? GREEN : i < 24 ? YELLOW : RED;
            EXPECT_TRUE(text_at(cell, 10 * i, 120, colour)) << "vu " << c.vu << " peak " << c.peak;
        }
    }
}

// Typed digits stand centred on column 160 at row 100, in white.
TEST_F(StatusPage, TypedDigitsCentred) {
    std::snprintf(vorn_selection_buffer, sizeof vorn_selection_buffer, "123");
    track_sel_pos = 3;
    vorn_draw_status_page();
    EXPECT_TRUE(text_at("123", 160 - 12, 100, WHITE));

    std::snprintf(vorn_selection_buffer, sizeof vorn_selection_buffer, "1234567");
    track_sel_pos = 7;
    vorn_draw_status_page();
    EXPECT_TRUE(text_at("1234567", 160 - 28, 100, WHITE));
}

// With "-noscope" neither the label nor the cells are drawn; the rest stays.
TEST_F(StatusPage, NoScopeLeavesOutTheMeter) {
    scope_enabled = 0;
    vorn_vu = 64;
    vorn_draw_status_page();
    EXPECT_EQ(lit_rows(110, 127), 0);
    EXPECT_TRUE(text_at("VORN", 144, 140, RED));
}

// The title line shows the rest of the text from the position; past the end, nothing.
TEST_F(StatusPage, TitleLineFollowsThePosition) {
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s", "", "Tune ");
    struct Case { int pos; const char *shown; } cases[] = {{80, "Tune"}, {82, "ne"}, {84, ""}, {85, ""}, {300, ""}, {-3, ""}};
    for (const Case &c : cases) {
        title_scroll_pos = c.pos;
        vorn_draw_status_page();
        if (*c.shown) {
            EXPECT_TRUE(text_at(c.shown, 0, 90, WHITE)) << "pos " << c.pos;
        } else {
            EXPECT_EQ(lit_rows(90, 97), 0) << "pos " << c.pos;
        }
    }
}

// Without the GUI the page is copied to the screen; with the GUI the screen is untouched.
TEST_F(StatusPage, CopiedToTheScreenOnlyWithoutTheGui) {
    BITMAP *fake = create_bitmap_ex(8, 320, 200);
    ASSERT_NE(fake, nullptr);
    clear_to_color(fake, 42);
    screen = fake;
    use_gui = -1;
    vorn_draw_status_page();
    EXPECT_EQ(getpixel(fake, 0, 0), 42);
    EXPECT_EQ(getpixel(fake, 160, 145), 42);

    use_gui = 0;
    vorn_draw_status_page();
    int differ = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) differ += getpixel(fake, x, y) != getpixel(buffer_, x, y);
    EXPECT_EQ(differ, 0);
    destroy_bitmap(fake);
}

}  // namespace
