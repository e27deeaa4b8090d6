// ID3v1 tags: the reader over a table of tag byte layouts, the genre name rule, and what
// vorn_show_id3 prints and leaves in the tag record and the scroll texts.
#include "core/id3.h"
#include "core/options.h"
#include "core/startup.h"
#include "core/state.h"
#include "scripts/scripts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A temporary directory for the test files, removed at the end.
class TagFiles : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs. dir_ is then still empty,
    // because it is assigned only after mkdtemp has succeeded, so there is nothing to remove.
    void SetUp() override {
        // mkdtemp needs the six X characters at the very end. It overwrites them in this buffer,
        // so pattern holds the real directory name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-id3-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        vorn_core_reset();
        vorn_scripts_reset();
    }
    void TearDown() override {
        // With an error code, a failed removal is reported here instead of thrown, so the two
        // resets below still run and the next test starts from clean globals.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        vorn_scripts_reset();
        vorn_core_reset();
    }
    // Writes a file of `audio` bytes of MPEG-ish data followed by `tail`; its path.
    std::string write(const std::string &name, const std::string &tail, size_t audio = 1000) {
        std::string path = dir_ + "/" + name;
        std::ofstream f(path, std::ios::binary);
        // The filler byte 0xFF is no letter, so the filler can't be mistaken for a tag marker in
        // any letter case. With the default of 1000 bytes and a full tag, the tag starts at offset
        // 1000 of a 1128-byte file.
        f << std::string(audio, '\xff') << tail;
        // The stream closes as the function returns, so the data is in the file before a caller
        // hands the path to the reader.
        return path;
    }
    // Prints what vorn_show_id3 writes on standard output.
    std::string show(const std::string &path) {
        ::testing::internal::CaptureStdout();
        vorn_show_id3(path.c_str());
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    std::string dir_;
};

// A 128-byte tag block from its fields, each padded with `pad` to its length.
std::string tag_block(const std::string &marker, const std::string &title, const std::string &artist,
                      const std::string &album, const std::string &year, const std::string &comment,
                      unsigned char track, unsigned char genre, char pad = ' ') {
    // Forces a field to exactly n bytes: "Song" gets 26 pad characters in a 30-byte field, and a
    // longer text would be cut. This keeps the offsets of the later fields fixed.
    auto field = [pad](std::string s, size_t n) {
        s.resize(n, pad);
        return s;
    };
    // The fields start at offsets 3, 33, 63, 93 and 97. The marker is not padded, so it must have
    // three characters for the block to come to 128 bytes.
    std::string b = marker + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
                    field(comment, 29);
    // Track and genre are raw bytes at offsets 126 and 127, not digits.
    b += static_cast<char>(track);
    b += static_cast<char>(genre);
    return b;
}

// The last named genre here is 147; 148, 255 and a negative number all give "NONE". Names are
// compared byte for byte, so the spellings must match the program's own table exactly.
TEST(Id3Genre, NameRule) {
    struct Case {
        int genre;
        const char *name;
    } cases[] = {{0, "Blues"},        {17, "Rock"},         {113, "Tabgo"},   {118, "Ryhtmic Soul"},
                 {128, "Club-House"}, {136, "Christian Gangsta Rap"},      {147, "Synthpop"},
                 {148, "NONE"},       {200, "NONE"},        {255, "NONE"},    {-1, "NONE"}};
    for (const auto &c : cases) EXPECT_STREQ(vorn_genre_name(c.genre), c.name) << c.genre;
}

// A tag counts only when the last 128 bytes of the file begin with the marker, in any letter case.
// With one extra "!" after the block, those bytes begin with "AG" and nothing is found. Without a
// tag the text fields are filled with blanks, 30 for title and artist and 29 for the comment.
TEST_F(TagFiles, ReaderOverTagLayouts) {
    const std::string title30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    struct Case {
        const char *what;
        std::string tail;
        // Zero leaves the tail as the whole file, which gives the edge sizes of 128, 127 and 0
        // bytes.
        size_t audio;
        int found;
        std::string title, artist, comment;
        // A value of -1 marks a row where the reader must leave the genre alone.
        int genre;
    } cases[] = {
        {"upper-case marker", tag_block("TAG", "Song", "Band", "", "1999", "ok", 1, 17), 1000, 1,
         "Song" + std::string(26, ' '), "Band" + std::string(26, ' '), "ok" + std::string(27, ' '), 17},
        {"lower-case marker", tag_block("tag", "x", "y", "", "", "", 0, 0), 1000, 1,
         "x" + std::string(29, ' '), "y" + std::string(29, ' '), std::string(29, ' '), 0},
        {"mixed-case marker", tag_block("tAg", "x", "y", "", "", "", 0, 147), 1000, 1,
         "x" + std::string(29, ' '), "y" + std::string(29, ' '), std::string(29, ' '), 147},
        {"zero-padded fields end at the first zero", tag_block("TAG", "Zero", "Pad", "", "", "c", 0, 255, '\0'),
         1000, 1, "Zero", "Pad", "c", 255},
        {"a title of 30 characters stays whole", tag_block("TAG", title30, "", "", "", "", 0, 3), 1000, 1, title30,
         std::string(30, ' '), std::string(29, ' '), 3},
        {"bytes above 127 are copied as they are", tag_block("TAG", "Caf\xe9", "\xff\x80", "", "", "", 0, 200), 1000,
         1, "Caf\xe9" + std::string(26, ' '), "\xff\x80" + std::string(28, ' '), std::string(29, ' '), 200},
        {"a file of exactly one tag", tag_block("TAG", "Only", "", "", "", "", 0, 1), 0, 1,
         "Only" + std::string(26, ' '), std::string(30, ' '), std::string(29, ' '), 1},
        {"no marker", tag_block("TAX", "Song", "Band", "", "", "", 0, 5), 1000, 0, std::string(30, ' '),
         std::string(30, ' '), std::string(29, ' '), -1},
        {"marker one byte too early", tag_block("TAG", "Song", "", "", "", "", 0, 5) + "!", 1000, 0,
         std::string(30, ' '), std::string(30, ' '), std::string(29, ' '), -1},
        {"shorter than 128 bytes", tag_block("TAG", "Song", "", "", "", "", 0, 5).substr(0, 127), 0, 0,
         std::string(30, ' '), std::string(30, ' '), std::string(29, ' '), -1},
        {"empty file", "", 0, 0, std::string(30, ' '), std::string(30, ' '), std::string(29, ' '), -1},
    };
    int n = 0;
    for (const auto &c : cases) {
        std::string path = write("case" + std::to_string(n++) + ".mp3", c.tail, c.audio);
        id3_tag tag{};
        // Zero is a real genre, so a zeroed record could not show whether the reader wrote to it.
        // 99 appears in no row and can.
        tag.genre = 99;
        EXPECT_EQ(vorn_read_id3(path.c_str(), &tag), c.found) << c.what;
        // Building the string stops at the first zero byte, so zero-padded fields compare as short
        // texts, while a 30-character title must be followed by a terminator.
        EXPECT_EQ(std::string(tag.title), c.title) << c.what;
        EXPECT_EQ(std::string(tag.artist), c.artist) << c.what;
        EXPECT_EQ(std::string(tag.comment), c.comment) << c.what;
        EXPECT_EQ(tag.genre, c.genre < 0 ? 99 : c.genre) << c.what;  // untouched without a tag
    }
}

// The bytes before the comment add up to 3 + 30 + 30 + 30 + 4 = 97, so its 29 characters end at
// 125. The "Z" at 126 must land in track and not lengthen the comment, and 0x11 at 127 is the
// genre.
TEST_F(TagFiles, CommentIsBytes97To125AndTrackAndYearApart) {
    // An older tag with a 30-character comment: its last character is the track byte.
    std::string block = "TAG" + std::string(30, 'T') + std::string(30, 'A') + std::string(30, 'L') + "2001" +
                        std::string(29, 'c') + "Z" + "\x11";
    std::string path = write("old.mp3", block);
    id3_tag tag{};
    ASSERT_EQ(vorn_read_id3(path.c_str(), &tag), 1);
    EXPECT_EQ(std::string(tag.comment), std::string(29, 'c'));
    EXPECT_EQ(tag.track, 'Z');
    EXPECT_EQ(tag.genre, 0x11);
    EXPECT_STREQ(tag.year, "2001");
    EXPECT_EQ(std::string(tag.album), std::string(30, 'L'));
}

TEST_F(TagFiles, MissingFileOrDirectoryHasNoTag) {
    id3_tag tag{};
    EXPECT_EQ(vorn_read_id3((dir_ + "/absent.mp3").c_str(), &tag), 0);
    EXPECT_EQ(std::string(tag.title), std::string(30, ' '));
    // A directory does exist, so checking for existence alone would not be enough to turn it away.
    EXPECT_EQ(vorn_read_id3(dir_.c_str(), &tag), 0);
}

TEST_F(TagFiles, DosPathReachesTheFile) {
    // Opening an output stream does not create directories, so the subdirectory has to exist
    // before write is called.
    std::filesystem::create_directory(dir_ + "/Music");
    write("Music/Tagged.mp3", tag_block("TAG", "Dos", "", "", "", "", 0, 1));
    id3_tag tag{};
    // The file is stored as Music/Tagged.mp3; the reader has to accept both the backslashes and
    // the different letter case.
    EXPECT_EQ(vorn_read_id3((dir_ + "\\MUSIC\\TAGGED.MP3").c_str(), &tag), 1);
    EXPECT_EQ(std::string(tag.title).substr(0, 3), "Dos");
}

TEST_F(TagFiles, ShowPrintsTheBlockAndBuildsScrollTexts) {
    // This width sets the run of blanks leading the LCD text, 16 here; the title scroll text has
    // 80.
    lcd_display_width = 16;
    std::string path = write("ab.mp3", tag_block("TAG", "B", "A", "Album", "1987", "Note", 2, 128));
    std::string out = show(path);
    // The printed lines keep the full padding although title and artist end up trimmed in the
    // record, so printing has to use the untrimmed fields. The track number is not printed.
    EXPECT_EQ(out, "\n==== id3 tag info ====\n"
                   "Title  : B" + std::string(29, ' ') + "\n"
                   "Artist : A" + std::string(29, ' ') + "\n"
                   "Album  : Album" + std::string(25, ' ') + "\n"
                   "Year   : 1987\n"
                   "Comment: Note" + std::string(25, ' ') + "\n"
                   "Genre  : Club-House\n"
                   "\n");
    EXPECT_STREQ(vorn_id3_tag.title, "B");   // trimmed
    EXPECT_STREQ(vorn_id3_tag.artist, "A");
    EXPECT_EQ(std::string(vorn_id3_tag.album), "Album" + std::string(25, ' '));  // not trimmed
    EXPECT_STREQ(vorn_id3_genre, "Club-House");
    EXPECT_EQ(std::string(title_scroll_text), std::string(80, ' ') + "A - B");
    EXPECT_EQ(std::string(lcd_scroll_text), std::string(16, ' ') + "A - B\n");
    EXPECT_EQ(lcd_scroll_pos.load(), 0);
}

// Trimming works from the end and stops at the first character, so 30 blanks become one blank
// rather than an empty text. Bytes above 127 must not be treated as negative and trimmed like
// control bytes.
TEST_F(TagFiles, ShowTrimsBlanksAndZerosButKeepsHighBytesAndTheFirstCharacter) {
    struct Case {
        std::string title, shown;
        char pad;
    } cases[] = {
        {"", " ", ' '},              // all blanks: a single blank stays
        {"", "", '\0'},              // all zeros: empty from the start
        {"Caf\xe9", "Caf\xe9", ' '}, // a Latin-1 letter at the end stays
        {"Tabs\t\t", "Tabs", ' '},   // control bytes go with the blanks
        {std::string(30, 'x'), std::string(30, 'x'), ' '},
    };
    int n = 0;
    for (const auto &c : cases) {
        std::string path = write("t" + std::to_string(n++) + ".mp3", tag_block("TAG", c.title, "Me", "", "", "", 0, 0, c.pad));
        // Called for its effect on the global tag record; the captured text is not needed.
        show(path);
        // The counter has already moved on, so a failure for t0.mp3 is reported as 1.
        EXPECT_EQ(std::string(vorn_id3_tag.title), c.shown) << n;
    }
}

// The title holds a terminal escape sequence that would set the window title if printed raw. Each
// control byte becomes one question mark and the printable characters between them stay.
TEST_F(TagFiles, ControlBytesArePrintedAsQuestionMarks) {
    std::string path = write("evil.mp3", tag_block("TAG", "\x1b]0;owned\x07", "A\rB", "", "", "", 0, 0));
    std::string out = show(path);
    EXPECT_NE(out.find("Title  : ?]0;owned?"), std::string::npos) << out;
    EXPECT_NE(out.find("Artist : A?B"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find('\x07'), std::string::npos);
}

TEST_F(TagFiles, NoBlockWithGraphicsOrGui) {
    std::string path = write("g.mp3", tag_block("TAG", "T", "A", "", "", "", 0, 0));
    graphical_output = -1;
    EXPECT_EQ(show(path), "");
    // Only the printing is suppressed; the tag is still read and trimmed.
    EXPECT_STREQ(vorn_id3_tag.title, "T");
    // Graphics goes off again so that the second check depends on the GUI setting alone.
    graphical_output = 0;
    use_gui = -1;
    EXPECT_EQ(show(path), "");
}

TEST_F(TagFiles, UntaggedFileKeepsScrollTextsAndTheLastGenre) {
    std::string tagged = write("tagged.mp3", tag_block("TAG", "T", "A", "", "", "", 7, 147));
    show(tagged);
    // Recognizable texts replace what the tagged file built, so any rewrite by the next call would
    // show.
    std::strcpy(title_scroll_text, "display name scroll");
    std::strcpy(lcd_scroll_text, "lcd scroll\n");
    // At 1000 bytes the file is long enough to hold a tag, so it is refused for its missing marker
    // and not for its length.
    std::string plain = write("plain.mp3", "");
    EXPECT_EQ(show(plain), "");
    // All 30 blanks remain, so the trimming that would leave a single one is not applied without a
    // tag.
    EXPECT_EQ(std::string(vorn_id3_tag.title), std::string(30, ' '));
    EXPECT_EQ(vorn_id3_tag.genre, 147);
    EXPECT_EQ(vorn_id3_tag.track, 7);
    EXPECT_STREQ(vorn_id3_genre, "Synthpop");
    EXPECT_STREQ(title_scroll_text, "display name scroll");
    EXPECT_STREQ(lcd_scroll_text, "lcd scroll\n");
}

TEST_F(TagFiles, NoId3LeavesTheMarkAndReadsNothing) {
    std::string path = write("n.mp3", tag_block("TAG", "T", "A", "", "", "", 0, 9));
    std::strcpy(title_scroll_text, "name");
    // The file carries a valid tag, so this switch is the only reason that neither "T" nor blanks
    // reach the title.
    id3_enabled = 0;
    EXPECT_EQ(show(path), "");
    EXPECT_STREQ(vorn_id3_tag.title, "**NOID3**");
    EXPECT_STREQ(title_scroll_text, "name");
}

}  // namespace
