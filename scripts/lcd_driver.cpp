// The LCD-driver script: started after the joystick set-up ("-lcd"), handed the composed rows
// at every refresh, scrolled by a timer, released first at the normal shutdown.
#include "scripts/host.h"

#include "core/engine.h"
#include "core/id3.h"
#include "core/meter.h"
#include "core/options.h"
#include "core/playlist.h"
#include "core/inifile.h"
#include "core/state.h"
#include "platform/dos/dosrt.h"
#include "platform/system/wake.h"
#include "scripts/scripts.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char *LABEL = "LCD";

// The LCD script's own symbols, after the common ones, in their order. vorn_surround is the
// surround field of the engine that is current now.
void register_lcd_symbols() {
    const script_symbol lcd_symbols[] = {
        {"lcd_surround_symbol", &lcd_surround_symbol},
        {"lcd_play_symbol", &lcd_play_symbol},
        {"lcd_random_symbol", &lcd_random_symbol},
        {"lcd_rew_symbol", &lcd_rew_symbol},
        {"lcd_continuous_symbol", &lcd_continuous_symbol},
        {"lcd_driver_name", lcd_driver_name},
        {"lcd_driver_author", lcd_driver_author},
        {"lcd_driver_author_email", lcd_driver_author_email},
        {"lcd_driver_description", lcd_driver_description},
        {"lcd_driver_version", &lcd_driver_version},
        {"lcd_display_width", &lcd_display_width},
        {"lcd_display_lines", &lcd_display_lines},
        {"lcd_line", lcd_line},
        {"vorn_vu", &vorn_vu},
        {"vorn_random_play", &vorn_random_play},
        {"vorn_surround", audio_engine_current ? &audio_engine_current->surround : nullptr},
        {"vorn_paused", &vorn_paused},
        {"vorn_volume", &vorn_volume},
        {"vorn_status", vorn_status},
        {"vorn_filename", vorn_filename},
        {"vorn_playlist_filename", vorn_playlist_filename},
        {"vorn_playlist_filename_short", vorn_playlist_filename_short},
        {"vorn_id3_title", vorn_id3_tag.title},
        {"vorn_id3_artist", vorn_id3_tag.artist},
        {"vorn_id3_album", vorn_id3_tag.album},
        {"vorn_id3_year", vorn_id3_tag.year},
        {"vorn_id3_comment", vorn_id3_tag.comment},
        {"vorn_id3_genre", vorn_id3_genre},
        {"vorn_time", vorn_time},
        {"vorn_time_remaining", vorn_time_remaining},
        {"vorn_track_number", &vorn_track_number},
        {"vorn_selection_buffer", vorn_selection_buffer},
        {"vorn_state", &vorn_state},
    };
    script_register(lcd_symbols, static_cast<int>(sizeof lcd_symbols / sizeof lcd_symbols[0]));
}

// Registers the symbols and loads the script at `path`; returns only on success.
void lcd_load_driver(const char *path) {
    vorn_export_common_symbols();
    register_lcd_symbols();
    script_load(LABEL, path, lcd_driver_script, lcd_driver_instance);
}

// Measures the scroll text for the timer (see lcd_scroll_length).
void publish_scroll_length() {
    lcd_scroll_length = static_cast<int>(strnlen(lcd_scroll_text, sizeof lcd_scroll_text));
}

}  // namespace

// The settings are read only after the script's init, so the script sees 0 for the sizes
// there. A width outside 4..40 is held to that range (lcd_width_held) and a scroll speed
// below 1 counts as 1.
void vorn_lcd_init() {
    vorn_select_settings();
    const char *named = get_config_string("[lcd]", "driver", "NONE");
    const std::string path = named ? named : "NONE";
    lcd_load_driver(path.c_str());
    script_call(LABEL, lcd_driver_instance, "lcd_driver_init");

    scroll_speed = std::max(1, get_config_int("[lcd]", "scroll_speed", 4));
    lcd_display_width = lcd_width_held(get_config_int("[lcd]", "display_width", 16));
    lcd_display_lines = get_config_int("[lcd]", "display_lines", 2);
    lcd_refresh = 0;
    lcd_scroll_pos = 0;
    std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%*c\n", lcd_display_width, ' ');
    publish_scroll_length();

    dosrt::lock_function(lcd_scroll_timer, lcd_scroll_timer_end);
    dosrt::lock_data(&lcd_scroll_pos, sizeof lcd_scroll_pos);
    dosrt::lock_data(&lcd_refresh, sizeof lcd_refresh);
    dosrt::lock_data(&lcd_scroll_length, sizeof lcd_scroll_length);
    install_int_ex(lcd_scroll_timer, std::max(1L, BPS_TO_TIMER(scroll_speed)));

    script_banner("VORN LCD Driver\n", lcd_driver_name, lcd_driver_version, lcd_driver_author,
                  lcd_driver_author_email, lcd_driver_description);
}

// The position runs from 0 to the text's length inclusive. The step is one atomic exchange, so
// a reset to 0 by the foreground (a new track) is never overwritten by a stale position.
void lcd_scroll_timer() {
    lcd_refresh = -1;
    wake::notify();
    const int length = lcd_scroll_length.load();
    int pos = lcd_scroll_pos.load();
    int next;
    do {
        next = pos + 1 > length ? 0 : pos + 1;
    } while (!lcd_scroll_pos.compare_exchange_weak(pos, next));
}
// End marker of lcd_scroll_timer (its code is locked up to here).
void lcd_scroll_timer_end() {}

// Every pass: measures the scroll text for the timer; on a refresh composes the rows and has
// the script draw them.
void vorn_lcd_update() {
    publish_scroll_length();
    if (!lcd_refresh) return;
    lcd_compose_lines();
    script_call(LABEL, lcd_driver_instance, "lcd_driver_home");
    script_call(LABEL, lcd_driver_instance, "lcd_driver_printf");
    lcd_refresh = 0;
}

// The timer goes first, so no tick comes after the script is gone.
void vorn_lcd_exit() {
    remove_int(lcd_scroll_timer);
    script_call(LABEL, lcd_driver_instance, "lcd_clear");
    script_release(lcd_driver_script, lcd_driver_instance);
}

// Calls any function of the LCD script by name.
void vorn_lcd_call(const char *name) { script_call(LABEL, lcd_driver_instance, name); }
