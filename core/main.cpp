// Program entry: brings the player up in its fixed order, then runs the track loop.
#include "controls/controls.h"
#include "core/cmdline.h"
#include "core/config.h"
#include "core/engine.h"
#include "core/options.h"
#include "core/startup.h"
#include "core/trackloop.h"
#include "core/playlist.h"
#include "core/sleep.h"
#include "core/state.h"
#include "cd/cd.h"
#include "gui/gui.h"
#include "platform/system/alsaquiet.h"
#include "platform/sound/bgman.h"
#include "platform/console/console.h"
#include "platform/system/dosfs.h"
#include "platform/dos/dosrt.h"
#include "platform/system/signals.h"
#include "platform/system/terminal.h"
#include "platform/system/wake.h"
#include "platform/system/xlost.h"
#include "scripts/scripts.h"
#include "vis/vis.h"
#include "platform/console/textsafe.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Plays the start-up file once, with no display and no other input than ESC and the
// joystick's quit control.
void play_startup_file() {
    const char *name = get_config_string("[options]", "startup_mp3", "NONE");
    std::snprintf(current_filename, sizeof current_filename, "%s", name ? name : "NONE");
    if (ustricmp(current_filename, "NONE") == 0) return;
    if (!dosfs::exists(current_filename)) {
        std::printf("ERROR: Startup MP3 '%s' doesn't exist!\n", textsafe::printable(current_filename).c_str());
        return;
    }
    audio_engine *e = audio_engine_current;
    if (!e->open(current_filename)) {
        std::printf("ERROR: Couldn't load startup MP3 '%s'\n", textsafe::printable(current_filename).c_str());
        return;
    }
    for (;;) {
        vorn_sleep_poll();
        poll_joystick();
        if (keyboard_needs_poll()) poll_keyboard();
        vorn_poll_keys();
        if (key[KEY_ESC] || *jstick_actions[JSTICK_QUIT]) break;
        const int r = e->decode_frame();
        if (r < 0) break;
        // Between steps the loop waits for a free buffer or a key, at once when this step
        // filled a buffer (another may be free).
        if (r > 0) wake::skip_next();
        dosrt::yield();
    }
    e->close(current_filename);
}

}  // namespace

int main(int argc, char **argv) {
    // The manners of a Unix program, before anything else: no file lands on a closed standard
    // stream; lines printed to a pipe or a file go out as they are printed; a signal's way
    // out runs last of all exit handlers; Allegro's background work runs on the player's own
    // manager; a lost X server ends the player with one line.
    terminal::open_standard_streams();
    if (!terminal::stdout_is_tty()) std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wake::init();
    wake::install_exit_by_signal();
    bgman::install();
    xlost::install();

    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "-cd") == 0) cd_mode = 1;

    set_uformat(U_ASCII);
    alsaquiet::install();
    // Allegro's own signal handlers are live from inside allegro_init until the player's
    // replace them; the signals are held meanwhile, and one sent then ends the player here.
    signals::hold();
    if (allegro_init() != 0) {
        std::printf("vorn needs an X display, and none could be opened: set DISPLAY to a running X server%s%s%s.\n",
                    allegro_error[0] ? " (" : "", textsafe::printable(allegro_error).c_str(), allegro_error[0] ? ")" : "");
        return -1;
    }
    signals::install();
    wake::check_signal();
    vorn_banner();
    // A command line with nothing to play (no argument, or only options, folders and other
    // files) is a mistake of the user's: it says how to start the player, as a bare vorn does.
    if (!cd_mode && !vorn_commandline_names_media(argc, argv)) {
        vorn_usage(dosfs::get_filename(argv[0]));
        std::exit(-1);
    }
    vorn_find_ini_file(argv[0]);
    vorn_init();

    std::atexit(vorn_restore_cursor);
    terminal::init();
    console::_setcursortype(console::NOCURSOR);

    int menu = vorn_read_config();
    menu |= vorn_parse_commandline(argc, argv);
    if (vorn_developer) std::printf("Audio engine = %s\n", audio_engine_current->description);

    if (!keypadhack_enabled && !keyboard_removed) vorn_install_keyboard();
    if (vorn_developer) std::printf("Calling jstick_get_functionality()\n");
    jstick_get_functionality();
    if (lcd_enabled) vorn_lcd_init();
    if (cd_mode) vorn_cd_play();
    cd_mode = 0;
    track_end_flag = 0;
    quit_flag = 0;

    if (use_gui) {
        vorn_gui_init();
        vorn_gui_build();
    }
    if (vorn_developer) std::printf("vorn_ini_file = %s\n", textsafe::printable(vorn_ini_file).c_str());

    if (vorn_metaplaylist_size > 0) {
        if (vorn_metaplaylist_size >= 2) {
            if (random_playlists) vorn_shuffle_metaplaylist();
            std::printf("\nPlaylist List\n");
            std::printf("=============\n\n");
            for (int i = 0; i < vorn_metaplaylist_size; ++i)
                std::printf("%3d : %s\n", i + 1,
                            textsafe::printable(vorn_metaplaylist[vorn_metaplaylist_order[i]].filename).c_str());
            std::printf("\n");
        }
        playlist_mode = -1;
        vorn_metaplaylist_entry = 0;
        vorn_create_playlist(vorn_metaplaylist[vorn_metaplaylist_order[0]].filename);
    }
    vorn_draw_random_order(vorn_playlist_order, vorn_playlist_size);

    if (vorn_developer) {
        std::printf("\nSOUND DRIVER:\n");
        std::printf("name        : %s\n", digi_driver->name);
        std::printf("description : %s\n", digi_driver->desc);
    }
    if (menu) vorn_options_menu();
    play_startup_file();

    vorn_clear_keys();
    // Waits for the joystick's quit control to be released (not for a pad that went away).
    while (*jstick_actions[JSTICK_QUIT]) {
        if (poll_joystick() != 0) break;
        wake::wait_ms(JSTICK_POLL_MS);
    }

    if (graphical_output) {
        if (vorn_developer) {
            std::printf("\nmain():");
            std::printf("  calling vorn_gfx_init()\n");
        }
        graphical_output = vorn_gfx_init();
        if (!graphical_output) std::printf("Failed to initialise graphics module.\n");
    }
    if (use_gui) {
        if (graphical_output)
            vorn_gui_set_window_content(gui_vis_window, vorn_gfx_buffer);
        else
            vorn_gui_set_window_visible(gui_vis_window, 0);
    }

    if (playlist_mode) {
        // An empty first playlist hands over to the next playlist file.
        vorn_take_next_track();
    }
    vorn_prepare_track_name();
    vorn_track_number = 1;
    if (use_gui) vorn_gui_fill_playlist();
    vorn_track_loop();
}
END_OF_MAIN()
