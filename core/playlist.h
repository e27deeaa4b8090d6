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

// The most tracks the current playlist takes from a playlist file: the reader stops there
// (an endless file, a FIFO fed by `yes`, would otherwise fill the memory).
constexpr int vorn_playlist_max_entries = 1000000;

extern char vorn_playlist_filename[1024];       // playlist file read last, as named ("NONE")
extern char vorn_playlist_filename_short[256];  // its last path component ("NONE")

// True when the extension of `path` (its last component's, dosfs::get_extension) is "MP3" or
// "MP2", in any letter case: the file is a track.
bool vorn_is_track_name(const char *path);
// True when the extension of `path` is "M3U" or "PLS", in any letter case: a playlist file.
bool vorn_is_playlist_name(const char *path);

// Empties the current playlist and allocates both its arrays at once with room for `count`
// tracks (the command line's): false, with the playlist empty and nothing allocated, when
// memory ran out.
bool vorn_playlist_allocate(int count);
// Appends a track (path copied, cut to 511 characters) to the current playlist: into the room
// vorn_playlist_allocate left, else each array grows by one. Out of memory while growing
// prints its message and exits with -1.
void vorn_playlist_add_entry(const char *path);
// Appends a playlist file to the meta-playlist; its order element is its own index.
void vorn_metaplaylist_add_entry(const char *path);
// True when the meta-playlist already holds the playlist file `path` names (the same file,
// whatever the spelling of its name).
bool vorn_metaplaylist_holds(const char *path);
// Reads an M3U or PLS file into the current playlist (behind what it holds), queues the
// playlist files it lists into the meta-playlist, sets the number to play to the size and
// the position to -1, and draws the random order. A listed playlist file that the
// meta-playlist already holds is not queued again (a playlist that lists itself, or two
// that list each other, play once per round). A track line found when the playlist holds
// vorn_playlist_max_entries tracks ends the reading with one line "Warning: playlist ...
// lists more than ... tracks; the first ... are played."; what was read plays. A file that
// cannot be opened exits with -1, or with -fnfnoquit changes nothing. The name may point
// into the meta-playlist.
void vorn_create_playlist(const char *playlist_filename);
// The next track's path (valid until the playlist is freed), or null when the playlist has
// run out. Adds the start offset when play of the playlist begins; with continuous play
// starts the playlist again or reads the next playlist file (util_next_playlist).
const char *vorn_get_next_playlist_filename();
// Makes `position` (0..size-1 of the play order) current and gives its path; "" and no
// change for a position outside the playlist.
const char *vorn_select_playlist_entry(int position);
// Frees the current playlist: size 0, position -1, counts 0 (offset and meta-playlist stay).
void vorn_destroy_playlist();
// Leaves the playlist playing for the one at `position` (0..size-1) of the meta-playlist's
// play order: the current playlist is freed, the playlist file left is marked played, the
// position becomes `position`, the blank lines between playlists are printed (when the
// console is shown), the file is read (vorn_create_playlist) and the playlist position is set
// before its first entry (-1).
void vorn_metaplaylist_select(int position);
// Draws a random order over the meta-playlist.
void vorn_shuffle_metaplaylist();
// Frees the meta-playlist; it is empty afterwards.
void vorn_destroy_metaplaylist();
// Called by the command line after it stored each track; does nothing.
void vorn_playlist_entry_hook(const char *path, playlist_entry *entry);
// Draws a random permutation of 0..size-1 into order[] by the player's own rule: for each
// position, rand() % size again until the value is not yet placed (nothing for size <= 0).
void vorn_draw_random_order(int *order, int size);
// Puts everything above back to its program-start value: both lists freed and empty,
// offset 0, meta-playlist position 0, both playlist file names "NONE".
void vorn_playlist_reset();
