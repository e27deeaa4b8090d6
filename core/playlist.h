// The current playlist (tracks that play now) and the meta-playlist (playlist files that
// play one after the other), with their play orders.
#pragma once

#include "core/state.h"

extern playlist_entry *vorn_playlist;      // tracks in file order (null when freed)
extern int *vorn_playlist_order;           // random play order, a permutation once drawn
extern int vorn_playlist_size;             // number of entries
extern int vorn_playlist_entry;            // position in the play order handed out last; -1 before
extern int vorn_playlist_num_played;       // entries handed out since read or restarted
extern int vorn_playlist_num_to_play;      // positions 0..num_to_play-1 are played
extern int vorn_playlist_skip;             // start offset ("-skip"), not negative

extern playlist_entry *vorn_metaplaylist;  // playlist files in the order they were added
extern int *vorn_metaplaylist_order;       // order in which they play
extern int vorn_metaplaylist_size;         // number of playlist files
extern int vorn_metaplaylist_entry;        // position in its order of the playlist playing (0..)

extern char vorn_playlist_filename[1024];       // playlist file read last, as named ("NONE")
extern char vorn_playlist_filename_short[256];  // its last path component ("NONE")

void vorn_playlist_add_entry(const char *path);
void vorn_metaplaylist_add_entry(const char *path);
void vorn_create_playlist(const char *playlist_filename);
const char *vorn_get_next_playlist_filename();   // null when the playlist has run out
const char *vorn_select_playlist_entry(int position);
void vorn_destroy_playlist();
void vorn_shuffle_metaplaylist();
void vorn_destroy_metaplaylist();
void vorn_playlist_entry_hook(const char *path, playlist_entry *entry);
// Draws a random permutation of 0..size-1 into order[] by the player's own rule.
void vorn_draw_random_order(int *order, int size);
