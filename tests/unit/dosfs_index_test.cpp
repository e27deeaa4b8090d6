// The playlist reader's existence test through folders opened once: it must give the answer
// of dosfs::exists for every spelling and every kind of file.
#include "platform/system/dosfs.h"
#include "platform/system/dosfs_index.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One path and whether it names a plain file.
struct exists_case {
    std::string path;
    bool file;
};

// The first name in directory order of `folder` that equals `name` without regard to case.
std::string first_match(const std::string &folder, const char *name) {
    std::string first;
    DIR *d = ::opendir(folder.c_str());
    if (!d) return first;
    while (struct dirent *e = ::readdir(d))
        if (dosfs::iequal(e->d_name, name)) {
            first = e->d_name;
            break;
        }
    ::closedir(d);
    return first;
}

}  // namespace

// Exact names, other letter cases, DOS separators and drives, links, folders named like
// tracks and missing folders: the index answers as dosfs::exists does, asked once and again.
TEST(FolderIndex, AnswersAsExistsDoes) {
    temp_dir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.write("Music/Rock/Song.MP3", "x");
    dir.write("Music/Rock/other.mp3", "x");
    dir.mkdir("Music/Rock/folder.mp3");
    ::symlink("Song.MP3", dir.at("Music/Rock/link.mp3").c_str());
    ::symlink("gone.mp3", dir.at("Music/Rock/dangling.mp3").c_str());
    // Two names that fold alike, one a folder: the first in directory order decides.
    dir.write("dup/Same.mp3", "x");
    dir.mkdir("dup/SAME.MP3");
    const bool first_is_file = first_match(dir.at("dup"), "same.mp3") == "Same.mp3";
    const std::string rock = dir.path() + "/Music/Rock/";
    const exists_case cases[] = {
        {rock + "Song.MP3", true},
        {rock + "song.mp3", true},
        {dir.path() + "\\MUSIC\\ROCK\\SONG.MP3", true},
        {dos_path(dir.path()) + "\\music\\rock\\Other.MP3", true},
        {dos_path(rock) + "OTHER.MP3", true},
        {rock + "LINK.MP3", true},
        {rock + "link.mp3", true},
        {rock + "dangling.mp3", false},
        {rock + "folder.mp3", false},
        {rock + "FOLDER.MP3", false},
        {rock + "none.mp3", false},
        {dir.path() + "/Music/Pop/Song.MP3", false},
        {dir.path() + "/Music/Rock", false},
        {rock, false},
        {dir.path() + "/dup/same.mp3", first_is_file},
        {dir.path() + "/dup/Same.mp3", true},
        {dir.path() + "/dup/SAME.MP3", false},
        {rock + "../Rock/./song.mp3", true},
    };
    dosfs::folder_index index;
    for (int round = 0; round < 2; ++round)
        for (const exists_case &c : cases) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(dosfs::exists(c.path.c_str()), c.file);
            EXPECT_EQ(index.exists(c.path.c_str()), c.file);
        }
}

// Paths relative to the working directory, and a folder that may be searched but not read:
// its files are found by their exact names only, as dosfs::exists finds them.
TEST(FolderIndex, RelativePathsAndSearchOnlyFolders) {
    temp_dir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.write("top.mp3", "x");
    dir.write("sub/Inner.mp3", "x");
    dir.write("locked/Kept.mp3", "x");
    ::chmod(dir.at("locked").c_str(), 0111);
    cwd_guard here(dir.path());
    dosfs::folder_index index;
    EXPECT_TRUE(index.exists("top.mp3"));
    EXPECT_TRUE(index.exists("TOP.MP3"));
    EXPECT_TRUE(index.exists("SUB\\INNER.MP3"));
    EXPECT_FALSE(index.exists("sub\\nothing.mp3"));
    EXPECT_TRUE(index.exists("locked/Kept.mp3"));
    // Without the right to read the folder (root has it anyway) a case match is not found.
    EXPECT_EQ(index.exists("locked/KEPT.MP3"), dosfs::exists("locked/KEPT.MP3"));
    ::chmod(dir.at("locked").c_str(), 0755);
}

// More folders than the index keeps open: the oldest are closed and opened again when asked.
TEST(FolderIndex, ManyFoldersStayCorrect) {
    temp_dir dir;
    ASSERT_FALSE(dir.path().empty());
    constexpr int folders = 300;
    for (int i = 0; i < folders; ++i) dir.write("f" + std::to_string(i) + "/T.mp3", "x");
    dosfs::folder_index index;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < folders; ++i) {
            const std::string f = dir.path() + "/F" + std::to_string(i) + "/";
            ASSERT_TRUE(index.exists((f + "t.MP3").c_str())) << f;
            ASSERT_FALSE(index.exists((f + "u.mp3").c_str())) << f;
        }
}
