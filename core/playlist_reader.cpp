// The reader of playlist files (M3U: one path per line; PLS: the text after a line's first
// '='). Tracks go into the current playlist, playlist files are queued into the
// meta-playlist, and a random order is drawn over the playlist at the end.
#include "core/playlist.h"

#include "core/fatal.h"
#include "core/numtext.h"
#include "core/options.h"
#include "platform/system/dosfs.h"
#include "platform/system/dosfs_index.h"
#include "platform/console/textsafe.h"
#include "platform/system/wake.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A playlist line holds at most this many characters; a longer run is split.
constexpr int line_width = 255;

// Directory of the playlist file being read (up to and including its last separator).
char playlist_path[256];

// What one reading has found.
struct reading {
    const char *name;            // the playlist file's name as passed
    bool pls;                    // the PLS rule applies
    int missing = 0;             // lines naming files that do not exist
    bool full = false;           // the playlist reached vorn_playlist_max_entries: reading stops
    dosfs::folder_index files{};  // the folders of the files named so far
};

// Sets playlist_path to the part of `name` in front of its last path component. A
// directory part longer than the 255 characters the path holds is cut there.
void find_playlist_path(const char *name) {
    if (vorn_developer) std::printf("Determining playlist_path\n");
    std::size_t whole = std::strlen(name);
    std::size_t last = std::strlen(dosfs::get_filename(name));
    std::size_t dir = whole - last;
    if (vorn_developer) {
        std::printf("p = %d. Attempting strncpy()\n", static_cast<int>(dir) - 1);
    }
    if (dir > sizeof playlist_path - 1) {
        if (vorn_developer)
            std::printf("Playlist path longer than %d characters, cut\n", line_width);
        dir = sizeof playlist_path - 1;
    }
    std::memcpy(playlist_path, name, dir);
    playlist_path[dir] = '\0';
    if (vorn_developer) std::printf("Playlist path is %s\n", textsafe::printable(playlist_path).c_str());
}

// Handles one line as it ended: PLS rule, filter, drive and directory rules, existence
// test, and the list it goes into. `line` is NUL-terminated and at most 255 characters.
void take_line(reading &r, char *line) {
    char *text = line;
    if (r.pls) {
        char *eq = std::strchr(text, '=');
        if (eq) text = eq + 1;
    }
    const bool track = vorn_is_track_name(text);
    if (!track && !vorn_is_playlist_name(text)) return;

    char path[playlist_filename_size];
    bool fits;
    if (text[0] == '\\' || text[0] == '/') {
        // A path from the root: it keeps the playlist's drive when the playlist has one.
        if (r.name[0] && r.name[1] == ':')
            fits = std::snprintf(path, sizeof path, "%c%c%s", r.name[0], r.name[1], text) <
                   static_cast<int>(sizeof path);
        else
            fits = vorn_copy_text(path, sizeof path, text);
    } else if (text[0] && text[1] == ':') {
        fits = vorn_copy_text(path, sizeof path, text);
    } else {
        fits = std::snprintf(path, sizeof path, "%s%s", playlist_path, text) <
               static_cast<int>(sizeof path);
        if (vorn_developer) std::printf("Path added: %s\n", textsafe::printable(path).c_str());
    }

    // A path cut to the entry's width would name another file: it counts as missing.
    if (!fits || std::strchr(path, '*') || !r.files.exists(path)) {
        if (vorn_developer) {
            std::printf("\nvorn_create_playlist():\n");
            std::printf("  Skipping non-existent file: %s\n", textsafe::printable(path).c_str());
        }
        ++r.missing;
        return;
    }
    if (track && vorn_playlist_size >= vorn_playlist_max_entries) {
        std::printf("Warning: playlist '%s' lists more than %d tracks; the first %d are played.\n",
                    textsafe::printable(r.name).c_str(), vorn_playlist_max_entries, vorn_playlist_max_entries);
        r.full = true;
    } else if (track) {
        vorn_playlist_add_entry(path);
    } else if (vorn_metaplaylist_holds(path)) {
        if (vorn_developer) std::printf("Playlist %s is already in the meta-playlist\n", textsafe::printable(path).c_str());
    } else {
        if (vorn_developer) std::printf("Adding metaplaylist %s from playlist\n", textsafe::printable(path).c_str());
        vorn_metaplaylist_add_entry(path);
    }
}

// Splits the bytes of a playlist into lines. A line ends at a line feed or a carriage
// return, or after 255 characters when a 256th byte that ends nothing arrives (that byte is
// dropped). Each line is handled as soon as it has ended.
struct line_splitter {
    reading &r;
    char line[line_width + 1] = {};
    int n = 0;

    // Takes one byte of the file.
    void feed(int c) {
        if (c == '\n' || c == '\r' || n == line_width) {
            line[n] = '\0';
            take_line(r, line);
            n = 0;
        } else {
            line[n++] = static_cast<char>(c);
        }
    }
    // Takes the last line when the file ends without a line end.
    void finish() {
        if (n > 0) {
            line[n] = '\0';
            take_line(r, line);
            n = 0;
        }
    }
};

// Reads the file in blocks and splits them into lines, until its end or until the playlist
// is full. A UTF-8 byte-order mark before the first line is no part of it; a last line
// without a line end is taken as well.
void read_lines(reading &r, std::FILE *f) {
    static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
    line_splitter s{r};
    static unsigned char block[65536];
    bool first = true;
    std::size_t n;
    // A file that never ends (a device such as /dev/zero under a playlist's name) is still
    // left at Ctrl+C or SIGTERM: the signal is looked at after every block.
    while (!r.full && (n = std::fread(block, 1, sizeof block, f)) > 0) {
        std::size_t i = 0;
        if (first) {
            first = false;
            // fread gives a short block only at the file's end: a mark is whole in the first.
            if (n >= 3 && std::memcmp(block, bom, 3) == 0) i = 3;
        }
        for (; i < n && !r.full; ++i) s.feed(block[i]);
        wake::check_signal();
    }
    if (!r.full) s.finish();
}

}  // namespace

// Reads a playlist file into the current playlist (behind what it holds), queues the
// playlist files it lists, and draws the random order over the whole playlist.
void vorn_create_playlist(const char *name_passed) {
    if (!name_passed) {
        vorn_fatal("vorn_create_playlist(): **ERROR** playlist_filename == NULL\n");
    }
    // Callers pass a meta-playlist entry, and queuing the playlist files this one lists
    // moves that array: the name is kept in a copy of its own.
    const std::string name_copy(name_passed);
    const char *playlist_filename = name_copy.c_str();
    playlist_path[0] = '\0';
    if (vorn_console_shown()) std::printf("Reading playlist from %s ...\n", textsafe::printable(playlist_filename).c_str());

    std::FILE *f = dosfs::open(playlist_filename, "rb");
    if (!f) {
        if (vorn_fnfnoquit) {
            if (vorn_console_shown()) std::printf("Not found, but ignoring due to -fnfnoquit option.\n");
            return;
        }
        vorn_fatal("\n   vorn_create_playlist(): Cannot open playlist '%s'\n\n",
                   textsafe::printable(playlist_filename).c_str());
    }

    reading r{playlist_filename, dosfs::iequal(dosfs::get_extension(playlist_filename), "PLS")};
    find_playlist_path(playlist_filename);
    read_lines(r, f);
    std::fclose(f);

    if (vorn_console_shown()) {
        std::printf("Read %d entries.\n\n", vorn_playlist_size);
        if (r.missing)
            std::printf("HELPFUL NOTE: %d of the files in the playlist file do not exist!\n\n",
                        r.missing);
    }

    vorn_playlist_num_to_play = vorn_playlist_size;
    vorn_playlist_entry = -1;
    vorn_draw_random_order(vorn_playlist_order, vorn_playlist_size);
    vorn_copy_text(vorn_playlist_filename, sizeof vorn_playlist_filename, playlist_filename);
    vorn_copy_text(vorn_playlist_filename_short, sizeof vorn_playlist_filename_short,
                   dosfs::get_filename(playlist_filename));
}
