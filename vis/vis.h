// The visualisation as the rest of the player sees it: start and stop, one frame per
// pass, a new palette, screenshots, and the waveform and modifier choice. Defined in vis/:
// vis_state.cpp (the globals, vorn_gfx_reset), vis_config.cpp (vorn_gfx_read_config), lifecycle.cpp
// (vorn_gfx_init, vorn_gfx_exit), choice.cpp (the waveform and
// modifier choice), palette.cpp (vorn_gfx_new_palette), render.cpp
// (vorn_gfx_render) and screenshot.cpp (vorn_gfx_screenshot).
#pragma once

#include <allegro.h>


extern BITMAP *vorn_gfx_buffer;            // the 320x200 8-bit frame buffer (null while off)
// The screen's 256 entries (6-bit components). 0 black, 1..251 the visualisation's
// colours, 252..254 the GUI's, 255 white (the GUI's background while the GUI is on).
extern PALETTE vorn_palette;
extern char gfx_driver_name[256];          // name of the graphics driver in use
// Number of waveforms and of image modifiers.
constexpr int VORN_WAVEFORMS = 11;
constexpr int VORN_MODIFIERS = 26;

extern int gfx_waveform;                              // current waveform, 0..10
extern int gfx_modifier;                              // current image modifier, 0..25
extern int gfx_waveform_enabled[VORN_WAVEFORMS];      // [gfx_waveforms] enable flags
extern int gfx_modifier_enabled[VORN_MODIFIERS];      // [gfx_modifiers] enable flags

// Reads [gfx_waveforms], [gfx_modifiers], [graphics] and the filter section.
void vorn_gfx_read_config();
// Starts the visualisation: -1 when it runs, 0 when it failed.
int vorn_gfx_init();
// Stops the visualisation (mode, timer, frame buffer).
void vorn_gfx_exit();
// Builds a new palette and sets it on the screen.
void vorn_gfx_new_palette();
// Renders one frame (or the status page) to the screen.
void vorn_gfx_render();
// Saves the screen to the first free "shot%03d.bmp".
void vorn_gfx_screenshot();
// The first enabled entry at or after `index` (0..count-1), going round cyclically; 0 when
// none of the `count` entries is enabled (a search then cannot hang the player).
int vorn_gfx_next_enabled(int index, const int *enabled, int count);
// The choice at a track start and on a beat: gfx_waveform = a random start (vorn_gfx_rand()
// % 11) stepped on to an enabled waveform; when `draw_modifier` is non-zero gfx_modifier =
// vorn_gfx_rand() % 26; then gfx_modifier stepped on to an enabled modifier either way.
void vorn_gfx_step_choice(int draw_modifier);
// Puts the visualisation's settings and state back to their program-start values (every
// waveform and modifier enabled, index 0 of each, no filter, black palette, angle and title
// row 0, the C library's generator, pacing on); leaves the pictures and remap tables alone.
void vorn_gfx_reset();
