// Definitions of the visualisation's shared state, and their program-start values.
#include "vis/vis_state.h"

#include <cstdlib>
#include <cstring>

BITMAP *vorn_gfx_buffer = nullptr;
char gfx_driver_name[256];
int gfx_waveform;
int gfx_modifier;
int gfx_waveform_enabled[VORN_WAVEFORMS];
int gfx_modifier_enabled[VORN_MODIFIERS];

int gfx_filter_kernel[3][3];
int gfx_filter_divisor;
float gfx_filter_reciprocal;

PALETTE vorn_palette;

BITMAP *gfx_work_buffer = nullptr;
float gfx_angle;

gfx_remap_entry gfx_remap_tables[VORN_REMAP_TABLES][VORN_GFX_W][VORN_GFX_H] = {};
uint16_t gfx_remap_offsets[VORN_REMAP_TABLES][VORN_GFX_W * VORN_GFX_H] = {};

std::atomic<int> title_row;

namespace {

// Forwards to the C library's generator (the program's one random sequence).
int vorn_gfx_std_rand() { return std::rand(); }

}  // namespace

int (*vorn_gfx_rand)();
int vorn_gfx_pacing;

// Every waveform and modifier enabled and the first of each chosen, no filter read, a black
// palette, the angle and title row at 0, the C library's generator and paced frames. The
// pictures and the remap tables are not touched: the lifecycle and the renderer own the
// pictures, and the tables are built at every start of the visualisation.
void vorn_gfx_reset() {
    std::memset(gfx_driver_name, 0, sizeof gfx_driver_name);
    gfx_waveform = 0;
    gfx_modifier = 0;
    for (int &e : gfx_waveform_enabled) e = -1;
    for (int &e : gfx_modifier_enabled) e = -1;
    std::memset(gfx_filter_kernel, 0, sizeof gfx_filter_kernel);
    gfx_filter_divisor = 0;
    gfx_filter_reciprocal = 0.0f;
    std::memset(vorn_palette, 0, sizeof vorn_palette);
    gfx_angle = 0.0f;
    title_row = 0;
    vorn_gfx_rand = vorn_gfx_std_rand;
    vorn_gfx_pacing = -1;
}

namespace {
// The visualisation holds its program-start values before main runs.
[[maybe_unused]] const bool vis_at_start = (vorn_gfx_reset(), true);
}  // namespace
