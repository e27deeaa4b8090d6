// The settings file as the multimedia library sees it. The library would rewrite its
// configuration file whole (truncate, then write, in its own form) whenever it holds changes:
// after the joystick set-up saves its data, and at exit. Here the library reads a copy of
// vorn.ini given as data, which it never writes, and the player writes back only the settings
// that changed, in their own lines, through a file replaced whole or not at all.
#pragma once

// Makes `vorn_ini_file` the library's configuration, as set_config_file does: the file is
// read afresh (changes not yet written are written first), and every reader of settings
// calls this instead of set_config_file. A UTF-8 byte-order mark is no part of the first
// line. The first call registers an exit handler that writes back what changed after the
// last save (it runs before the library's own).
void vorn_select_settings();
// Writes the settings that changed since the file was selected or last saved into the file's
// text (as it is on disk now): a changed value replaces the old one in its line, a new key is
// added to its section, a removed key loses its line; every other byte stays. The new text
// goes to a temporary file in the same folder, flushed and renamed over vorn.ini, and only
// when it differs from the file's. When that fails the old file stays whole and one line
// "Warning: ..." names the error. A file that existed but could not be read is never written.
void vorn_save_settings();
