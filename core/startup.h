// Start-up and shutdown of the player (core/startup.cpp); the program's entry is core/main.cpp.
#pragma once

// The program-start values of every subsystem, then sound, audio engine, key map, timer and
// random seed.
void vorn_init();
// Puts the core's records back to their program-start values: the settings, the shared
// player state (but `cd_mode` and `vorn_ini_file`), the playlists (freed), the meter, the
// time texts' memory, the ID3 tag, the sleep timer (which must not be armed) and the status
// line (none open).
void vorn_core_reset();
// The usage text, with the program's file name.
void vorn_usage(const char *program);
// The banner.
void vorn_banner();
// Exit handler: the normal text cursor (and the terminal's own mode) back.
void vorn_restore_cursor();
// The normal shutdown: scripts, LEDs, visualisation, playlists, engine; exits with 0 or the
// track number ("-return_track").
[[noreturn]] void vorn_shutdown();
// Sets `vorn_ini_file` to "vorn.ini" beside the running executable.
void vorn_find_ini_file(const char *argv0);
