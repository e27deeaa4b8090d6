// Driver scripts are not part of this build: these calls do nothing.
#include "scripts/scripts.h"

int lcd_display_width = 16;
char lcd_play_symbol = '>';
char lcd_rew_symbol = '<';

void vorn_lcd_init() {}
void vorn_lcd_exit() {}
void vorn_lcd_update() {}
void vorn_input_driver_start() {}
void vorn_input_driver_exit() {}
int vorn_input_driver_poll() { return 0; }
