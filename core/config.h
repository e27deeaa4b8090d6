// The [options] section of vorn.ini.
#pragma once

// Reads the player's settings (and the visualisation's sections); -1 when display_menu asks
// for the options menu, else 0.
int vorn_read_config();
