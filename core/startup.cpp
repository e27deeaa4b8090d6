// Start-up and shutdown of the player: vorn_init, the banner and usage texts, the exit
// handler that restores the cursor and the normal shutdown.
#include "core/startup.h"

#include "cd/cd.h"
#include "controls/controls.h"
#include "core/engine.h"
#include "core/fatal.h"
#include "core/id3.h"
#include "core/inifile.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/sleep.h"
#include "core/state.h"
#include "core/statusline.h"
#include "core/timetext.h"
#include "gui/gui.h"
#include "platform/system/alsaquiet.h"
#include "platform/sound/bgman.h"
#include "platform/sound/pulsedigi.h"
#include "platform/sound/fragsize.h"
#include "platform/console/console.h"
#include "platform/dos/dosrt.h"
#include "platform/system/terminal.h"
#include "scripts/scripts.h"
#include "vis/vis.h"
#include "platform/console/textsafe.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

// Prints the three-line banner between an empty line above and below.
void vorn_banner() {
    std::printf("\n");
    std::printf("<------------------------------ V O R N ------------------------------->\n");
    char middle[80];
    std::snprintf(middle, sizeof middle, "%-71s>", "<  MP3 Player for DOS, at home on Linux");
    std::printf("%s\n", middle);
    std::printf("<---------------------------------------------------------------------->\n\n");
}

// Prints how to start the player, with the program's own file name.
void vorn_usage(const char *program) {
    const std::string name = textsafe::printable(program);
    std::printf("Usage: \n\n");
    std::printf("%s song.mp3 {options}    : Play an MP3 file\n", name.c_str());
    std::printf("%s song.mp2 {options}    : Play an MP2 file\n", name.c_str());
    std::printf("%s song.m3u {options}    : Play a WinAmp playlist\n", name.c_str());
    std::printf("%s song.pls {options}    : Play a Sonique playlist\n", name.c_str());
    std::printf("\nSee README.TXT for a full list of options.\n");
}

// The settings file lives beside the program: take the executable's real path (argv[0]
// has no directory when the program was started through PATH), falling back to argv[0].
void vorn_find_ini_file(const char *argv0) {
    char exe[1024] = {0};
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) std::snprintf(exe, sizeof exe, "%s", argv0 ? argv0 : "vorn");
    std::memset(vorn_ini_file, 0, sizeof vorn_ini_file);
    // The size counts the terminator: the path may take 1023 characters.
    replace_filename(vorn_ini_file, exe, "vorn.ini", sizeof vorn_ini_file);
}

// Exit handler: shows the normal text cursor again and gives the terminal its mode back.
void vorn_restore_cursor() {
    console::_setcursortype(console::NORMALCURSOR);
    terminal::restore();
}

// The core's reset routines, one per group of records.
void vorn_core_reset() {
    vorn_options_reset();
    vorn_state_reset();
    vorn_playlist_reset();
    vorn_meter_reset();
    vorn_time_reset();
    vorn_id3_reset();
    vorn_sleep_reset();
    vorn_status_line_forget();
}

// Sets every subsystem's program-start values, which the settings and the command line then
// override (the player volume too, which [sound] digi_volume sets below), then brings up
// sound, the chosen audio engine, the key map and the timer.
void vorn_init() {
    vorn_core_reset();
    vorn_controls_reset();
    vorn_gfx_reset();
    vorn_gui_reset();
    vorn_cd_reset();
    vorn_scripts_reset();

    vorn_select_settings();
    const fragsize::held frag = fragsize::hold();
    if (frag.changed)
        std::printf("Warning: [sound] alsa_fragsize = %s is held to %d (sizes from %d to %d sample frames play).\n",
                    textsafe::printable(frag.asked.c_str()).c_str(), frag.frames, fragsize::MIN_FRAMES,
                    fragsize::MAX_FRAMES);
    reserve_voices(2, -1);
    set_volume_per_voice(0);
    // Autodetection tries a PulseAudio server first, then ALSA; [sound] digi_card names one.
    pulsedigi::register_driver();
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
        vorn_fatal("Unable to install Allegro sound driver\n%s\n", textsafe::printable(allegro_error).c_str());
    }
    fragsize::release();
    bgman::sound_installed();
    vorn_volume = get_config_int("[sound]", "digi_volume", vorn_volume);
    if (!audio_init(get_config_int("[audio_engine]", "engine", 0))) {
        vorn_fatal("Unable to initialise MP3 playback routines.\n");
    }
    keys_read_config();
    dosrt::lock_function(keypad_timeout_callback, keypad_timeout_callback_end);
    dosrt::lock_data(&timeout_flag, sizeof timeout_flag);
    // Allegro's timer thread starts with the first timer callback installed (platform/system/timer.h).
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

// The normal end of play: scripts, keyboard LEDs, visualisation, playlists and engine are
// released, then the program exits with 0 (or the track number with "-return_track").
void vorn_shutdown() {
    if (lcd_enabled) vorn_lcd_exit();
    if (input_driver_enabled) vorn_input_driver_exit();
    set_leds(-1);
    if (graphical_output) vorn_gfx_exit();
    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    if (vorn_developer) std::printf("\nGFX DRIVER: %s\n", gfx_driver_name);
    audio_exit();
    if (vorn_developer) alsaquiet::print_kept();
    if (return_track_enabled) {
        if (vorn_developer) std::printf("Returning tracks played: %d\n", vorn_track_number);
        std::fflush(stdout);
        std::exit(vorn_track_number);
    }
    std::fflush(stdout);
    std::exit(0);
}
