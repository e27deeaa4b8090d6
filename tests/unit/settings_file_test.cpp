// The settings file written back whole or not at all: the atomic replacement and the
// library's configuration kept in memory and saved only when its text changed.
#include "core/inifile.h"
#include "core/state.h"
#include "platform/system/atomicfile.h"
#include "tests/unit/allegro_once.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

std::string text_of(const std::string &path) {
    std::string t;
    atomicfile::read(path, t);
    return t;
}

ino_t inode_of(const std::string &path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

}  // namespace

// The new text replaces the file under the same name: the mode stays, a symbolic link stays
// a link to the replaced file, a temporary file left by a killed writer is reused.
TEST(AtomicFile, ReplacesWholeKeepingModeAndLink) {
    temp_dir dir;
    const std::string file = dir.write("real/vorn.ini", "old\n");
    ::chmod(file.c_str(), 0640);
    std::filesystem::create_symlink(file, dir.at("link.ini"));
    dir.write("real/vorn.ini.tmp", "half of an earlier wri");
    std::string error;
    ASSERT_TRUE(atomicfile::replace(dir.at("link.ini"), "new text\n", error)) << error;
    EXPECT_EQ(text_of(file), "new text\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.at("link.ini")));
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(std::filesystem::exists(dir.at("real/vorn.ini.tmp")));
    EXPECT_EQ(atomicfile::temporary_for(dir.at("link.ini")), file + ".tmp");
}

// When the temporary file cannot be written the old file stays as it was and the error
// names the step and the reason.
TEST(AtomicFile, FailureLeavesTheOldFile) {
    temp_dir dir;
    const std::string file = dir.write("vorn.ini", "old\n");
    dir.mkdir("vorn.ini.tmp");  // the temporary name is taken by a folder
    std::string error;
    EXPECT_FALSE(atomicfile::replace(file, "new\n", error));
    EXPECT_EQ(error, "open: Is a directory");
    EXPECT_EQ(text_of(file), "old\n");
    EXPECT_FALSE(atomicfile::replace(dir.at("no/such/folder/vorn.ini"), "x", error));
    EXPECT_EQ(error, "open: No such file or directory");
}

class SettingsFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test_install_allegro(); }
    void TearDown() override {
        set_config_data("", 0);
        vorn_ini_file[0] = '\0';
    }
    // Makes `path` the settings file and selects it.
    void select(const std::string &path) {
        std::snprintf(vorn_ini_file, sizeof vorn_ini_file, "%s", path.c_str());
        vorn_select_settings();
    }
    // Saves, and gives what was printed.
    std::string save() {
        ::testing::internal::CaptureStdout();
        vorn_save_settings();
        return ::testing::internal::GetCapturedStdout();
    }
    temp_dir dir;
};

// A change is written back (a new file in the old one's place); saving again, or saving a
// text the file already holds, writes nothing.
TEST_F(SettingsFile, WritesOnlyWhatChanged) {
    const std::string file = dir.write("vorn.ini", "[sound]\ndigi_volume = 200\n");
    select(file);
    EXPECT_EQ(get_config_int("sound", "digi_volume", 0), 200);
    const ino_t first = inode_of(file);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(inode_of(file), first);  // nothing changed: not rewritten

    set_config_int("joystick", "joytype", 0);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(text_of(file), "[sound]\ndigi_volume = 200\n\n[joystick]\njoytype = 0\n");
    const ino_t second = inode_of(file);
    EXPECT_NE(second, first);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(inode_of(file), second);

    // The same value set again makes the library's text dirty but not different.
    set_config_int("joystick", "joytype", 0);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(inode_of(file), second);
}

// Selecting again reads the file afresh; a missing file gets written only when there is
// something to write.
TEST_F(SettingsFile, ReadsAfreshAndCreatesOnlyWithText) {
    const std::string file = dir.write("vorn.ini", "[options]\nlarge_skip = 3\n");
    select(file);
    dir.write("vorn.ini", "[options]\nlarge_skip = 7\n");
    select(file);
    EXPECT_EQ(get_config_int("options", "large_skip", 0), 7);

    const std::string missing = dir.at("new/vorn.ini");
    dir.mkdir("new");
    select(missing);
    EXPECT_EQ(save(), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
    set_config_string("joystick", "joytype", "1");
    EXPECT_EQ(save(), "");
    EXPECT_EQ(text_of(missing), "[joystick]\njoytype = 1\n");
}

// A save that fails prints one warning naming the error and leaves the file whole; a file
// that could not be read is never written over.
TEST_F(SettingsFile, FailedSaveWarnsOnceAndKeepsTheFile) {
    const std::string file = dir.write("vorn.ini", "[sound]\ndigi_volume = 9\n");
    select(file);
    dir.mkdir("vorn.ini.tmp");
    set_config_int("joystick", "joytype", 0);
    EXPECT_EQ(save(), "Warning: the settings could not be saved to '" + file +
                          "' (open: Is a directory); the file stays as it was.\n");
    EXPECT_EQ(text_of(file), "[sound]\ndigi_volume = 9\n");
    EXPECT_EQ(save(), "");  // the same text is not tried again

    dir.mkdir("folder/vorn.ini");  // there, but no file that can be read
    select(dir.at("folder/vorn.ini"));
    set_config_int("joystick", "joytype", 0);
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.at("folder/vorn.ini")));
}
