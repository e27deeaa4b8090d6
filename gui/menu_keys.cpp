// Keys for the options menu: the terminal's keys go into the key state through the
// terminal key layer even in keypad-hack mode or with the keyboard removed by an input
// script, so the menu can always be left; in the GUI's window the library's keyboard
// adds its own. A terminal sends no release: a key counts as held while the key layer
// keeps it marked.
#include "gui/gui_state.h"

#include "controls/controls.h"
#include "core/options.h"
#include "core/state.h"
#include "platform/system/terminal.h"
#include "platform/console/termkeys.h"
#include "platform/system/wake.h"

#include <allegro.h>

void _vorn_menu_poll_keys() {
    if (keyboard_needs_poll()) poll_keyboard();
    termkeys::poll();
}

void _vorn_menu_wait_release(int code) {
    for (;;) {
        _vorn_menu_poll_keys();
        if (!key[code] || quit_flag) return;
        _vorn_menu_idle();
    }
}

// Waits for a key from the terminal or the window, or for the moment the terminal key layer
// lets a key go (its own deadline source is registered only with the player's keyboard, and
// the menu reads the terminal without it too).
void _vorn_menu_idle() { wake::wait(termkeys::next_deadline()); }

bool _vorn_menu_can_be_answered() {
    if (terminal::stdin_is_tty()) return true;
    return use_gui && keyboard_driver && !keypadhack_enabled && !keyboard_removed;
}
