// Placeholders for the meter, the time texts, the tags and the sleep timer.
#include "core/id3.h"
#include "core/meter.h"
#include "core/sleep.h"

int vorn_vu = 0;
int vu_peak = 0;
char vorn_scope_bar[67] = "";
// A lower multiplier triggers beats more easily: at starting index 5 (1.75), a previous level of
// 20 needs more than 35, while negative entries leave only the level > 8 test.
float beat_thresholds[12] = {999.0f, 8.0f, 4.0f, 3.0f, 2.0f, 1.75f, 1.25f, 0.9f, 0.5f, 0.1f, -1.0f, -999.0f};
id3_tag vorn_id3_tag{};
char vorn_id3_genre[64] = "";
int sleep_fade_enabled = 0;

// Reports level 0 without touching vorn_vu, vu_peak or vorn_scope_bar.
int vorn_update_meter() { return 0; }
void vorn_update_time(int) {}
// Leaves the caller's tag unchanged.
int vorn_read_id3(const char *, id3_tag *) { return 0; }
void vorn_show_id3(const char *) {}
const char *vorn_genre_name(int) { return "NONE"; }
void vorn_lyrics3_track_hook(const char *) {}
void vorn_lyrics3_pass_hook() {}
void vorn_sleep_init(int) {}
void vorn_sleep_poll() {}
