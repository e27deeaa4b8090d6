// Driver scripts (input and LCD) as the rest of the player sees them (scripts/stubs.cpp until
// the scripts are built).
#pragma once

extern int lcd_display_width;   // characters per LCD line (default 16)
extern char lcd_play_symbol;    // character shown after "PLAY" on the LCD
extern char lcd_rew_symbol;     // character shown for rewind on the LCD

void vorn_lcd_init();
void vorn_lcd_exit();
void vorn_lcd_update();
// Loads the input script and runs its input_driver_init.
void vorn_input_driver_start();
void vorn_input_driver_exit();
// Runs the input script's poll; its return value (0 without a script).
int vorn_input_driver_poll();
