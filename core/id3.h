// ID3v1 tags in the last 128 bytes of an MPEG file.
#pragma once

#include <cstdint>

// The tag of one file as NUL-terminated texts (130 bytes, fields in this order).
struct id3_tag {
    char title[31];    // up to 30 characters
    char artist[31];   // up to 30 characters
    char album[31];    // up to 30 characters
    char year[5];      // up to 4 characters
    char comment[30];  // up to 29 characters (byte 126 of the tag is the track number)
    uint8_t track;     // track number byte; kept, never shown
    uint8_t genre;     // genre number, 0..255 (names for 0..147)
};

extern id3_tag vorn_id3_tag;       // the current file's tag (zero at program start)
extern char vorn_id3_genre[64];    // genre name of the tag read last ("" until one is read)

// Number of named genres: genre numbers 0..147 have a name, all others read "NONE".
constexpr int vorn_genre_count = 148;

// Fills the text fields of *tag with blanks, then, when the last 128 bytes of `path` begin
// with "TAG" (each letter in either case), copies the fields byte for byte and terminates
// them. 1 when a tag was found and copied, else 0 (missing file, shorter than 128 bytes,
// no marker). Terminators, `track` and `genre` are untouched when there is no tag.
int vorn_read_id3(const char *path, id3_tag *tag);
// Reads the tag of `path` into vorn_id3_tag (title "**NOID3**" while id3_enabled is off),
// prints the "==== id3 tag info ====" block when neither graphics nor the GUI is on, sets
// vorn_id3_genre, trims title and artist and builds the title and LCD scroll texts.
void vorn_show_id3(const char *path);
// The genre name of a genre number: its table name for 0..147, "NONE" otherwise.
const char *vorn_genre_name(int genre);
// Lyrics3 hooks, per track (after vorn_show_id3) and per pass: no Lyrics3 data is read.
void vorn_lyrics3_track_hook(const char *path);
void vorn_lyrics3_pass_hook();
// Puts vorn_id3_tag (all zero) and vorn_id3_genre ("") back to their program-start values.
void vorn_id3_reset();
