// The keyboard as the controls use it: installing it, and clearing the whole key state.
#include "controls/controls.h"

#include "platform/termkeys.h"

#include <allegro.h>
#include <clocale>

// Empties Allegro's key buffer and its key array (clear_keybuf alone leaves `key` set), and
// lets the terminal key layer forget the keys it holds down.
void vorn_clear_keys() {
    clear_keybuf();
    for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
    termkeys::forget();
}

// Installs the keyboard, then puts the decimal point back to the C locale's.
void vorn_install_keyboard() {
    install_keyboard();
    std::setlocale(LC_NUMERIC, "C");
}
