// Placeholders for the playlists, the command line and the settings reader.
#include "core/cmdline.h"
#include "core/config.h"
#include "core/playlist.h"

// Supplies empty playlist state and functions that leave it unchanged, so main finds a
// metaplaylist size of 0 and skips its playlist set-up.
playlist_entry *vorn_playlist = nullptr;
int *vorn_playlist_order = nullptr;
int vorn_playlist_size = 0;
int vorn_playlist_entry = -1;
int vorn_playlist_num_played = 0;
int vorn_playlist_num_to_play = 0;
int vorn_playlist_skip = 0;
playlist_entry *vorn_metaplaylist = nullptr;
int *vorn_metaplaylist_order = nullptr;
int vorn_metaplaylist_size = 0;
int vorn_metaplaylist_entry = 0;
char vorn_playlist_filename[1024] = "NONE";
char vorn_playlist_filename_short[256] = "NONE";

void vorn_playlist_add_entry(const char *) {}
void vorn_metaplaylist_add_entry(const char *) {}
void vorn_create_playlist(const char *) {}
const char *vorn_get_next_playlist_filename() { return nullptr; }
const char *vorn_select_playlist_entry(int) { return ""; }
void vorn_destroy_playlist() {}
void vorn_shuffle_metaplaylist() {}
void vorn_destroy_metaplaylist() {}
void vorn_playlist_entry_hook(const char *, playlist_entry *) {}
// main calls this even without a playlist, passing the null order array and size 0, so a zero
// count must not touch the pointer.
void vorn_draw_random_order(int *, int) {}
// main ORs this with the result of vorn_read_config; 0 | 0 gives 0, so the options menu does not
// open.
int vorn_parse_commandline(int, char **) { return 0; }
int vorn_read_config() { return 0; }
