// The LCD driver's composition, column by column, and its scroll timer's arithmetic.
#include "core/engine.h"
#include "core/options.h"
#include "core/startup.h"
#include "core/state.h"
#include "scripts/host.h"
#include "scripts/scripts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One composition: the state it starts from and the two rows it must give, byte for byte
// over `width` columns (a 0 among them stands where the script's printing ends).
struct composition {
    // Names the case in a failure message, since one loop runs them all.
    const char *what;
    // The width as asked for. It may lie outside 4 to 40, in which case the rows are given at the
    // held width.
    int width;
    std::string scroll_text;
    int scroll_pos;
    // Empty means no digits are typed, and row 1 then ends in "vorn".
    const char *digits;
    bool continuous, random, surround, remaining;
    char continuous_symbol, random_symbol, surround_symbol;
    // Must point to at least 8 readable bytes, because compose() copies exactly 8.
    const char *status;
    // Strings with their own length, so that a 0 byte can stand in the middle of an expected row.
    std::string row0, row1;
};

// Gives each test its own engine and clears the core and script state afterwards, because the
// composition works on globals that would otherwise carry over into the next test.
class LcdComposition : public ::testing::Test {
protected:
    void SetUp() override {
        saved_engine_ = audio_engine_current;
        engine_ = audio_engine{};
        audio_engine_current = &engine_;
    }
    void TearDown() override {
        // The global must stop pointing at engine_ before the fixture, and engine_ with it, is
        // destroyed.
        audio_engine_current = saved_engine_;
        vorn_core_reset();
        vorn_scripts_reset();
    }
    // Sets the player state of `c` and composes.
    void compose(const composition &c) {
        // Stored unheld, so the composition itself has to cope with widths such as 2 or 99.
        lcd_display_width = c.width;
        std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%s", c.scroll_text.c_str());
        lcd_scroll_pos = c.scroll_pos;
        std::snprintf(vorn_selection_buffer, sizeof vorn_selection_buffer, "%s", c.digits);
        // The count of typed digits goes with the buffer's text, so both are set together.
        track_sel_pos = static_cast<int>(std::strlen(c.digits));
        // The player's flags are -1 for on and 0 for off.
        continuous_play = c.continuous ? -1 : 0;
        vorn_random_play = c.random ? -1 : 0;
        engine_.surround = c.surround ? -1 : 0;
        show_time_remaining = c.remaining ? -1 : 0;
        lcd_continuous_symbol = c.continuous_symbol;
        lcd_random_symbol = c.random_symbol;
        lcd_surround_symbol = c.surround_symbol;
        // A string copy would stop at the 0 inside play_without_symbol and leave old bytes behind
        // it; copying all 8 brings the blank, the newline and the terminator too.
        std::memcpy(vorn_status, c.status, 8);
        std::strcpy(vorn_time, " 0:01");
        std::strcpy(vorn_time_remaining, " 2:59");
        lcd_compose_lines();
    }
    audio_engine engine_{};
    audio_engine *saved_engine_ = nullptr;
};

// The 16 leading blanks keep the name just outside a 16-column window at position 0: 't' has index
// 16, so at position 4 it lands in column 12, the last one before the three symbols.
const std::string name16 = std::string(16, ' ') + "tune\n";
// Built by count, because a string made from the literal "\0" would be empty.
const std::string nul(1, '\0');
// Four letters, the 0, a blank, the newline and the implied terminator fill the 8 bytes exactly.
const char play_without_symbol[8] = "PLAY\0 \n";

TEST_F(LcdComposition, ColumnByColumn) {
    // Row 0 gives its last three columns to the symbols and the rest to the text. Row 1 is time,
    // blank and status from the left, with the right end written over it: at width 12, "vorn"
    // takes columns 8 to 11 and leaves only "PL" of the status. Fewer than four digits are padded
    // on the left, so "123" becomes " 123"; more digits take more columns, and at width 5 only the
    // last five of "1234567" remain.
    const composition cases[] = {
        {"width 16, nothing typed", 16, name16, 0, "", false, false, false, false, 'C', 'R', 'S',
         "PLAY> \n", std::string(16, ' '), " 0:01 PLAY> vorn"},
        {"width 16, 1 2 3 typed", 16, name16, 0, "123", false, false, false, false, 'C', 'R', 'S',
         "PLAY> \n", std::string(16, ' '), " 0:01 PLAY>  123"},
        {"width 12: vorn over the status", 12, std::string(12, ' ') + "tune\n", 0, "", false, false, false, false,
         'C', 'R', 'S', "PLAY> \n", std::string(12, ' '), " 0:01 PLvorn"},
        {"the name enters the window's last column at position 4", 16, name16, 4, "", false, false, false, false,
         'C', 'R', 'S', "PLAY> \n", std::string(12, ' ') + "t   ", " 0:01 PLAY> vorn"},
        {"further on; the newline shows as a blank", 16, name16, 10, "", false, false, false, false, 'C', 'R',
         'S', "PLAY> \n", "      tune      ", " 0:01 PLAY> vorn"},
        {"the three flags with their symbols", 16, name16, 0, "", true, true, true, false, 'C', 'R', 'S',
         "PAUSE \n", std::string(13, ' ') + "CRS", " 0:01 PAUSE vorn"},
        {"a symbol left at 0 ends row 0", 16, name16, 0, "", true, true, true, false, 'C', 0, 'S', "PLAY> \n",
         std::string(13, ' ') + "C" + nul + "S", " 0:01 PLAY> vorn"},
        {"the play symbol left at 0 ends the status", 16, name16, 0, "", false, false, false, false, 'C', 'R',
         'S', play_without_symbol, std::string(16, ' '), " 0:01 PLAY" + nul + " vorn"},
        {"remaining time", 16, name16, 0, "", false, false, false, true, 'C', 'R', 'S', "PLAY> \n",
         std::string(16, ' '), " 2:59 PLAY> vorn"},
        {"control bytes show as blanks, bytes above 127 as they are", 8, "ab\tc\xe9" "d\n", 0, "", false, false,
         false, false, 'C', 'R', 'S', "PLAY> \n", "ab c\xe9   ", " 0:0vorn"},
        {"a width below 4 counts as 4", 2, "xyz\n", 0, "", false, false, false, false, 'C', 'R', 'S', "PLAY> \n",
         "x   ", "vorn"},
        {"a width below 7: the last digits typed", 5, "xyz\n", 0, "1234567", false, false, false, false, 'C', 'R',
         'S', "PLAY> \n", "xy   ", "34567"},
        {"a width above 40 counts as 40", 99, std::string(40, ' ') + "tune\n", 38, "", false, false, false, false,
         'C', 'R', 'S', "PLAY> \n", "  tune" + std::string(34, ' '), " 0:01 PLAY> " + std::string(24, ' ') + "vorn"},
    };
    // The cases share one fixture, which works because compose() sets every input again for each
    // of them.
    for (const composition &c : cases) {
        compose(c);
        // The number of columns really composed: 2 becomes 4, 99 becomes 40 and 16 stays.
        int w = c.width < 4 ? 4 : c.width > 40 ? 40 : c.width;
        // Taking w bytes rather than reading up to a terminator also compares what follows a 0
        // symbol, such as the "S" after it.
        EXPECT_EQ(std::string(lcd_line[0], static_cast<std::size_t>(w)), c.row0) << c.what;
        EXPECT_EQ(std::string(lcd_line[1], static_cast<std::size_t>(w)), c.row1) << c.what;
        // The terminator sits right after the last composed column, at index 40 for the widest
        // row.
        EXPECT_EQ(lcd_line[0][w], '\0') << c.what;
        EXPECT_EQ(lcd_line[1][w], '\0') << c.what;
    }
}

// The width both the start (from [lcd] display_width) and the composition (from what a script
// wrote) use: every width composes at least the three symbols and one more column, and no row
// grows past the 40 characters that lcd_line holds.
TEST(LcdWidth, HeldToFourToFortyColumns) {
    // Both limits are tried from either side: 3 and 4 at the lower end, 40 and 41 at the upper.
    const struct {
        int asked, held;
    } widths[] = {{-7, 4}, {0, 4}, {3, 4}, {4, 4}, {5, 5}, {16, 16}, {39, 39}, {40, 40}, {41, 40}, {100000, 40}};
    for (const auto &w : widths) EXPECT_EQ(lcd_width_held(w.asked), w.held) << w.asked;
    // 40 columns and the terminator; widening the limit without the array would write past the
    // row.
    EXPECT_EQ(sizeof lcd_line[0], 41u) << "the rows' size and the widest width go together";
}

TEST_F(LcdComposition, TheUpdateComposesOnlyWhenAskedAndClearsTheRequest) {
    // Only the state matters here; the two expected rows are left empty and not compared.
    composition c{"", 16, name16, 0, "", false, false, false, false, 'C', 'R', 'S', "PLAY> \n", "", ""};
    compose(c);
    // Overwrites the terminators as well, so the string comparison below passes only if the row
    // was composed and ended anew.
    std::memset(lcd_line, 'x', sizeof lcd_line);
    lcd_refresh = 0;
    vorn_lcd_update();
    EXPECT_EQ(lcd_line[1][0], 'x');
    lcd_refresh = -1;
    vorn_lcd_update();
    EXPECT_STREQ(lcd_line[1], " 0:01 PLAY> vorn");
    EXPECT_EQ(lcd_refresh.load(), 0);
}

TEST_F(LcdComposition, TheScrollTimerPassesTheWholeTextBeforeItStartsAgain) {
    // A 37-character text (16 blanks, 20 characters and the newline).
    std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%16s%s\n", "", "abcdefghijklmnopqrst");
    // The tick counts below rest on this length, newline included.
    ASSERT_EQ(std::strlen(lcd_scroll_text), 37u);
    vorn_lcd_update();  // measures the text for the timer
    lcd_scroll_pos = 0;
    for (int tick = 1; tick <= 37; ++tick) {
        // Cleared before each tick, so that the -1 found afterwards must come from that tick.
        lcd_refresh = 0;
        lcd_scroll_timer();
        ASSERT_EQ(lcd_scroll_pos.load(), tick);
        ASSERT_EQ(lcd_refresh.load(), -1);
    }
    // Position 37 equals the text's length, so the whole text has left the window; the next tick
    // goes back to 0 instead of to 38.
    lcd_scroll_timer();
    EXPECT_EQ(lcd_scroll_pos.load(), 0) << "38 ticks, 9.5 s at 4 a second";
    // A new, shorter text: a position beyond its end starts again at the next tick.
    std::strcpy(lcd_scroll_text, "short\n");
    // Needed before the tick: the timer goes by the length last measured, and with the old 37 it
    // would move on from 20 to 21.
    vorn_lcd_update();
    // Well beyond the new text's 6 characters.
    lcd_scroll_pos = 20;
    lcd_scroll_timer();
    EXPECT_EQ(lcd_scroll_pos.load(), 0);
}

}  // namespace
