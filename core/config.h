// The [options] section of vorn.ini.
#pragma once

// Reads the player's settings (and the visualisation's sections); -1 when display_menu asks
// for the options menu, else 0.
int vorn_read_config();
// True when `section` of the current settings file has an entry named `key` (letter case
// ignored), its value empty or not.
bool vorn_config_has_key(const char *section, const char *key);
