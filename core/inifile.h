// The settings file as the multimedia library sees it. The library rewrites its
// configuration file in place (truncate, then write) whenever it holds changes: after the
// joystick set-up saves its data, and at exit. Here the library works on a copy of vorn.ini
// in memory instead, and the player writes the copy back itself, whole or not at all.
#pragma once

// Makes `vorn_ini_file` the library's configuration file, as set_config_file does: the file
// is read afresh (changes not yet written are written first), and every reader of settings
// calls this instead of set_config_file. The first call registers an exit handler that
// writes back what changed after the last save (it runs before the library's own).
void vorn_select_settings();
// Writes the library's configuration back into the settings file when its text differs from
// the file's: through a temporary file in the same folder, flushed and renamed over vorn.ini.
// When that fails the old file stays whole and one line "Warning: ..." names the error. A
// file that existed but could not be read is never written.
void vorn_save_settings();
