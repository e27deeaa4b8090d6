// The title scroll timer: one character per tick, a pass of n characters in n + 1 ticks,
// a new row from the random generator at each pass, and counted passes that stop at 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "vis/title_timer.h"
#include "vis/vis_state.h"

namespace {

// A scripted generator: returns the values given, in turn, and counts the draws.
int g_draws = 0;
int g_values[4] = {0, 0, 0, 0};
int scripted_rand() { return g_values[g_draws++ % 4]; }

class TitleTimer : public ::testing::Test {
protected:
    void SetUp() override {
        vorn_state_reset();
        vorn_gfx_reset();
        vorn_gfx_rand = scripted_rand;
        g_draws = 0;
    }
    void TearDown() override {
        vorn_gfx_reset();
        vorn_state_reset();
    }
    // Sets the title text.
    static void set_text(const std::string &s) {
        std::snprintf(title_scroll_text, sizeof title_scroll_text, "%s", s.c_str());
    }
    // Runs n timer ticks.
    static void ticks(int n) {
        for (int i = 0; i < n; i++) vorn_gfx_title_timer();
    }
};

// A text of 100 characters: the position runs 1..100 (100 shows the empty rest), and the
// 101st tick ends the pass: position 0, a new row, one pass fewer.
TEST_F(TitleTimer, PassOfHundredCharactersTakesHundredAndOneTicks) {
    set_text(std::string(100, 'x'));
    g_values[0] = 379;  // 379 % 190 = 189, the lowest row
    title_passes_left = 2;

    ticks(100);
    EXPECT_EQ(title_scroll_pos.load(), 100);
    EXPECT_EQ(title_passes_left.load(), 2);
    EXPECT_EQ(g_draws, 0) << "no row is drawn inside a pass";

    ticks(1);
    EXPECT_EQ(title_scroll_pos.load(), 0);
    EXPECT_EQ(title_row.load(), 189);
    EXPECT_EQ(title_passes_left.load(), 1);
    EXPECT_EQ(g_draws, 1);

    ticks(101);  // the second pass ends: the title stops
    EXPECT_EQ(title_passes_left.load(), 0);
    ticks(101 * 3);  // the timer keeps running, the count stays at 0
    EXPECT_EQ(title_passes_left.load(), 0);
    EXPECT_EQ(g_draws, 5);
}

// How the count of passes moves at the end of a pass, by its value before.
TEST_F(TitleTimer, PassCountAtEndOfPass) {
    struct Case { int before; int after; } cases[] = {{3, 2}, {1, 0}, {0, 0}, {-1, -1}, {-7, -7}};
    for (const Case &c : cases) {
        set_text("ab");
        title_scroll_pos = 2;
        title_passes_left = c.before;
        ticks(1);
        EXPECT_EQ(title_scroll_pos.load(), 0) << "before " << c.before;
        EXPECT_EQ(title_passes_left.load(), c.after) << "before " << c.before;
    }
}

// While the text is still empty every tick ends a pass: a new row each time, and a
// positive count goes down at each tick.
TEST_F(TitleTimer, EmptyTextEndsAPassAtEveryTick) {
    g_values[0] = 5; g_values[1] = 195; g_values[2] = 10; g_values[3] = 400;
    title_passes_left = 3;
    const int rows[] = {5, 5, 10, 20};
    for (int i = 0; i < 4; i++) {
        ticks(1);
        EXPECT_EQ(title_scroll_pos.load(), 0);
        EXPECT_EQ(title_row.load(), rows[i]) << "tick " << i;
    }
    EXPECT_EQ(title_passes_left.load(), 0);
}

// The position is compared as an unsigned number: a negative one starts the text again.
TEST_F(TitleTimer, NegativePositionRestarts) {
    set_text(std::string(80, ' ') + "Song ");
    title_scroll_pos = -5;
    ticks(1);
    EXPECT_EQ(title_scroll_pos.load(), 0);
    EXPECT_EQ(g_draws, 1);
}

// A text that fills the whole buffer without a terminator is measured within the buffer.
TEST_F(TitleTimer, UnterminatedTextStaysInsideTheBuffer) {
    std::memset(title_scroll_text, 'y', sizeof title_scroll_text);
    title_scroll_pos = static_cast<int>(sizeof title_scroll_text);
    ticks(1);
    EXPECT_EQ(title_scroll_pos.load(), 0);
    std::memset(title_scroll_text, 0, sizeof title_scroll_text);
}

}  // namespace
