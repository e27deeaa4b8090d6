// The input-driver script: loaded while the command line is parsed ("-indrv"), polled on every
// run of the controls, released at the normal shutdown.
#include "scripts/host.h"

#include "controls/controls.h"
#include "core/inifile.h"
#include "core/state.h"
#include "platform/console/console.h"
#include "scripts/scripts.h"

#include <allegro.h>
#include <string>

namespace {

constexpr const char *LABEL = "INPUT";

#define ACTION(name) {#name, reinterpret_cast<const void *>(&name)}

// The input script's own symbols, after the common ones, in their order.
const script_symbol input_symbols[] = {
    {"input_driver_name", input_driver_name},
    {"input_driver_author", input_driver_author},
    {"input_driver_author_email", input_driver_author_email},
    {"input_driver_description", input_driver_description},
    {"input_driver_version", &input_driver_version},
    {"input_driver_return_value", &input_driver_return_value},
    {"kbhit", reinterpret_cast<const void *>(&console::kbhit)},
    {"getch", reinterpret_cast<const void *>(&console::getch)},
    {"remove_keyboard", reinterpret_cast<const void *>(&vorn_input_remove_keyboard)},
    ACTION(util_quit),
    ACTION(util_screenshot),
    ACTION(util_previous_track),
    ACTION(util_next_track),
    ACTION(util_random_toggle),
    ACTION(util_scroll_track_title),
    ACTION(util_surround_toggle),
    ACTION(util_volume_up),
    ACTION(util_volume_down),
    ACTION(util_graphics_toggle),
    ACTION(util_pause),
    ACTION(util_pad),
    ACTION(util_previous_playlist),
    ACTION(util_next_playlist),
    ACTION(util_rewind),
    ACTION(util_fast_forward),
    ACTION(util_continuous_toggle),
    ACTION(util_sync_toggle),
    ACTION(util_time_remain_toggle),
    ACTION(util_previous_n_tracks),
    ACTION(util_next_n_tracks),
};

#undef ACTION

// Registers the symbols and loads the script at `path`; returns only on success.
void vorn_input_driver_load(const char *path) {
    vorn_export_common_symbols();
    script_register(input_symbols, static_cast<int>(sizeof input_symbols / sizeof input_symbols[0]));
    script_load(LABEL, path, input_driver_script, input_driver_instance);
}

}  // namespace

// A second "-indrv" first releases the instance the first one started: only the later one is
// polled and released, and the earlier one's memory is not lost.
void vorn_input_driver_start() {
    if (input_driver_instance || input_driver_script) script_release(input_driver_script, input_driver_instance);
    vorn_select_settings();
    const char *named = get_config_string("[input]", "driver", "NONE");
    const std::string path = named ? named : "NONE";
    vorn_input_driver_load(path.c_str());
    script_call(LABEL, input_driver_instance, "input_driver_init");
    script_banner("VORN INPUT Driver\n", input_driver_name, input_driver_version, input_driver_author,
                  input_driver_author_email, input_driver_description);
}

// The poll: the script's function, then the value it left (not reset by the player).
int vorn_input_driver_poll() {
    script_call(LABEL, input_driver_instance, "input_driver_poll");
    return input_driver_return_value;
}

// Releases the script at the normal shutdown.
void vorn_input_driver_exit() { script_release(input_driver_script, input_driver_instance); }

// Calls any function of the input script by name.
void vorn_input_driver_call(const char *name) { script_call(LABEL, input_driver_instance, name); }

// The script takes the keyboard: from now on the key map is not tested, and the keys typed in
// the terminal go to the script's kbhit and getch. Allegro's keyboard is installed again
// underneath (unless "-keypadhack" took it away), so that the keys typed in the player's
// window reach kbhit and getch the same way: the X window has no keys of its own otherwise.
void vorn_input_remove_keyboard() {
    keyboard_removed = -1;
    remove_keyboard();
    if (keypadhack_enabled) return;
    vorn_install_keyboard();
    console::take_window_keys(true);
}
