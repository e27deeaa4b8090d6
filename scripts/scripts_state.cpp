// The driver scripts' records and globals, and the routine that gives them their
// program-start values (before main, from vorn_init, and for tests).
#include "scripts/scripts.h"

#include <cstring>

using scriptengine::scInstance;
using scriptengine::scScript;

// Holds the state shared with the input and LCD driver scripts as plain globals, and one routine
// that assigns every one of them. A namespace-scope initialiser at the end calls that routine
// during static initialisation, and later calls bring back the same values.
int common_symbols_pending;
int32_t vorn_shared_int;
char vorn_shared_char[1024];
int32_t vorn_shared_long;
float vorn_shared_float;

char input_driver_name[256];
char input_driver_author[256];
char input_driver_author_email[256];
char input_driver_description[256];
float input_driver_version;
int32_t input_driver_return_value;
scScript input_driver_script;
scInstance input_driver_instance;

char lcd_surround_symbol;
char lcd_play_symbol;
char lcd_random_symbol;
char lcd_rew_symbol;
char lcd_continuous_symbol;
char lcd_driver_name[256];
char lcd_driver_author[256];
char lcd_driver_author_email[256];
char lcd_driver_description[256];
float lcd_driver_version;
int lcd_display_width;
int lcd_display_lines;
int scroll_speed;
char lcd_line[2][41];
// Only this length is atomic; the text in lcd_line is plain memory and gets no protection from it.
std::atomic<int> lcd_scroll_length;
scScript lcd_driver_script;
scInstance lcd_driver_instance;

// A global added above needs a line here too, or it keeps its old value across a repeated reset.
void vorn_scripts_reset() {
    common_symbols_pending = 1;
    vorn_shared_int = 0;
    // sizeof gives the full 1024 bytes only while this is a true array; with a pointer it would
    // clear just the pointer's size.
    std::memset(vorn_shared_char, 0, sizeof vorn_shared_char);
    vorn_shared_long = 0;
    vorn_shared_float = 0.0f;

    std::memset(input_driver_name, 0, sizeof input_driver_name);
    std::memset(input_driver_author, 0, sizeof input_driver_author);
    std::memset(input_driver_author_email, 0, sizeof input_driver_author_email);
    std::memset(input_driver_description, 0, sizeof input_driver_description);
    input_driver_version = 0.0f;
    input_driver_return_value = 0;
    // The handles are simply overwritten with null, with no explicit unload call before.
    input_driver_script = nullptr;
    input_driver_instance = nullptr;

    lcd_surround_symbol = 0;
    lcd_play_symbol = 0;
    lcd_random_symbol = 0;
    lcd_rew_symbol = 0;
    lcd_continuous_symbol = 'C';
    std::memset(lcd_driver_name, 0, sizeof lcd_driver_name);
    std::memset(lcd_driver_author, 0, sizeof lcd_driver_author);
    std::memset(lcd_driver_author_email, 0, sizeof lcd_driver_author_email);
    std::memset(lcd_driver_description, 0, sizeof lcd_driver_description);
    lcd_driver_version = 0.0f;
    lcd_display_width = 0;
    lcd_display_lines = 0;
    scroll_speed = 4;
    // Clears both rows at once, 2 * 41 = 82 bytes, so each reads as an empty string.
    std::memset(lcd_line, 0, sizeof lcd_line);
    lcd_scroll_length = 0;
    lcd_driver_script = nullptr;
    lcd_driver_instance = nullptr;
}

namespace {
// The scripts' records hold their program-start values before main runs.
[[maybe_unused]] const bool scripts_at_start = (vorn_scripts_reset(), true);
}  // namespace
