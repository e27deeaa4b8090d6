// Placeholders for the visualisation until it is built.
#include "vis/vis.h"

BITMAP *vorn_gfx_buffer = nullptr;
char gfx_driver_name[256] = "";
int gfx_waveform = 0;
int gfx_modifier = 0;
int gfx_waveform_enabled[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int gfx_modifier_enabled[26] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void vorn_gfx_read_config() {}
int vorn_gfx_init() { return 0; }
void vorn_gfx_exit() {}
void vorn_gfx_new_palette() {}
void vorn_gfx_render() {}
void vorn_gfx_screenshot() {}
