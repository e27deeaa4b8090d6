// ID3v1 tags in the last 128 bytes of an MPEG file.
#pragma once

#include <cstdint>

struct id3_tag {
    char title[31];
    char artist[31];
    char album[31];
    char year[5];
    char comment[30];
    uint8_t track;
    uint8_t genre;
};

extern id3_tag vorn_id3_tag;       // the current file's tag
extern char vorn_id3_genre[64];    // genre name of the tag read last

// 1 when `path` has a tag (copied into *tag), else 0.
int vorn_read_id3(const char *path, id3_tag *tag);
// Reads the tag of `path` into vorn_id3_tag, prints its block and builds the scroll texts.
void vorn_show_id3(const char *path);
// The genre name of a genre number ("NONE" outside 0..147).
const char *vorn_genre_name(int genre);
// Lyrics3 hooks (no Lyrics3 data is read).
void vorn_lyrics3_track_hook(const char *path);
void vorn_lyrics3_pass_hook();
