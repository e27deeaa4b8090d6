// The visualisation's shared state: the globals that several of its modules read and
// write (settings, palette, frame and work pictures, remap tables, filter, angle, title
// row). Every definition, with its program-start value, is in vis_state.cpp.
#pragma once

#include <allegro.h>

#include <atomic>
#include <cstdint>

#include "vis/vis.h"

// Picture size of the visualisation, in pixels.
constexpr int VORN_GFX_W = 320;
constexpr int VORN_GFX_H = 200;
// Modifier index of the first remap-table modifier (SPIRAL_LEFT), and the table count.
constexpr int VORN_FIRST_REMAP_MODIFIER = 15;
constexpr int VORN_REMAP_TABLES = 11;
// Highest palette index the filter writes (the top of the gradient range).
constexpr int VORN_GFX_TOP_COLOUR = 251;

// --- settings ([gfx_waveforms], [gfx_modifiers], the filter section) -------------
// gfx_waveform_enabled, gfx_modifier_enabled, gfx_waveform, gfx_modifier: vis/vis.h.

// Filter weights, by column: [c][r] weighs the neighbour at column offset c-1 and row
// offset r-1 of the filtered pixel (r = 0 is the row above).
extern int gfx_filter_kernel[3][3];
// The filter section's `divisor`, as read (0 when missing).
extern int gfx_filter_divisor;
// 1.0f / gfx_filter_divisor in single precision (infinite for a divisor of 0).
extern float gfx_filter_reciprocal;

// --- palette ---------------------------------------------------------------------------
// vorn_palette: vis/vis.h.

// --- pictures --------------------------------------------------------------------------
// vorn_gfx_buffer (the frame buffer): vis/vis.h.
// The work picture (320x200, 8-bit): the modifier writes it, the waveform draws on it, and
// it is copied into the frame buffer. Made on the first frame drawn; lives to the end.
extern BITMAP *gfx_work_buffer;

// Shared angle in degrees (single precision); 0 at program start, never reset.
extern float gfx_angle;

// --- remap tables ----------------------------------------------------------------------
// One source point of a remap table: column 0..319, row 0..199.
struct gfx_remap_entry {
    int32_t sx;
    int32_t sy;
};
// Table k serves modifier 15 + k; indexed [table][column][row]. Zero before the first build.
extern gfx_remap_entry gfx_remap_tables[VORN_REMAP_TABLES][VORN_GFX_W][VORN_GFX_H];
// The same tables as the frame reads them: for each destination pixel, row by row, the
// offset row * 320 + column of its source pixel. Made from gfx_remap_tables by
// _vorn_gfx_index_remap_tables (the table build ends with it); zero before then.
extern uint16_t gfx_remap_offsets[VORN_REMAP_TABLES][VORN_GFX_W * VORN_GFX_H];

// --- title -------------------------------------------------------------------------------
// Pixel row of the scrolling title, 0..189; written by the title timer (timer thread).
extern std::atomic<int> title_row;

// --- random numbers ----------------------------------------------------------------------
// The visualisation's random draws (palette, PEARLGLASS, title row, BLOBS) all go through
// this pointer; it is std::rand, and tests point it at a scripted sequence. Never negative.
extern int (*vorn_gfx_rand)();

// --- frame pacing ------------------------------------------------------------------------
// When non-zero (the default), vorn_gfx_render holds each frame to 1/70 s, the refresh
// rate of the 320x200 mode. Tests and benchmarks turn it off.
extern int vorn_gfx_pacing;
