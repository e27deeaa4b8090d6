// Keypad entry and display titles: the digits, the playlist mark, the time-out timer and
// its period, the seven-digit limit; and the titles made from file names.
#include "controls_fixture.h"

#include <climits>
#include <string>

namespace {

class Keypad : public ControlsTest {};

// Types the digits of `text` through util_pad with the mark.
void type(const char *text, int mark = 0) {
    for (const char *p = text; *p; ++p) EXPECT_EQ(util_pad(*p - '0', mark), 0);
}

}  // namespace

// Digits add up; the time-out is removed and started again at each, with its period in
// ticks of 1193181 Hz.
TEST_F(Keypad, DigitsRestartTheTimeOut) {
    keypad_timeout = 3;
    type("120");
    EXPECT_STREQ(vorn_selection_buffer, "120");
    EXPECT_EQ(track_sel_pos, 3);
    EXPECT_EQ(metaplaylist_select_flag, 0);
    EXPECT_EQ(lcd_refresh.load(), -1);
    const long period = 3 * 1193181L;
    EXPECT_EQ(keypad_timer_calls(), (std::vector<long>{-1, period, -1, period, -1, period}));
}

// A leading zero starts nothing, but with the mark it marks the selection; digits typed
// after it without the mark still pick a playlist.
TEST_F(Keypad, LeadingZeroAndTheMark) {
    type("0");
    EXPECT_EQ(track_sel_pos, 0);
    EXPECT_TRUE(keypad_timer_calls().empty());
    type("0", -1);
    EXPECT_EQ(track_sel_pos, 0);
    EXPECT_EQ(metaplaylist_select_flag, -1);
    EXPECT_TRUE(keypad_timer_calls().empty());
    type("2");
    EXPECT_STREQ(vorn_selection_buffer, "2");
    EXPECT_EQ(metaplaylist_select_flag, -1);
}

// Seven digits at most: an eighth (a script typing several in one pass) is ignored and the
// buffer keeps its terminator; the number 999999 fits as typed.
TEST_F(Keypad, SevenDigitsAtMost) {
    type("1234567");
    EXPECT_EQ(track_sel_pos, 7);
    std::size_t calls = keypad_timer_calls().size();
    type("89");
    EXPECT_EQ(track_sel_pos, 7);
    EXPECT_STREQ(vorn_selection_buffer, "1234567");
    EXPECT_EQ(vorn_selection_buffer[7], 0);
    EXPECT_EQ(keypad_timer_calls().size(), calls);

    SetUp();
    type("999999");
    EXPECT_STREQ(vorn_selection_buffer, "999999");
    EXPECT_EQ(track_sel_pos, 6);
}

// The period is computed in 64 bits (2000 s is beyond an int of ticks); a time-out of 0 or
// less starts no timer, so the digits wait for the seventh or the next-track action.
TEST_F(Keypad, TimeOutPeriods) {
    const struct {
        int seconds;
        std::vector<long> calls;
    } cases[] = {
        {2000, {-1, 2000L * 1193181L}},
        {1, {-1, 1193181L}},
        {0, {-1}},
        {-5, {-1}},
    };
    for (const auto &c : cases) {
        SetUp();
        keypad_timeout = c.seconds;
        type("5");
        EXPECT_EQ(keypad_timer_calls(), c.calls) << c.seconds;
        EXPECT_STREQ(vorn_selection_buffer, "5");
    }
    EXPECT_GT(2000L * 1193181L, static_cast<long>(INT_MAX));
}

// The callback marks the selection as due; next-track confirms, previous-track erases.
TEST_F(Keypad, CallbackConfirmAndErase) {
    keypad_timeout_callback();
    EXPECT_EQ(timeout_flag.load(), -1);
    timeout_flag = 0;
    type("42", -1);
    keypad_timer_calls().clear();
    EXPECT_EQ(util_next_track(), 0);
    EXPECT_EQ(timeout_flag.load(), -1);
    EXPECT_EQ(keypad_timer_calls(), std::vector<long>{-1});
    EXPECT_EQ(util_previous_track(), 0);
    EXPECT_EQ(track_sel_pos, 0);
    EXPECT_EQ(metaplaylist_select_flag, 0);
    EXPECT_STREQ(vorn_selection_buffer, "");
}

// Display titles from file names.
TEST(MakeTitle, Cases) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"MY_FAVOURITE_SONG.MP3", "My Favourite Song"},
        {"hello_world.mp3", "hello World"},
        {"2PAC.MP3", "2Pac"},
        {"ab_cd.mp3", "ab Cd"},
        {"abc.mp3", "abc"},
        {"THE  BAND - LIVE.mp2", "The  Band - Live"},
        {"__x.mp3", "  X"},
        {"a.mp3", "a"},
        {".mp3", ""},
        {"abc", "abc"},  // shorter than an extension: nothing cut, nothing read before it
        {"A_B", "A B"},
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string buf = c.in;
        std::vector<char> text(buf.begin(), buf.end());
        text.push_back(0);
        EXPECT_EQ(vorn_make_title(text.data()), text.data());
        EXPECT_STREQ(text.data(), c.out) << c.in;
    }
}
