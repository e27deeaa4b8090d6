// The playlist reader, the random play order and the rule that hands out the next track.
#include "core/options.h"
#include "core/playlist.h"
#include "core/startup.h"
#include "core/state.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Empties both lists and puts every setting the lists read back to its program-start value.
void reset_lists() { vorn_core_reset(); }

// The paths of the current playlist in file order.
std::vector<std::string> tracks() {
    std::vector<std::string> out;
    for (int i = 0; i < vorn_playlist_size; ++i) out.push_back(vorn_playlist[i].filename);
    return out;
}

// The paths of the meta-playlist in the order they were added.
std::vector<std::string> playlists() {
    std::vector<std::string> out;
    for (int i = 0; i < vorn_metaplaylist_size; ++i) out.push_back(vorn_metaplaylist[i].filename);
    return out;
}

// Reads a playlist and gives what it printed.
std::string read_playlist(const std::string &name) {
    ::testing::internal::CaptureStdout();
    vorn_create_playlist(name.c_str());
    return ::testing::internal::GetCapturedStdout();
}

class PlaylistReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        reset_lists();
        a = dir.write("a.mp3");
        b = dir.write("b.mp2");
        c = dir.write("c.MP3");
    }
    void TearDown() override { reset_lists(); }
    temp_dir dir;
    std::string a, b, c;
};

}  // namespace

// LF, CR and CR LF line ends (and none after the last line) give the same entries; empty
// lines, comments, PLS headers and keys without a track extension give none, and are not
// counted as missing.
TEST_F(PlaylistReader, LineEndsAndIgnoredLines) {
    const std::string bodies[] = {
        "#EXTM3U\na.mp3\nb.mp2\n\nc.MP3\n",
        "#EXTM3U\ra.mp3\rb.mp2\r\rc.MP3\r",
        "#EXTM3U\r\na.mp3\r\nb.mp2\r\n\r\nc.MP3\r\n",
        "#EXTINF:12,Some title\na.mp3\nb.mp2\nc.MP3",
        "\xEF\xBB\xBF" "a.mp3\r\nb.mp2\r\nc.MP3",
    };
    int n = 0;
    for (const std::string &body : bodies) {
        SCOPED_TRACE(n);
        reset_lists();
        std::string list = dir.write("list" + std::to_string(n++) + ".m3u", body);
        std::string out = read_playlist(list);
        EXPECT_EQ(tracks(), (std::vector<std::string>{a, b, c}));
        EXPECT_EQ(out.find("HELPFUL NOTE"), std::string::npos) << out;
        EXPECT_NE(out.find("Read 3 entries.\n\n"), std::string::npos) << out;
    }
}

// PLS: the text after a line's first '=' is the path; the other keys carry no track
// extension, but a title ending in .mp3 is taken as a path like any other line.
TEST_F(PlaylistReader, PlsTakesTheTextAfterTheFirstEquals) {
    std::string list = dir.write("list.PLS",
                                 "[playlist]\r\nFile1=a.mp3\r\nTitle1=Song=x\r\nLength1=200\r\n"
                                 "File2=b.mp2=c.MP3\r\nTitle2=Gone.mp3\r\nNumberOfEntries=2\r\n"
                                 "Version=2\r\n");
    std::string out = read_playlist(list);
    // "b.mp2=c.MP3" keeps everything after the first '=': its extension is MP3, the file
    // "b.mp2=c.MP3" does not exist.
    EXPECT_EQ(tracks(), (std::vector<std::string>{a}));
    EXPECT_NE(out.find("HELPFUL NOTE: 2 of the files in the playlist file do not exist!\n\n"),
              std::string::npos)
        << out;
    // In an M3U the same line is one path with its '='.
    reset_lists();
    std::string eq = dir.write("x=a.mp3");
    read_playlist(dir.write("eq.m3u", "x=a.mp3\n"));
    EXPECT_EQ(tracks(), (std::vector<std::string>{eq}));
}

// A line of more than 255 characters keeps its first 255, loses the 256th byte, and goes on
// with the 257th as a new line; a line of 10,000 characters splits the same way all along.
TEST_F(PlaylistReader, LongLinesSplitAt255Characters) {
    const std::string name255 = std::string(251, 'n') + ".mp3";
    std::string longfile = dir.write(name255);
    read_playlist(dir.write("long.m3u", name255 + "Z" + "a.mp3\n"));
    EXPECT_EQ(tracks(), (std::vector<std::string>{longfile, a}));

    reset_lists();
    // 39 runs of 255 characters, each followed by a dropped byte, then "b.mp2".
    std::string huge = std::string(39 * 256, 'x') + "b.mp2";
    ASSERT_EQ(huge.size(), 39u * 256u + 5u);
    std::string huge_list = dir.write("huge.m3u", std::string(10000 - huge.size(), 'y') + huge);
    read_playlist(huge_list);
    // 10000 = 39 * 256 + 16: the last line is "xxxxxxxxxxxb.mp2", which does not exist.
    EXPECT_EQ(vorn_playlist_size, 0);

    reset_lists();
    read_playlist(dir.write("huge2.m3u", huge + "\n"));
    EXPECT_EQ(tracks(), (std::vector<std::string>{b}));
}

// The Part's path rules, mapped onto the temporary directory standing for the root of C:.
TEST_F(PlaylistReader, DriveAndDirectoryRules) {
    dir.write("lists/Song.mp3");
    dir.write("music/b.mp3");
    dir.write("song.mp3");
    const std::string root = dos_path(dir.path());  // "C:\tmp\vorn-lists-..."
    const std::string rooted = root.substr(2);       // "\tmp\vorn-lists-..."
    struct {
        std::string list, line, stored;
    } cases[] = {
        // In C:\LISTS\A.M3U: a relative line gets the playlist's directory...
        {root + "\\LISTS\\A.M3U", "song.mp3", root + "\\LISTS\\song.mp3"},
        // ...and a line from the root gets the playlist's drive.
        {root + "\\LISTS\\A.M3U", rooted + "\\MUSIC\\B.MP3", root + "\\MUSIC\\B.MP3"},
        // In LISTS\A.M3U a line from the root stays as it is.
        {"LISTS\\A.M3U", rooted + "\\MUSIC\\B.MP3", rooted + "\\MUSIC\\B.MP3"},
        // A slash starts from the root as a backslash does.
        {"LISTS\\A.M3U", dir.path() + "/music/b.mp3", dir.path() + "/music/b.mp3"},
        // A line with a drive is never changed.
        {root + "\\LISTS\\A.M3U", "D:" + rooted + "\\song.mp3", "D:" + rooted + "\\song.mp3"},
        {"LISTS\\A.M3U", "D:" + rooted + "\\song.mp3", "D:" + rooted + "\\song.mp3"},
        // A.M3U in the current directory: the line stays relative.
        {"A.M3U", "song.mp3", "song.mp3"},
        // LISTS/A.M3U (Linux spelling) gives LISTS/ as its directory.
        {"LISTS/A.M3U", "song.mp3", "LISTS/song.mp3"},
        // C:\A.M3U: the directory is the root of the drive.
        {root + "\\A.M3U", "song.mp3", root + "\\song.mp3"},
    };
    cwd_guard here(dir.path());
    for (const auto &k : cases) {
        SCOPED_TRACE(k.list + " : " + k.line);
        reset_lists();
        dir.write("lists/a.m3u", k.line + "\r\n");
        dir.write("a.m3u", k.line + "\r\n");
        std::string out = read_playlist(k.list);
        EXPECT_EQ(tracks(), (std::vector<std::string>{k.stored})) << out;
        EXPECT_STREQ(vorn_playlist_filename, k.list.c_str());
        EXPECT_STREQ(vorn_playlist_filename_short, "A.M3U");
    }
}

// Missing files and '*' lines are passed over and counted; playlist files are queued, but
// only once: a playlist that lists itself is not queued again when read from the
// meta-playlist (the meta-playlist does not grow at every reading).
TEST_F(PlaylistReader, MissingWildcardsAndQueuedPlaylists) {
    std::string sub = dir.write("sub.pls", "File1=b.mp2\n");
    std::string self = dir.at("self.m3u");
    dir.write("self.m3u", "a.mp3\ngone.mp3\n*.mp3\nsub.pls\nnot_there.m3u\nself.m3u\n");
    std::string out = read_playlist(self);
    EXPECT_EQ(tracks(), (std::vector<std::string>{a}));
    EXPECT_EQ(playlists(), (std::vector<std::string>{sub, self}));
    EXPECT_NE(out.find("HELPFUL NOTE: 3 of the files in the playlist file do not exist!"),
              std::string::npos)
        << out;
    ASSERT_NE(vorn_metaplaylist_order, nullptr);
    EXPECT_EQ(vorn_metaplaylist_order[0], 0);
    EXPECT_EQ(vorn_metaplaylist_order[1], 1);

    // Read again as the player does, by its meta-playlist entry, which moves while the
    // reading queues more files: appended behind what the playlist holds.
    ::testing::internal::CaptureStdout();
    vorn_create_playlist(vorn_metaplaylist[1].filename);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(tracks(), (std::vector<std::string>{a, a}));
    EXPECT_STREQ(vorn_playlist_filename, self.c_str());
    EXPECT_EQ(playlists(), (std::vector<std::string>{sub, self}));
    EXPECT_EQ(vorn_playlist_num_to_play, 2);
    EXPECT_EQ(vorn_playlist_entry, -1);
}

// Two playlists that list each other, under other spellings of their names (letter case, a
// DOS path from the root, a link), are each queued once.
TEST_F(PlaylistReader, PlaylistsListingEachOtherAreQueuedOnce) {
    std::string one = dir.write("One.m3u", "a.mp3\nTWO.M3U\n" + dos_path(dir.at("One.m3u")) + "\n");
    std::string two = dir.write("two.m3u", "b.mp2\none.M3U\nlink.m3u\ntwo.m3u\n");
    std::filesystem::create_symlink(one, dir.at("link.m3u"));
    vorn_metaplaylist_add_entry(one.c_str());
    read_playlist(vorn_metaplaylist[0].filename);
    EXPECT_EQ(playlists(), (std::vector<std::string>{one, dir.at("TWO.M3U")}));
    vorn_destroy_playlist();
    read_playlist(vorn_metaplaylist[1].filename);
    EXPECT_EQ(playlists(), (std::vector<std::string>{one, dir.at("TWO.M3U")}));
    EXPECT_EQ(tracks(), (std::vector<std::string>{b}));
    // Once the meta-playlist is freed nothing of it is remembered.
    vorn_destroy_metaplaylist();
    read_playlist(two);
    EXPECT_EQ(playlists(), (std::vector<std::string>{dir.at("one.M3U"), two}));
}

// A playlist whose directory part is longer than the 255 characters kept for it: the
// directory is cut there, so its relative lines name other files and count as missing,
// while lines with a full path still reach their files; nothing overruns.
TEST_F(PlaylistReader, DirectoryLongerThanTheWidthIsCut) {
    const std::string deep = std::string(200, 'd') + "/" + std::string(120, 'e');
    dir.write(deep + "/here.mp3");
    std::string list = dir.write(deep + "/deep.m3u", "here.mp3\n" + a + "\n");
    ASSERT_GT(list.size() - std::string("deep.m3u").size(), 255u);
    std::string out = read_playlist(list);
    EXPECT_EQ(tracks(), (std::vector<std::string>{a}));
    EXPECT_NE(out.find("HELPFUL NOTE: 1 of the files"), std::string::npos) << out;
    EXPECT_STREQ(vorn_playlist_filename_short, "deep.m3u");
}

// "Read %d entries." counts what the playlist held before; nothing is printed with
// graphics or the GUI on.
TEST_F(PlaylistReader, MessagesCountTheWholePlaylistAndKeepOffGraphics) {
    vorn_playlist_add_entry("cmdline.mp3");
    std::string list = dir.write("l.m3u", "a.mp3\nb.mp2\nnope.mp3\n");
    std::string out = read_playlist(list);
    EXPECT_EQ(out, "Reading playlist from " + list + " ...\nRead 3 entries.\n\n"
                   "HELPFUL NOTE: 1 of the files in the playlist file do not exist!\n\n");
    reset_lists();
    graphical_output = -1;
    EXPECT_EQ(read_playlist(list), "");
    graphical_output = 0;
    use_gui = -1;
    EXPECT_EQ(read_playlist(list), "");
}

// A playlist that cannot be opened ends the program, or with -fnfnoquit changes nothing.
TEST_F(PlaylistReader, MissingPlaylistIsFatalUnlessFnfnoquit) {
    std::string gone = dir.at("gone.m3u");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            vorn_create_playlist(gone.c_str());
        },
        ::testing::ExitedWithCode(255), "vorn_create_playlist\\(\\): Cannot open playlist '.*gone.m3u'");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            vorn_create_playlist(nullptr);
        },
        ::testing::ExitedWithCode(255), "playlist_filename == NULL");

    vorn_playlist_add_entry(a.c_str());
    vorn_fnfnoquit = -1;
    std::string out = read_playlist(gone);
    EXPECT_NE(out.find("Not found, but ignoring due to -fnfnoquit option.\n"), std::string::npos);
    EXPECT_EQ(tracks(), (std::vector<std::string>{a}));
    EXPECT_STREQ(vorn_playlist_filename, "NONE");
    EXPECT_STREQ(vorn_playlist_filename_short, "NONE");
}

namespace {

// The order rule as written: draw again until the value differs from every earlier one.
void naive_order(int *order, int size) {
    for (int i = 0; i < size; ++i) {
        int r;
        bool again;
        do {
            r = std::rand() % size;
            again = false;
            for (int j = 0; j < i; ++j) again = again || order[j] == r;
        } while (again);
        order[i] = r;
    }
}

}  // namespace

// The fast draw is the plain rule: same permutation, same number of rand() calls.
TEST(PlaylistOrder, SameDrawAsThePlainRule) {
    for (int size : {1, 2, 3, 7, 64, 1000}) {
        for (unsigned seed : {1u, 42u, 20260101u}) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " seed " << seed);
            std::vector<int> fast(static_cast<size_t>(size)), plain(static_cast<size_t>(size));
            std::srand(seed);
            vorn_draw_random_order(fast.data(), size);
            int next_fast = std::rand();
            std::srand(seed);
            naive_order(plain.data(), size);
            int next_plain = std::rand();
            EXPECT_EQ(fast, plain);
            EXPECT_EQ(next_fast, next_plain);
            std::vector<int> seen(static_cast<size_t>(size), 0);
            for (int v : fast) {
                ASSERT_GE(v, 0);
                ASSERT_LT(v, size);
                ++seen[static_cast<size_t>(v)];
            }
            EXPECT_EQ(seen, std::vector<int>(static_cast<size_t>(size), 1));
        }
    }
    vorn_draw_random_order(nullptr, 5);  // nothing to draw into: nothing happens
    int untouched = 7;
    vorn_draw_random_order(&untouched, 0);
    EXPECT_EQ(untouched, 7);
}

namespace {

class PlaylistWalk : public ::testing::Test {
protected:
    void SetUp() override { reset_lists(); }
    void TearDown() override { reset_lists(); }

    // A playlist of `n` entries "0.mp3" .. named by index, as the reader leaves it.
    void make(int n) {
        for (int i = 0; i < n; ++i) vorn_playlist_add_entry((std::to_string(i) + ".mp3").c_str());
        vorn_playlist_num_to_play = vorn_playlist_size;
        vorn_playlist_entry = -1;
        vorn_draw_random_order(vorn_playlist_order, vorn_playlist_size);
    }
    // The indexes handed out, at most `limit` of them.
    std::vector<int> walk(int limit) {
        std::vector<int> out;
        while (static_cast<int>(out.size()) < limit) {
            const char *p = vorn_get_next_playlist_filename();
            if (!p) break;
            out.push_back(std::atoi(p));
        }
        return out;
    }
};

}  // namespace

// The start offset: added once when play of the playlist begins.
TEST_F(PlaylistWalk, SkipOffsets) {
    struct {
        int skip, size;
        std::vector<int> played;
    } cases[] = {
        {0, 5, {0, 1, 2, 3, 4}},
        {2, 5, {2, 3, 4}},
        {4, 5, {4}},
        {5, 5, {}},
        {9, 5, {}},
        {0, 0, {}},
        {0, 1, {0}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(::testing::Message() << "skip " << k.skip << " size " << k.size);
        reset_lists();
        make(k.size);
        vorn_playlist_skip = k.skip;
        EXPECT_EQ(walk(20), k.played);
    }
}

// Continuous play starts the same playlist again at position 0 in the same order, without
// the offset; the running count restarts.
TEST_F(PlaylistWalk, ContinuousWrapsWithoutTheOffset) {
    make(3);
    continuous_play = -1;
    vorn_playlist_skip = 1;
    EXPECT_EQ(walk(7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(vorn_playlist_num_played, 2);

    reset_lists();
    make(3);
    continuous_play = -1;
    vorn_playlist_skip = 7;  // beyond the end: play starts again at 0 at once
    EXPECT_EQ(walk(4), (std::vector<int>{0, 1, 2, 0}));

    reset_lists();
    continuous_play = -1;  // an empty playlist gives nothing, also with continuous play
    EXPECT_EQ(vorn_get_next_playlist_filename(), nullptr);
}

// With random play the positions map through the drawn order; handing out and selecting
// mark entries played and count each entry once on selection.
TEST_F(PlaylistWalk, RandomOrderAndSelection) {
    std::srand(3);
    make(6);
    vorn_random_play = -1;
    std::vector<int> expected(vorn_playlist_order, vorn_playlist_order + 6);
    EXPECT_EQ(walk(10), expected);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vorn_playlist[i].played, -1);
    EXPECT_EQ(vorn_playlist_num_played, 6);

    reset_lists();
    make(4);
    EXPECT_STREQ(vorn_select_playlist_entry(2), "2.mp3");
    EXPECT_EQ(vorn_playlist_entry, 2);
    EXPECT_EQ(vorn_playlist_num_played, 1);
    EXPECT_STREQ(vorn_select_playlist_entry(2), "2.mp3");
    EXPECT_EQ(vorn_playlist_num_played, 1);  // already played: not counted again
    EXPECT_EQ(walk(5), (std::vector<int>{3}));  // the rule goes on from the selection
    EXPECT_STREQ(vorn_select_playlist_entry(4), "");  // outside: nothing handed out
    EXPECT_EQ(vorn_playlist_entry, 3);
}

// Destroying resets the counters but keeps the offset and the meta-playlist; playlist files
// added after a shuffle follow the shuffled ones.
TEST_F(PlaylistWalk, DestroyAndMetaplaylistOrder) {
    make(3);
    vorn_playlist_skip = 2;
    vorn_metaplaylist_add_entry("x.m3u");
    vorn_metaplaylist_add_entry("y.m3u");
    vorn_metaplaylist_add_entry("z.m3u");
    vorn_destroy_playlist();
    EXPECT_EQ(vorn_playlist, nullptr);
    EXPECT_EQ(vorn_playlist_order, nullptr);
    EXPECT_EQ(vorn_playlist_size, 0);
    EXPECT_EQ(vorn_playlist_entry, -1);
    EXPECT_EQ(vorn_playlist_num_to_play, 0);
    EXPECT_EQ(vorn_playlist_skip, 2);
    EXPECT_EQ(vorn_metaplaylist_size, 3);

    std::srand(11);
    vorn_shuffle_metaplaylist();
    std::vector<int> shuffled(vorn_metaplaylist_order, vorn_metaplaylist_order + 3);
    vorn_metaplaylist_add_entry("w.m3u");
    EXPECT_EQ(std::vector<int>(vorn_metaplaylist_order, vorn_metaplaylist_order + 3), shuffled);
    EXPECT_EQ(vorn_metaplaylist_order[3], 3);
    vorn_destroy_metaplaylist();
    EXPECT_EQ(vorn_metaplaylist, nullptr);
    EXPECT_EQ(vorn_metaplaylist_size, 0);
}

// A path longer than an entry is cut to 511 characters and stays terminated.
TEST_F(PlaylistWalk, EntriesAreBoundedCopies) {
    std::string huge(2000, 'q');
    vorn_playlist_add_entry(huge.c_str());
    vorn_metaplaylist_add_entry(huge.c_str());
    EXPECT_EQ(std::strlen(vorn_playlist[0].filename), 511u);
    EXPECT_EQ(std::strlen(vorn_metaplaylist[0].filename), 511u);
    EXPECT_EQ(vorn_playlist[0].played, 0);
}

// Paths of every length up to an entry's room stay whole and in place while the list grows
// past many of its text blocks, and a path handed out stays valid while more are added.
TEST_F(PlaylistWalk, EntriesKeepTheirPathsWhileTheListGrows) {
    // The path of entry `i`: 5 to 511 characters, ending in its index.
    auto path_of = [](int i) {
        const std::string tail = std::to_string(i) + ".mp3";
        const std::size_t pad = std::min(static_cast<std::size_t>(i % 512), 511 - tail.size());
        return std::string(pad, 'p') + tail;
    };
    vorn_playlist_add_entry(path_of(0).c_str());
    vorn_playlist_num_to_play = 1;
    const char *first = vorn_get_next_playlist_filename();
    constexpr int count = 3000;  // about 750 KB of paths
    for (int i = 1; i < count; ++i) vorn_playlist_add_entry(path_of(i).c_str());
    EXPECT_EQ(first, vorn_playlist[0].filename);
    EXPECT_EQ(std::string(first), path_of(0));
    for (int i = 0; i < count; ++i) ASSERT_EQ(std::string(vorn_playlist[i].filename), path_of(i)) << i;
    vorn_metaplaylist_add_entry("list.m3u");
    vorn_destroy_playlist();
    vorn_playlist_add_entry("again.mp3");
    EXPECT_STREQ(vorn_playlist[0].filename, "again.mp3");
    EXPECT_STREQ(vorn_metaplaylist[0].filename, "list.m3u");
}
