// Definitions of the visualisation's shared state, with their program-start values.
#include "vis/vis_state.h"

#include <cstdlib>

BITMAP *vorn_gfx_buffer = nullptr;
int gfx_waveform = 0;
int gfx_modifier = 0;
int gfx_waveform_enabled[VORN_WAVEFORMS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int gfx_modifier_enabled[VORN_MODIFIERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int gfx_filter_kernel[3][3] = {};
int gfx_filter_divisor = 0;
float gfx_filter_reciprocal = 0.0f;

PALETTE vorn_palette = {};

BITMAP *gfx_work_buffer = nullptr;
float gfx_angle = 0.0f;

gfx_remap_entry gfx_remap_tables[VORN_REMAP_TABLES][VORN_GFX_W][VORN_GFX_H] = {};

std::atomic<int> title_row{0};

// Forwards to the C library's generator (the program's one random sequence).
static int vorn_gfx_std_rand() { return std::rand(); }
int (*vorn_gfx_rand)() = vorn_gfx_std_rand;

int vorn_gfx_pacing = -1;
