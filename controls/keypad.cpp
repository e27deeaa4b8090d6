// Keypad entry: the digits of a typed track (or playlist) number and the time-out that
// takes them when no further digit follows.
#include "controls/controls.h"

#include "core/options.h"
#include "core/state.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Timer callback (on Allegro's timer thread): the typed digits are due, and the loop's wait
// ends to act on them.
void keypad_timeout_callback() {
    timeout_flag = -1;
    wake::notify();
}
// Marks the end of the callback's code for the locking at start-up.
void keypad_timeout_callback_end() {}

// Takes one typed digit. The mark goes in first, so a leading zero typed with it still
// marks the selection. A selection never begins with 0, holds seven digits at most (an
// eighth, possible only when a script types several within one pass, is ignored), and
// restarts its time-out at every digit. A time-out of 0 seconds or less never fires: the
// digits then wait for the seventh or for the next-track action.
int util_pad(int digit, int mark) {
    lcd_refresh = -1;
    metaplaylist_select_flag |= mark;
    if (track_sel_pos <= 0 && digit == 0) return 0;
    if (track_sel_pos >= 7 || track_sel_pos < 0 || digit < 0 || digit > 9) return 0;
    keypad_timer.remove(keypad_timeout_callback);
    vorn_selection_buffer[track_sel_pos] = static_cast<char>('0' + digit);
    ++track_sel_pos;
    vorn_selection_buffer[track_sel_pos] = 0;
    if (keypad_timeout > 0)
        keypad_timer.install(keypad_timeout_callback, SECS_TO_TIMER(keypad_timeout));
    return 0;
}

// Zero bytes over the whole buffer, so no digit of an earlier selection is left behind.
void vorn_keypad_clear_digits() {
    track_sel_pos = 0;
    std::memset(vorn_selection_buffer, 0, sizeof vorn_selection_buffer);
}

// The digits, their count and their mark belong together: whoever clears one clears all.
void vorn_keypad_clear() {
    vorn_keypad_clear_digits();
    metaplaylist_select_flag = 0;
}

// The typed digits are about to be acted on: their time-out stops, the developer lines say
// why (time-out or seven digits) and which number, and the time-out flag is cleared.
int vorn_keypad_take() {
    keypad_timer.remove(keypad_timeout_callback);
    const int typed = std::atoi(vorn_selection_buffer);
    if (vorn_developer) {
        std::printf("\n");
        if (timeout_flag) std::printf("timeout_flag = TRUE\n");
        if (track_sel_pos > 6) std::printf("track_sel_pos > 6\n");
        std::printf("About to select track %d\n", typed);
    }
    timeout_flag = 0;
    return typed;
}
