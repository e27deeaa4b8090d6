// ID3v1 tags: reads the last 128 bytes of each MPEG file before it plays, prints the tag
// block on the text screen and turns artist and title into the scrolling texts of the
// visualisation and the LCD.
#include "core/id3.h"

#include "core/options.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"
#include "scripts/scripts.h"

#include <cstdio>
#include <cstring>

id3_tag vorn_id3_tag;
char vorn_id3_genre[64];

namespace {

// The genre names of the ID3v1 list with its extensions, spelt as the player shows them.
const char *const genre_names[vorn_genre_count] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "Alternative Rock", "Bass", "Soul",
    "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native US", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebop", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychadelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tabgo", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Ryhtmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Trash Metal", "Anime", "Jpop", "Synthpop"
};

// Size of the tag block and the offsets of its fields.
constexpr long tag_size = 128;
constexpr int title_at = 3, artist_at = 33, album_at = 63, year_at = 93, comment_at = 97;
constexpr int track_at = 126, genre_at = 127;

// True when `c` is `upper` in either letter case.
bool is_letter(unsigned char c, char upper) { return c == static_cast<unsigned char>(upper) || c == (upper | 0x20); }

// Copies `length` bytes of a field and terminates it; a zero byte inside ends the text early.
void copy_field(char *field, const unsigned char *block, int at, int length) {
    std::memcpy(field, block + at, length);
    field[length] = '\0';
}

// Removes trailing blanks, control bytes and terminators of a 30-character field in place,
// from index 29 backwards; the first character always stays. Bytes above 127 stay.
void trim_field(char *field) {
    for (int i = 29; i > 0 && static_cast<unsigned char>(field[i]) <= 32; --i) field[i] = '\0';
}

// Prints the tag block, each text made safe for the terminal (control bytes as '?').
void print_block(const id3_tag &tag) {
    std::printf("\n==== id3 tag info ====\n");
    std::printf("Title  : %s\n", textsafe::printable(tag.title).c_str());
    std::printf("Artist : %s\n", textsafe::printable(tag.artist).c_str());
    std::printf("Album  : %s\n", textsafe::printable(tag.album).c_str());
    std::printf("Year   : %s\n", textsafe::printable(tag.year).c_str());
    std::printf("Comment: %s\n", textsafe::printable(tag.comment).c_str());
    std::printf("Genre  : %s\n", vorn_id3_genre);
    std::printf("\n");
}

}  // namespace

// The genre name rule: a name from the table for 0..147, "NONE" for any other number.
const char *vorn_genre_name(int genre) {
    if (genre < 0 || genre >= vorn_genre_count) return "NONE";
    return genre_names[genre];
}

// Reads the tag of one file (see id3.h). One open, one seek and one read of 128 bytes.
int vorn_read_id3(const char *path, id3_tag *tag) {
    std::memset(tag->title, ' ', 30);
    std::memset(tag->artist, ' ', 30);
    std::memset(tag->album, ' ', 30);
    std::memset(tag->year, ' ', 4);
    std::memset(tag->comment, ' ', 29);

    std::FILE *f = dosfs::open(path, "rb");
    if (!f) return 0;
    unsigned char block[tag_size];
    // A file shorter than the block cannot be positioned; a directory or an unreadable
    // file gives a short read. Either way the file has no tag.
    bool got = std::fseek(f, -tag_size, SEEK_END) == 0 && std::fread(block, 1, tag_size, f) == tag_size;
    std::fclose(f);
    if (!got) return 0;
    if (!is_letter(block[0], 'T') || !is_letter(block[1], 'A') || !is_letter(block[2], 'G')) return 0;

    copy_field(tag->title, block, title_at, 30);
    copy_field(tag->artist, block, artist_at, 30);
    copy_field(tag->album, block, album_at, 30);
    copy_field(tag->year, block, year_at, 4);
    copy_field(tag->comment, block, comment_at, 29);
    tag->track = block[track_at];
    tag->genre = block[genre_at];
    return 1;
}

// Reads, shows and applies the tag of the file about to play (see id3.h). Called once per
// track after the default scroll texts were built from the display name, so a tag replaces
// them and a file without one keeps them.
void vorn_show_id3(const char *path) {
    std::snprintf(vorn_id3_tag.title, sizeof vorn_id3_tag.title, "**NOID3**");
    if (!id3_enabled) return;
    if (!vorn_read_id3(path, &vorn_id3_tag)) return;

    std::snprintf(vorn_id3_genre, sizeof vorn_id3_genre, "%s", vorn_genre_name(vorn_id3_tag.genre));
    if (vorn_console_shown()) print_block(vorn_id3_tag);

    trim_field(vorn_id3_tag.title);
    trim_field(vorn_id3_tag.artist);
    std::snprintf(title_scroll_text, sizeof title_scroll_text, "%80s%s - %s", "", vorn_id3_tag.artist,
                  vorn_id3_tag.title);
    std::snprintf(lcd_scroll_text, sizeof lcd_scroll_text, "%*c%s - %s\n", lcd_display_width, ' ',
                  vorn_id3_tag.artist, vorn_id3_tag.title);
    lcd_scroll_pos = 0;
}

// Per-track Lyrics3 hook: Lyrics3 data is not read.
void vorn_lyrics3_track_hook(const char *) {}

// Per-pass Lyrics3 hook: nothing to do.
void vorn_lyrics3_pass_hook() {}

// No tag read yet.
void vorn_id3_reset() {
    vorn_id3_tag = id3_tag{};
    std::memset(vorn_id3_genre, 0, sizeof vorn_id3_genre);
}

namespace {
// The tag holds its program-start value before main runs.
[[maybe_unused]] const bool id3_at_start = (vorn_id3_reset(), true);
}  // namespace
