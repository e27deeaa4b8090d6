// Calls between the visualisation's own modules: the frame renderer's steps that the
// waveform, overlay and status-page modules provide, and the remap-table build that the
// start of the visualisation runs. Not for use outside vis/ (but by its tests). Each
// section names the file that defines it.
#pragma once

#include <cstdint>

struct BITMAP;

// The scope samples of one frame: the current engine's two pointers and its scope
// length, taken once at the start of the frame. A null pointer reads as silence (0x8000);
// no sample at or beyond `length` is read.
struct vorn_gfx_scope {
    const uint16_t *left;   // left-channel samples, unsigned 16-bit, or null
    const uint16_t *right;  // right-channel samples, unsigned 16-bit, or null
    int length;             // entries readable through each pointer (0 or less: none)
};

// --- waveforms.cpp, overlays.cpp, status_page.cpp --------------------------------------------
// Takes audio_engine_current's scope pointers and scope length for one frame (frame step 1).
vorn_gfx_scope _vorn_gfx_take_scope();
// Draws waveform `gfx_waveform` into `gfx_work_buffer`: 256 points, each after one
// decode step of audio_engine_current, all read through the pointers of `scope` (taken at
// the start of the frame); advances `gfx_angle` for the polar waveforms.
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

// --- raster.cpp ------------------------------------------------------------------------------
// Allegro's `line` from (x1, y1) to (x2, y2) in `colour`, the very same pixels, written
// straight into the rows of an 8-bit memory bitmap (clipping on, solid drawing mode);
// any other bitmap or mode is drawn by Allegro.
void _vorn_gfx_line(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour);
// Allegro's `circle` of `radius` about (x, y) in `colour`, the very same pixels, written
// from a record of the pixels Allegro sets for that radius (made on the radius's first use)
// on the same bitmaps as _vorn_gfx_line; a radius outside 0..127 is drawn by Allegro.
void _vorn_gfx_circle(BITMAP *bmp, int x, int y, int radius, int colour);

// --- remap.cpp -------------------------------------------------------------------------------
// Builds the eleven remap tables into `gfx_remap_tables` (two vorn_gfx_rand draws per pixel
// for PEARLGLASS). The first step of vorn_gfx_init.
void _vorn_gfx_build_remap_tables();
// Makes `gfx_remap_offsets` from `gfx_remap_tables` (an entry outside the picture is
// reduced into it, so no offset ever leaves the picture). The build calls it; whatever
// else writes the tables must call it before the next frame.
void _vorn_gfx_index_remap_tables();

// --- vis_config.cpp --------------------------------------------------------------------------
// 1.0 / divisor rounded to single precision; +infinity for a divisor of 0.
float _vorn_gfx_reciprocal(int divisor);

// --- choice.cpp ------------------------------------------------------------------------------
// Draws vorn_gfx_rand() % count again and again until `enabled` is set for the result,
// and gives it: the choice is uniform among the enabled entries. With no entry enabled it
// gives 0 and draws nothing (never loops forever). The first choice of vorn_gfx_init.
int _vorn_gfx_draw_enabled(const int *enabled, int count);

// --- filter.cpp, modifiers.cpp, clipped_blit.cpp, pacing.cpp ---------------------------------
// Runs the 3x3 filter over `bmp` (an 8-bit memory bitmap of at least 3x3) in place: rows 1
// to h-2, columns 1 to w-2, each result written at once and kept within 0..251.
void _vorn_gfx_filter(BITMAP *bmp);
// The filter's result for one weighted sum: trunc(sum * reciprocal) in double, clamped to
// 0..251; 0 when the product is not finite or lies outside the 32-bit range.
int _vorn_gfx_filter_value(int64_t sum, float reciprocal);
// Maps `src` into `dst` (both 320x200, 8-bit) by image modifier `modifier` (0..25); an
// index out of range does nothing. May advance `gfx_angle` (SINZOOM, INVSINZOOM).
void _vorn_gfx_apply_modifier(int modifier, BITMAP *src, BITMAP *dst);
// stretch_blit with the source rectangle first clipped to `src` (and the destination moved
// and shrunk with it), so no pixel outside the source bitmap is ever read. Sizes below 1
// draw nothing.
void _vorn_gfx_stretch_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int sw, int sh,
                            int dx, int dy, int dw, int dh);
// Holds the frame that ends now to 1/70 s after the previous one (when vorn_gfx_pacing is
// on); a frame that comes later than one period starts the count afresh.
void _vorn_gfx_pace_frame();

// --- palette.cpp -----------------------------------------------------------------------------
// Sets all 256 entries of `vorn_palette` on the screen without waiting for a retrace.
void _vorn_gfx_set_screen_palette();
// Fills entries first..last of `vorn_palette` with a straight gradient from (r0, g0, b0) to
// (r1, g1, b1) (6-bit components); does not set the screen palette. Nothing happens when
// last < first. Unused by the player itself.
void vorn_gfx_palette_gradient(int first, int last, float r0, float g0, float b0,
                               float r1, float g1, float b1);
