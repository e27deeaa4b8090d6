// Joystick set-up: detection, calibration with the user, the calibration written back into
// the settings file, and the [joystick_control] section read into the joystick map.
#include "controls/controls.h"

#include "core/fatal.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The joystick action names, indexed by jstick_slot.
const char *const slot_names[JSTICK_ACTIONS] = {
    "PREVIOUS_TRACK", "NEXT_TRACK", "NEXT_N_TRACKS", "PREVIOUS_N_TRACKS", "VOLUME_UP",
    "VOLUME_DOWN", "PAUSE", "SURROUND_SOUND", "RANDOM", "PREVIOUS_PLAYLIST", "NEXT_PLAYLIST",
    "REWIND", "FAST_FORWARD", "QUIT", "EXIT_CODE_1", "EXIT_CODE_2", "EXIT_CODE_3",
    "EXIT_CODE_4", "EXIT_CODE_5", "EXIT_CODE_6", "EXIT_CODE_7", "EXIT_CODE_8", "EXIT_CODE_9",
};

// One [joystick_control] key and the joystick state flag it stands for.
struct control {
    const char *key;
    int *flag;
};

// Reads a [joystick_control] value into a bounded buffer.
void read_value(const char *key, const char *def, char *out, std::size_t size) {
    vorn_copy_text(out, size, get_config_string("[joystick_control]", key, def));
}

// Waits, polling, until button 1 of joystick `n` is down and then up again. Also ends when
// the joystick can no longer be read, so that a pad pulled out does not hang the start.
void wait_for_button_1(int n) {
    while (!joy[n].button[0].b) {
        if (poll_joystick() != 0) return;
        wake::wait_ms(JSTICK_POLL_MS);
    }
    while (joy[n].button[0].b) {
        if (poll_joystick() != 0) return;
        wake::wait_ms(JSTICK_POLL_MS);
    }
}

// The loops' next joystick poll.
wake::time_point next_joystick_poll() {
    return wake::clock::now() + std::chrono::milliseconds(JSTICK_POLL_MS);
}

}  // namespace

// Points the slot of that name at the flag; NONE and unknown names change nothing.
void jstick_assign_action(int *flag, const char *name) {
    for (int i = 0; i < JSTICK_ACTIONS; ++i) {
        if (dosfs::iequal(name, slot_names[i])) {
            jstick_actions[i] = flag;
            return;
        }
    }
}

// Steps 4 to 6 of the set-up: every slot back at the zero flag, then volume_fine and the
// controls in their fixed order (the control read last wins a shared action).
void jstick_read_map() {
    for (int *&slot : jstick_actions) slot = &jstick_no_control;
    char value[256];
    read_value("volume_fine", "yes", value, sizeof value);
    volume_fine = dosfs::iequal(value, "YES") ? -1 : 0;
    const control controls[] = {
        {"up", &joy[0].stick[0].axis[1].d1},    {"down", &joy[0].stick[0].axis[1].d2},
        {"left", &joy[0].stick[0].axis[0].d1},  {"right", &joy[0].stick[0].axis[0].d2},
        {"fire1", &joy[0].button[0].b},         {"fire2", &joy[0].button[1].b},
        {"fire3", &joy[0].button[2].b},         {"fire4", &joy[0].button[3].b},
        {"fire5", &joy[0].button[4].b},         {"fire6", &joy[0].button[5].b},
        {"fire7", &joy[0].button[6].b},         {"fire8", &joy[0].button[7].b},
        {"up2", &joy[1].stick[0].axis[1].d1},   {"down2", &joy[1].stick[0].axis[1].d2},
        {"left2", &joy[1].stick[0].axis[0].d1}, {"right2", &joy[1].stick[0].axis[0].d2},
        {"fire21", &joy[1].button[0].b},        {"fire22", &joy[1].button[1].b},
    };
    for (const control &c : controls) {
        read_value(c.key, "NONE", value, sizeof value);
        jstick_assign_action(c.flag, value);
    }
}

// Installs the joystick (auto-detected), calibrates every stick that asks for it with the
// user's help, saves the calibration into vorn.ini and reads the joystick map.
void jstick_get_functionality() {
    // Whether the settings already name a joystick type (the user's choice, kept as it is).
    bool type_given = get_config_string("joystick", "joytype", nullptr) != nullptr;
    // Allegro on Linux "detects" its no-joystick driver when no pad is plugged in: that
    // counts as no joystick found, as a failed detection does.
    bool found = install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0;
    if (found) wake::add_source(next_joystick_poll);
    if (!found) {
        std::printf("Warning: No joystick found.\n");
        std::printf("         Joystick functionality will be disabled.\n");
    } else {
        if (vorn_developer && joystick_driver) {
            std::printf("Joystick detected as %s\n", joystick_driver->name);
            std::printf("  (%s)\n", joystick_driver->desc);
        }
        for (int n = 0; n < num_joysticks; ++n) {
            while (joy[n].flags & JOYFLAG_CALIBRATE) {
                const char *step = calibrate_joystick_name(n);
                std::printf("%s, and press button 1\n", step ? step : "");
                std::fflush(stdout);
                wait_for_button_1(n);
                if (calibrate_joystick(n) != 0) vorn_fatal("Error calibrating joystick!\n");
            }
        }
    }
    save_joystick_data(nullptr);
    // Saved after a start without a pad, the type would read "no joystick" (joytype 0), and
    // Allegro then takes that type instead of detecting: a pad plugged in later would never
    // be found. So the type is only kept when a joystick was found or the user set one.
    if (!found && !type_given) set_config_string("joystick", "joytype", nullptr);
    vorn_save_settings();
    jstick_read_map();
}
