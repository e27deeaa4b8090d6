// The two lists the player plays from: the current playlist (tracks) and the meta-playlist
// (playlist files), their growth, their random play orders, the rule that hands out the
// next track, selection by position, and freeing. The reader of playlist files is in
// playlist_reader.cpp.
#include "core/playlist.h"

#include "controls/controls.h"
#include "core/fatal.h"
#include "core/numtext.h"
#include "core/options.h"
#include "core/playlist_texts.h"
#include "platform/system/dosfs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

playlist_entry *vorn_playlist;
int *vorn_playlist_order;
int vorn_playlist_size;
int vorn_playlist_entry;
int vorn_playlist_num_played;
int vorn_playlist_num_to_play;
int vorn_playlist_skip;

playlist_entry *vorn_metaplaylist;
int *vorn_metaplaylist_order;
int vorn_metaplaylist_size;
int vorn_metaplaylist_entry;

char vorn_playlist_filename[1024];
char vorn_playlist_filename_short[256];

namespace {

// The files of the meta-playlist's entries, as far as they could be reached when added.
std::vector<dosfs::file_id> metaplaylist_files;

// Entries vorn_playlist_allocate made room for and vorn_playlist_add_entry has not filled.
int playlist_room;

// The paths of the two lists' entries.
vorn_text_store playlist_texts, metaplaylist_texts;

// Ends the program with the out-of-memory message of a list.
[[noreturn]] void out_of_memory(const char *function, const char *array) {
    vorn_fatal("\n   %s(): Out of memory when allocating %s\n\n", function, array);
}

// Grows a heap array by one element: it is reallocated to hold the new count plus one
// spare element, the very first allocation holding exactly one. Null when memory ran out
// (the old array is then left as it was).
template <typename T>
T *grow(T *array, int new_count) {
    std::size_t n = array ? static_cast<std::size_t>(new_count) + 1 : 1;
    return static_cast<T *>(std::realloc(array, n * sizeof(T)));
}

// Grows a list's two arrays to hold `count` entries, the order array first and the entry
// array second; out of memory for either prints that array's message (naming `function`) and
// exits with -1.
void grow_list(playlist_entry *&list, int *&order, int count, const char *function, const char *list_name,
               const char *order_name) {
    int *grown_order = grow(order, count);
    if (!grown_order) out_of_memory(function, order_name);
    order = grown_order;
    playlist_entry *grown_list = grow(list, count);
    if (!grown_list) out_of_memory(function, list_name);
    list = grown_list;
}

// A new entry: the path copied as text into the list's store (cut to 511 characters), not
// yet played. Out of memory for the text prints the list's message (naming `function`) and
// exits with -1.
void fill_entry(playlist_entry &e, vorn_text_store &texts, const char *path, const char *function,
                const char *list_name) {
    const std::size_t length = strnlen(path, playlist_filename_size - 1);
    e.filename = texts.keep(path, length);
    if (!e.filename) out_of_memory(function, list_name);
    e.played = 0;
}

}  // namespace

// The extension rules of tracks and playlist files.
bool vorn_is_track_name(const char *path) {
    const char *ext = dosfs::get_extension(path);
    return dosfs::iequal(ext, "MP3") || dosfs::iequal(ext, "MP2");
}
bool vorn_is_playlist_name(const char *path) {
    const char *ext = dosfs::get_extension(path);
    return dosfs::iequal(ext, "M3U") || dosfs::iequal(ext, "PLS");
}

// Both arrays for `count` tracks in one allocation each; the entries come through
// vorn_playlist_add_entry, which fills the room before it grows the arrays.
bool vorn_playlist_allocate(int count) {
    vorn_destroy_playlist();
    if (count <= 0) return true;
    vorn_playlist = static_cast<playlist_entry *>(std::malloc(static_cast<std::size_t>(count) * sizeof(playlist_entry)));
    vorn_playlist_order = static_cast<int *>(std::calloc(static_cast<std::size_t>(count), sizeof(int)));
    if (!vorn_playlist || !vorn_playlist_order) {
        vorn_destroy_playlist();
        return false;
    }
    playlist_room = count;
    return true;
}

// Appends a track: without room the order array grows first, the entry array second; the
// order element stays unset until the order is drawn after the reading.
void vorn_playlist_add_entry(const char *path) {
    if (playlist_room > 0)
        --playlist_room;
    else
        grow_list(vorn_playlist, vorn_playlist_order, vorn_playlist_size + 1, "vorn_playlist_add_entry",
                  "vorn_playlist", "vorn_playlist_order");
    fill_entry(vorn_playlist[vorn_playlist_size], playlist_texts, path, "vorn_playlist_add_entry",
               "vorn_playlist");
    vorn_playlist_order[vorn_playlist_size] = 0;
    ++vorn_playlist_size;
}

// Appends a playlist file; its order element is its own index, so files added after a
// shuffle follow the shuffled ones in the order they were added.
void vorn_metaplaylist_add_entry(const char *path) {
    grow_list(vorn_metaplaylist, vorn_metaplaylist_order, vorn_metaplaylist_size + 1,
              "vorn_metaplaylist_add_entry", "vorn_metaplaylist", "vorn_metaplaylist_order");
    fill_entry(vorn_metaplaylist[vorn_metaplaylist_size], metaplaylist_texts, path,
               "vorn_metaplaylist_add_entry", "vorn_metaplaylist");
    vorn_metaplaylist_order[vorn_metaplaylist_size] = vorn_metaplaylist_size;
    ++vorn_metaplaylist_size;
    dosfs::file_id id;
    if (dosfs::identify(path, id)) metaplaylist_files.push_back(id);
}

// Compares the file's identity with those of the entries.
bool vorn_metaplaylist_holds(const char *path) {
    dosfs::file_id id;
    if (!dosfs::identify(path, id)) return false;
    for (const dosfs::file_id &f : metaplaylist_files)
        if (f == id) return true;
    return false;
}

// Draws rand() % size for each position until the value is not yet placed. A table of the
// values placed so far answers "already placed?" at once, which gives the same calls of
// rand() and the same permutation as comparing with every earlier position, only fast.
void vorn_draw_random_order(int *order, int size) {
    if (!order || size <= 0) return;
    std::vector<unsigned char> placed(static_cast<std::size_t>(size), 0);
    for (int i = 0; i < size; ++i) {
        int r;
        do {
            r = std::rand() % size;
        } while (placed[static_cast<std::size_t>(r)]);
        placed[static_cast<std::size_t>(r)] = 1;
        order[i] = r;
    }
}

// Hands out the next track of the current playlist (null when there is none), restarting
// or moving on to the next playlist file with continuous play.
const char *vorn_get_next_playlist_filename() {
    if (vorn_developer) {
        std::printf("\nvorn_get_next_playlist_filename():\n");
        std::printf("  vorn_playlist_num_played  = %d\n", vorn_playlist_num_played);
        std::printf("  vorn_playlist_num_to_play = %d\n", vorn_playlist_num_to_play);
        std::printf("  vorn_playlist_entry       = %d\n", vorn_playlist_entry);
    }
    if (vorn_playlist_entry == -1) vorn_playlist_entry += vorn_playlist_skip;

    if (vorn_playlist_entry >= vorn_playlist_num_to_play - 1) {
        if (!continuous_play) {
            if (vorn_developer) {
                std::printf("\nvorn_get_next_playlist_filename():\n");
                std::printf("  end of playlist reached.\n");
            }
            return nullptr;
        }
        vorn_playlist_entry = -1;
        vorn_playlist_num_played = 0;
        if (vorn_metaplaylist_size > 0) util_next_playlist();
    }

    if (vorn_playlist_size <= 0 || !vorn_playlist) return nullptr;

    ++vorn_playlist_entry;
    if (vorn_developer)
        std::printf("\nvorn_get_next_playlist_filename(): temp = %d\n", vorn_playlist_entry);
    // The position can only pass the end when the playlist changed under it (a new file
    // read with fewer entries than to play); nothing is handed out then.
    if (vorn_playlist_entry < 0 || vorn_playlist_entry >= vorn_playlist_size) return nullptr;
    int index = vorn_random_play ? vorn_playlist_order[vorn_playlist_entry] : vorn_playlist_entry;
    ++vorn_playlist_num_played;
    vorn_playlist[index].played = -1;
    return vorn_playlist[index].filename;
}

// Makes a position of the play order current and hands out its entry. The callers check
// the position; one outside the playlist hands out "" and changes nothing.
const char *vorn_select_playlist_entry(int position) {
    if (!vorn_playlist || position < 0 || position >= vorn_playlist_size) return "";
    vorn_playlist_entry = position;
    int index = vorn_random_play ? vorn_playlist_order[position] : position;
    if (vorn_playlist[index].played == 0) ++vorn_playlist_num_played;
    vorn_playlist[index].played = -1;
    return vorn_playlist[index].filename;
}

// Frees the current playlist and resets its counters; the start offset and the
// meta-playlist stay.
void vorn_destroy_playlist() {
    std::free(vorn_playlist);
    std::free(vorn_playlist_order);
    playlist_texts.clear();
    playlist_room = 0;
    vorn_playlist = nullptr;
    vorn_playlist_order = nullptr;
    vorn_playlist_size = 0;
    vorn_playlist_entry = -1;
    vorn_playlist_num_played = 0;
    vorn_playlist_num_to_play = 0;
}

// Leaves one playlist for another of the meta-playlist.
void vorn_metaplaylist_select(int position) {
    vorn_destroy_playlist();
    if (vorn_metaplaylist_entry >= 0 && vorn_metaplaylist_entry < vorn_metaplaylist_size)
        vorn_metaplaylist[vorn_metaplaylist_order[vorn_metaplaylist_entry]].played = -1;
    vorn_metaplaylist_entry = position;
    if (vorn_console_shown()) std::printf("\n\n");
    vorn_create_playlist(vorn_metaplaylist[vorn_metaplaylist_order[position]].filename);
    vorn_playlist_entry = -1;
}

// Draws a random order over the meta-playlist.
void vorn_shuffle_metaplaylist() {
    vorn_draw_random_order(vorn_metaplaylist_order, vorn_metaplaylist_size);
}

// Frees the meta-playlist; it is empty afterwards.
void vorn_destroy_metaplaylist() {
    std::free(vorn_metaplaylist);
    std::free(vorn_metaplaylist_order);
    metaplaylist_texts.clear();
    vorn_metaplaylist = nullptr;
    vorn_metaplaylist_order = nullptr;
    vorn_metaplaylist_size = 0;
    metaplaylist_files.clear();
}

// Called by the command line after it stored each file; a place for later use.
void vorn_playlist_entry_hook(const char *, playlist_entry *) {}

// Both lists freed and empty, no start offset, the first playlist position, no file read.
void vorn_playlist_reset() {
    vorn_destroy_playlist();
    vorn_destroy_metaplaylist();
    vorn_playlist_skip = 0;
    vorn_metaplaylist_entry = 0;
    vorn_copy_text(vorn_playlist_filename, sizeof vorn_playlist_filename, "NONE");
    vorn_copy_text(vorn_playlist_filename_short, sizeof vorn_playlist_filename_short, "NONE");
}

namespace {
// The lists hold their program-start values before main runs.
[[maybe_unused]] const bool playlists_at_start = (vorn_playlist_reset(), true);
}  // namespace
