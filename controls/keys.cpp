// The keyboard as the controls use it: installing it, and clearing the whole key state.
#include "controls/controls.h"

#include "platform/console/termkeys.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <clocale>

namespace {

// Allegro's low-level key callback: a key pressed or released in a window wakes the loops'
// wait (it runs on the background thread, inside the X input handler).
void key_event(int) { wake::notify(); }

}  // namespace

// Empties Allegro's key buffer and its key array (clear_keybuf alone leaves `key` set), and
// lets the terminal key layer forget the keys it holds down.
void vorn_clear_keys() {
    clear_keybuf();
    for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
    termkeys::forget();
}

// Installs the keyboard, then puts the decimal point back to the C locale's.
// The window's key events and the terminal key layer's own times (a lone ESC, a key's hold)
// end the loops' waits.
void vorn_install_keyboard() {
    install_keyboard();
    std::setlocale(LC_NUMERIC, "C");
    keyboard_lowlevel_callback = key_event;
    wake::add_source(termkeys::next_deadline);
}
