// Placeholders for the visualisation until it is built.
#include "vis/vis.h"
#include "vis/vis_internal.h"


void vorn_gfx_read_config() {}
void vorn_gfx_new_palette() {}
void vorn_gfx_render() {}

void _vorn_gfx_build_remap_tables() {}
void _vorn_gfx_set_screen_palette() {}
