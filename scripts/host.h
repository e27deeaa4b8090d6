// The script host: what both drivers share (the common symbols, the load sequence, calls by
// name, the release, the banner and the script-callable delay), and the LCD composition.
#pragma once

#include "platform/scripting/scriptengine.h"

#include <string>

// One host symbol a script may import: its name and the address of the function or variable.
struct script_symbol {
    const char *name;
    const void *address;
};

// Registers the 15 common symbols once (printf ... vorn_shared_float) and sets up what they
// reach: the port trace follows the developer flag, the COM ports get the devices named in
// [serial] com1..com4 of vorn.ini, the console's tracked row (wherey) counts the lines the
// scripts' printf writes, and gotoxy moves by steps from that row. Every later call returns
// at once.
void vorn_export_common_symbols();
// Registers `count` symbols of `table` in their order.
void script_register(const script_symbol *table, int count);
// The file a driver path names: resolved with DOS path rules; a relative path that names no
// file from the current directory is taken from the program's directory (beside vorn.ini).
std::string script_file(const char *path);
// Compiles `path` and creates its instance into `image` and `instance`. A failure prints
// "Failed to load <label> driver: <path>" or "Failed to instance <label> driver: <path>" and
// then why: "<path>: <reason>" for a file that is not there (such as "No such file or
// directory"), else the engine's error text; exits with -1 (vorn_fatal). `label` is "INPUT"
// or "LCD".
void script_load(const char *label, const char *path, scriptengine::scScript &image,
                 scriptengine::scInstance &instance);
// Calls the function `name` of `instance` with no arguments (a missing function does nothing).
// A script that crashes ends the program: "<label> driver crashed" and the engine's text
// (which names the script and the function), exit -1 through vorn_fatal (the exit handlers
// restore the terminal).
void script_call(const char *label, scriptengine::scInstance instance, const char *name);
// Frees the instance, then the image; both handles become null.
void script_release(scriptengine::scScript &image, scriptengine::scInstance &instance);
// Prints the driver banner: two lines of 70 '=' around `title` (with its newline), then the
// name, version, author, e-mail and description lines and two newlines. Texts are read up to
// their 256 bytes even when the script left no terminator.
void script_banner(const char *title, const char *name, float version, const char *author,
                   const char *email, const char *description);

// The scripts' `delay`: runs script_delay_tick back to back, at least once, until `ms`
// milliseconds have passed (a time of 0 or less runs one tick), giving up the time slice between
// ticks; it returns early once quit_flag is set. A signal's request ends the process at the
// next tick (wake::check_signal), however the script calls it. Faults inside are the player's
// own, not the script's.
void script_delay(int ms);
// One tick of the delay: the sleep timer's fade step, one decode step of the current track
// unless paused, and one run of the controls without seeking (results dropped).
void script_delay_tick();

// The LCD width in columns that the player composes for a [lcd] display_width (or a width a
// script wrote) of `width` columns: held to 4..40, the one place that range is written.
int lcd_width_held(int width);
// Composes lcd_line from the player state (the LCD driver's columns; see lcd_compose.cpp).
void lcd_compose_lines();
// The LCD scroll timer: sets lcd_refresh and moves lcd_scroll_pos on by one, back to 0 past the
// end of the text. Runs on Allegro's timer thread.
void lcd_scroll_timer();
// End marker of lcd_scroll_timer's code (for locking).
void lcd_scroll_timer_end();
