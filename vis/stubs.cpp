// Placeholders for the visualisation until it is built.
#include "vis/vis.h"
#include "vis/vis_internal.h"

char gfx_driver_name[256] = "";

void vorn_gfx_read_config() {}
int vorn_gfx_init() { return 0; }
void vorn_gfx_exit() {}
void vorn_gfx_new_palette() {}
void vorn_gfx_render() {}
void vorn_gfx_screenshot() {}

vorn_gfx_scope _vorn_gfx_take_scope() { return {nullptr, nullptr, 0}; }
void _vorn_gfx_draw_waveform(const vorn_gfx_scope &) {}
void _vorn_gfx_draw_title() {}
void _vorn_gfx_draw_time() {}
void vorn_draw_status_page() {}
void _vorn_gfx_build_remap_tables() {}
void _vorn_gfx_set_screen_palette() {}
