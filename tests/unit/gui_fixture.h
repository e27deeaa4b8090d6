// Shared set-up of the GUI's tests: Allegro without a display, the toolkit started on
// memory bitmaps with its default colours and no repaint pacing, and everything freed and
// put back afterwards.
#pragma once

#include "tests/unit/allegro_once.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/playlist.h"
#include "gui/gui_state.h"
#include "vis/vis_state.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!system_driver) {
            set_uformat(U_ASCII);
            ASSERT_EQ(vorn_test_install_allegro(), 0);
        }
        set_config_data("", 0);
        vorn_gui_reset();
        ASSERT_TRUE(_vorn_gui_start());
        vorn_gui_pacing = 0;
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = 0;
    }
    void TearDown() override {
        vorn_gui_reset();
        vorn_options_reset();
        set_config_data("", 0);
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = 0;
    }

    // Pixel (x, y) of an 8-bit bitmap.
    static int px(BITMAP *b, int x, int y) { return getpixel(b, x, y); }

    // The pixels that `text` sets when drawn at (x, y) in the library's font: what a text
    // drawn as text (never as a format) must cover.
    static std::set<std::pair<int, int>> text_pixels(const char *text, int x, int y) {
        std::set<std::pair<int, int>> out;
        int w = text_length(font, text), h = text_height(font);
        if (w <= 0) return out;
        BITMAP *scratch = create_bitmap_ex(8, w, h);
        clear_to_color(scratch, 0);
        textout_ex(scratch, font, text, 0, 0, 1, -1);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (getpixel(scratch, i, j) == 1) out.insert({x + i, y + j});
        destroy_bitmap(scratch);
        return out;
    }

    // The pixels of colour `colour` inside the rectangle (x1, y1)-(x2, y2), both included.
    static std::set<std::pair<int, int>> pixels_of(BITMAP *b, int colour, int x1, int y1, int x2, int y2) {
        std::set<std::pair<int, int>> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (getpixel(b, x, y) == colour) out.insert({x, y});
        return out;
    }
};

// The GUI's tests of the player's windows: the toolkit as above, use_gui set, a blank audio
// engine current (the build reads its surround flag), and the playlist emptied afterwards.
class GuiPlayerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        saved_engine_ = audio_engine_current;
        engine_ = audio_engine{};
        audio_engine_current = &engine_;
        use_gui = -1;
    }
    void TearDown() override {
        audio_engine_current = saved_engine_;
        vorn_destroy_playlist();
        GuiTest::TearDown();
    }

    audio_engine engine_{};
    audio_engine *saved_engine_ = nullptr;
};
