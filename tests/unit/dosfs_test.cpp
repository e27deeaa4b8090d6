// DOS file names on Linux: separators, drive letters, letter case, and the name parts.
#include "platform/system/dosfs.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>

namespace {

// Upper-cases ASCII letters, as a DOS program writes names.
std::string upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

class DosfsTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        song = dir.write("Music/Rock/Song.MP3", "0123456789");
        dir.write("lists/a.m3u", "x");
    }
    temp_dir dir;
    std::string song;
};

}  // namespace

// Every spelling a DOS playlist may use reaches the one file on disk.
TEST_F(DosfsTree, ResolveFindsTheFileWhateverTheSpelling) {
    const std::string cases[] = {
        song,                                                   // exact
        dir.path() + "/music/rock/song.mp3",                    // other letter case
        dir.path() + "\\MUSIC\\ROCK\\SONG.MP3",                 // backslashes, capitals
        dos_path(dir.path()) + "\\Music\\Rock\\Song.MP3",       // drive letter
        "d:" + dir.path() + "/MUSIC\\rock/SONG.mp3",            // other drive, mixed separators
        dir.path() + "//music/./ROCK/song.mp3",                 // doubled separator and "."
        dir.path() + "/lists/../MUSIC/Rock/song.MP3",           // ".." on the way
    };
    for (const std::string &c : cases) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(dosfs::exists(c.c_str()));
        EXPECT_EQ(dosfs::file_size(c.c_str()), 10);
        std::FILE *f = dosfs::open(c.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4] = {};
        EXPECT_EQ(std::fread(buf, 1, 3, f), 3u);
        EXPECT_STREQ(buf, "012");
        std::fclose(f);
    }
    EXPECT_EQ(dosfs::resolve(upper(song).c_str()), song);
}

// Relative paths are matched from the working directory and stay relative.
TEST_F(DosfsTree, ResolveRelativeToTheWorkingDirectory) {
    cwd_guard here(dir.path());
    EXPECT_EQ(dosfs::resolve("MUSIC\\ROCK\\SONG.MP3"), "Music/Rock/Song.MP3");
    EXPECT_EQ(dosfs::resolve("music/rock/"), "Music/Rock/");
    EXPECT_TRUE(dosfs::exists("music\\rock\\song.mp3"));
    EXPECT_FALSE(dosfs::exists("music\\rock"));  // a directory is no plain file
}

// What cannot be matched comes back translated, the matched part with its real names.
TEST_F(DosfsTree, ResolveLeavesTheUnmatchedRestAsWritten) {
    EXPECT_EQ(dosfs::resolve((dir.path() + "\\MUSIC\\Jazz\\X.MP3").c_str()),
              dir.path() + "/Music/Jazz/X.MP3");
    EXPECT_EQ(dosfs::resolve("C:\\NO_SUCH_DIR_VORN\\A.MP3"), "/NO_SUCH_DIR_VORN/A.MP3");
    EXPECT_EQ(dosfs::resolve("C:"), "/");
    EXPECT_EQ(dosfs::resolve(""), "");
    EXPECT_EQ(dosfs::resolve(nullptr), "");
    EXPECT_FALSE(dosfs::exists((dir.path() + "/music/rock/song.mp2").c_str()));
    EXPECT_EQ(dosfs::file_size((dir.path() + "/nothing.mp3").c_str()), 0);
    EXPECT_EQ(dosfs::open((dir.path() + "/nothing.mp3").c_str(), "rb"), nullptr);
}

// The exact name wins over a case-insensitive one; among several case-insensitive matches
// the first in directory order does.
TEST_F(DosfsTree, ResolvePrefersExactThenFirstInDirectoryOrder) {
    dir.write("dup/Track.mp3", "a");
    dir.write("dup/TRACK.MP3", "bb");
    dir.write("dup/track.Mp3", "ccc");
    EXPECT_EQ(dosfs::resolve(dir.at("dup/TRACK.MP3").c_str()), dir.at("dup/TRACK.MP3"));

    std::string first;
    DIR *d = ::opendir(dir.at("dup").c_str());
    ASSERT_NE(d, nullptr);
    while (struct dirent *e = ::readdir(d))
        if (dosfs::iequal(e->d_name, "track.mp3")) {
            first = e->d_name;
            break;
        }
    ::closedir(d);
    EXPECT_EQ(dosfs::resolve(dir.at("dup/tRaCk.MP3").c_str()), dir.at("dup/" + first));
}

// Names are matched against the directory as it is now: a file created or replaced right
// after an earlier lookup in the same directory is found under its new name.
TEST_F(DosfsTree, ResolveSeesChangesRightAfterALookup) {
    const std::string dosname = dir.path() + "\\NEW\\TRACK.MP3";
    dir.mkdir("new");
    EXPECT_FALSE(dosfs::exists(dosname.c_str()));
    dir.write("new/Track.mp3");
    EXPECT_EQ(dosfs::resolve(dosname.c_str()), dir.at("new/Track.mp3"));
    std::filesystem::remove(dir.at("new/Track.mp3"));
    dir.write("new/track.MP3");
    EXPECT_EQ(dosfs::resolve(dosname.c_str()), dir.at("new/track.MP3"));
    std::filesystem::remove(dir.at("new/track.MP3"));
    EXPECT_FALSE(dosfs::exists(dosname.c_str()));
}

// A directory that changed long before its listing was read: a miss is answered from the
// listing, and a change made afterwards (which moves the directory's time) is still seen.
TEST_F(DosfsTree, ResolveSeesChangesOfASettledDirectory) {
    dir.write("old/Other.mp3");
    const struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.at("old").c_str(), long_ago, 0), 0);
    const std::string dosname = dir.path() + "\\OLD\\TRACK.MP3";
    EXPECT_FALSE(dosfs::exists(dosname.c_str()));
    EXPECT_FALSE(dosfs::exists(dosname.c_str()));
    EXPECT_EQ(dosfs::resolve((dir.path() + "/OLD/OTHER.MP3").c_str()), dir.at("old/Other.mp3"));
    dir.write("old/Track.mp3");
    EXPECT_EQ(dosfs::resolve(dosname.c_str()), dir.at("old/Track.mp3"));
}

// A file created through a DOS path lands in the real directory under the name written.
TEST_F(DosfsTree, OpenForWritingMatchesTheDirectories) {
    std::string p = dir.path() + "\\MUSIC\\ROCK\\NEW.TXT";
    std::FILE *f = dosfs::open(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(dir.at("Music/Rock/NEW.TXT")));
}

// The name the file has on disk, cut to the buffer; nothing for a missing file.
TEST_F(DosfsTree, LongNameGivesTheNameOnDisk) {
    char out[64] = "untouched";
    EXPECT_TRUE(dosfs::long_name((dir.path() + "\\MUSIC\\ROCK\\SONG.MP3").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "Song.MP3");
    char small[5];
    EXPECT_TRUE(dosfs::long_name(song.c_str(), small, sizeof small));
    EXPECT_STREQ(small, "Song");
    std::strcpy(out, "untouched");
    EXPECT_FALSE(dosfs::long_name((dir.path() + "/MUSIC/NONE.MP3").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "untouched");
    EXPECT_FALSE(dosfs::long_name(song.c_str(), out, 0));
}

// File-name part and extension split at backslash, slash and colon, as on DOS.
TEST(Dosfs, NamePartsSplitAtEverySeparator) {
    struct {
        const char *path, *name, *ext;
    } cases[] = {
        {"C:\\MUSIC\\A.MP3", "A.MP3", "MP3"},
        {"C:A.MP3", "A.MP3", "MP3"},
        {"music/rock/song.mp2", "song.mp2", "mp2"},
        {"LISTS\\ROCK.M3U", "ROCK.M3U", "M3U"},
        {"dir.x\\file", "file", ""},
        {"dir.x/", "", ""},
        {"a.tar.gz", "a.tar.gz", "gz"},
        {"noext", "noext", ""},
        {"trailing.", "trailing.", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(dosfs::get_filename(c.path), c.name);
        EXPECT_STREQ(dosfs::get_extension(c.path), c.ext);
    }
}

// The name comparison folds ASCII letters only.
TEST(Dosfs, IequalFoldsAsciiLettersOnly) {
    EXPECT_TRUE(dosfs::iequal("Song.MP3", "sONG.mp3"));
    EXPECT_TRUE(dosfs::iequal("", ""));
    EXPECT_FALSE(dosfs::iequal("song.mp3", "song.mp"));
    EXPECT_FALSE(dosfs::iequal("song.mp", "song.mp3"));
    EXPECT_FALSE(dosfs::iequal("[", "{"));  // 0x5B and 0x7B differ by 32 but are no letters
    EXPECT_FALSE(dosfs::iequal("\xC4", "\xE4"));
}
