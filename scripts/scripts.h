// Driver scripts: the input driver ("-indrv", [input] driver) and the LCD driver ("-lcd",
// [lcd] driver), user-written C files compiled at start-up by the script engine
// (platform/scripting/scriptengine.h) and called by name. This header is what the rest of the player
// uses, and the records and globals of the subsystem (all defined in scripts_state.cpp). The
// calls are defined in input_driver.cpp (vorn_input_driver_*, vorn_input_remove_keyboard) and
// lcd_driver.cpp (vorn_lcd_*), beside scripts_state.cpp (vorn_scripts_reset).
#pragma once

#include "platform/scripting/scriptengine.h"

#include <atomic>
#include <cstdint>

// --- shared by both drivers ----------------------------------------------------------------
extern int common_symbols_pending;        // 1 until the 15 common symbols are registered
// Four variables only the scripts use, so the two drivers can share data.
extern int32_t vorn_shared_int;
extern char vorn_shared_char[1024];
extern int32_t vorn_shared_long;          // the script language's 32-bit `long`
extern float vorn_shared_float;

// --- the input driver -------------------------------------------------------------------------
// Texts and version for the banner, filled by the script (normally in input_driver_init).
extern char input_driver_name[256];
extern char input_driver_author[256];
extern char input_driver_author_email[256];
extern char input_driver_description[256];
extern float input_driver_version;
extern int32_t input_driver_return_value; // handed to the dispatcher after every poll
extern scriptengine::scScript input_driver_script;      // the compiled image (null until loaded)
extern scriptengine::scInstance input_driver_instance;  // its instance (null until loaded)

// --- the LCD driver ---------------------------------------------------------------------------
// The characters the composed lines use; the script sets them (0 at start, 'C' for continuous).
extern char lcd_surround_symbol;          // row 0, last column, while surround is on
extern char lcd_play_symbol;              // in "PLAY%c " and "FFWD%c%c"
extern char lcd_random_symbol;            // row 0, last column but one, while random play is on
extern char lcd_rew_symbol;               // in "%c%cREW "
extern char lcd_continuous_symbol;        // row 0, last column but two, while continuous play is on
extern char lcd_driver_name[256];
extern char lcd_driver_author[256];
extern char lcd_driver_author_email[256];
extern char lcd_driver_description[256];
extern float lcd_driver_version;
extern int lcd_display_width;             // [lcd] display_width: columns composed, 4..40 (0 until the start)
extern int lcd_display_lines;             // [lcd] display_lines: for the script only (0 until the start)
extern int scroll_speed;                  // [lcd] scroll_speed: scroll ticks per second, at least 1
extern char lcd_line[2][41];              // the two composed rows, each NUL-terminated
// Length of lcd_scroll_text as the foreground last measured it; the scroll timer (on Allegro's
// timer thread) wraps its position with it instead of reading the text the foreground writes.
extern std::atomic<int> lcd_scroll_length;
extern scriptengine::scScript lcd_driver_script;
extern scriptengine::scInstance lcd_driver_instance;

// --- what the player calls -------------------------------------------------------------------
// "-indrv": reads [input] driver, loads the script, runs its input_driver_init and prints the
// banner. Given again, the earlier instance is released first. Failures exit with -1.
void vorn_input_driver_start();
// Runs the input script's input_driver_poll; then the value of input_driver_return_value.
int vorn_input_driver_poll();
// Releases the input script (instance, then image).
void vorn_input_driver_exit();
// Calls the input script's function `name` (nothing in the player calls it).
void vorn_input_driver_call(const char *name);
// The script's remove_keyboard: keyboard_removed = -1 and Allegro's keyboard handler goes.
void vorn_input_remove_keyboard();

// "-lcd": reads [lcd], loads the script, runs its lcd_driver_init, installs the scroll timer
// and prints the banner. Failures exit with -1.
void vorn_lcd_init();
// While lcd_refresh is set: composes lcd_line and has the script draw it (lcd_driver_home,
// then lcd_driver_printf); then clears lcd_refresh. Every pass of the track and CD loops.
void vorn_lcd_update();
// Removes the scroll timer, calls the script's lcd_clear and releases the script.
void vorn_lcd_exit();
// Calls the LCD script's function `name` (nothing in the player calls it).
void vorn_lcd_call(const char *name);
// Puts the scripts' records back to their program-start values: no script loaded (never call
// it while one is), empty texts, the symbols and sizes at 0, scroll_speed 4 (for vorn_init and
// tests; scripts_state.cpp).
void vorn_scripts_reset();
