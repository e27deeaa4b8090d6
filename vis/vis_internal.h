// Calls between the visualisation's own modules: the frame renderer's steps that the
// waveform, overlay and status-page modules provide, and the remap-table build that the
// start of the visualisation runs. Not for use outside vis/.
#pragma once

#include <cstdint>

// The scope samples of one frame: the current engine's two pointers and its scope
// length, taken once at the start of the frame. A null pointer reads as silence (0x8000);
// no sample at or beyond `length` is read.
struct vorn_gfx_scope {
    const uint16_t *left;   // left-channel samples, unsigned 16-bit, or null
    const uint16_t *right;  // right-channel samples, unsigned 16-bit, or null
    int length;             // entries readable through each pointer (0 or less: none)
};

// --- provided by the waveform and overlay modules ----------------------------------------
// Takes audio_engine_current's scope pointers and scope length for one frame (frame step 1).
vorn_gfx_scope _vorn_gfx_take_scope();
// Draws waveform `gfx_waveform` into `gfx_work_buffer`: 256 points, each after one
// decode step of audio_engine_current; advances `gfx_angle` for the polar waveforms.
void _vorn_gfx_draw_waveform(const vorn_gfx_scope &scope);
// Draws the scrolling title, outlined, on `vorn_gfx_buffer` when `show_track_title` is on
// and `title_passes_left` is not 0.
void _vorn_gfx_draw_title();
// Draws the elapsed or remaining time, outlined, at the bottom centre of `vorn_gfx_buffer`
// when `show_time_in_gfx_mode` is on (brings the time texts up to date first).
void _vorn_gfx_draw_time();
// Draws the graphics status page into `vorn_gfx_buffer` and, unless the GUI is on, copies
// it to the screen.
void vorn_draw_status_page();

// --- provided by the remap module ---------------------------------------------------------
// Builds the eleven remap tables into `gfx_remap_tables` (two vorn_gfx_rand draws per pixel
// for PEARLGLASS). The first step of vorn_gfx_init.
void _vorn_gfx_build_remap_tables();

// --- provided by the palette module --------------------------------------------------------
// Sets all 256 entries of `vorn_palette` on the screen without waiting for a retrace.
void _vorn_gfx_set_screen_palette();
