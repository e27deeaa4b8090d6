// Allegro for unit tests: installed once for the whole test program, without a display.
// Allegro 4.4 crashes when install_allegro runs again after set_config_data, so every test
// that needs the library calls this instead.
#pragma once

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

// Installs Allegro (SYSTEM_NONE) the first time; 0 on success, as install_allegro gives.
// Texts are bytes, as the player has them (without this Allegro parses settings as UTF-8).
inline int vorn_test_install_allegro() {
    static const int result = (set_uformat(U_ASCII), install_allegro(SYSTEM_NONE, &errno, std::atexit));
    return result;
}
