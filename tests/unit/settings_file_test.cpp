// The settings file written back whole or not at all: the atomic replacement and the
// library's configuration kept in memory and saved only when its text changed.
#include "core/inifile.h"
#include "core/inifile_text.h"
#include "core/state.h"
#include "platform/system/atomicfile.h"
#include "tests/unit/allegro_once.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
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
    // The library's settings are let go (a later save would otherwise write into this
    // test's file), then emptied.
    void TearDown() override {
        vorn_ini_file[0] = '\0';
        vorn_select_settings();
        set_config_data("", 0);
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

namespace {

// One edit of a settings text and the text it must give.
struct text_edit {
    const char *what;
    std::string before;
    const char *section, *key, *value;  // value null: the key is removed
    std::string after;
};

}  // namespace

// Each edit touches the value of the key's own line, or adds or removes one line, and keeps
// every other byte: CR LF ends, Latin-1 and UTF-8 bytes, lines the library takes for keys
// ("; note", "justakey"), comments, blank lines and the byte-order mark.
TEST(SettingsText, ChangesOnlyTheLineOfTheKey) {
    const std::string bom = "\xEF\xBB\xBF";
    const text_edit cases[] = {
        {"value in a CR LF file", "[a]\r\nx = 1\r\n; note\r\njustakey\r\ny = caf\xE9\r\n", "[a]", "x", "2",
         "[a]\r\nx = 2\r\n; note\r\njustakey\r\ny = caf\xE9\r\n"},
        {"spacing and trailing blanks kept", "[a]\nx\t=\t1  \n", "[a]", "x", "22", "[a]\nx\t=\t22  \n"},
        {"names in another letter case", "[Joystick]\nJoyType = 5\n", "[joystick]", "joytype", "0",
         "[Joystick]\nJoyType = 0\n"},
        {"empty value after '='", "[a]\nx =\n", "[a]", "x", "1", "[a]\nx = 1\n"},
        {"a key with no '='", "[a]\njustakey\n# c\n", "[a]", "justakey", "1", "[a]\njustakey = 1\n# c\n"},
        {"value without '='", "[a]\nx 1\n", "[a]", "x", "3", "[a]\nx 3\n"},
        {"byte-order mark before the first section", bom + "[a]\r\nx = 1\r\n", "[a]", "x", "2",
         bom + "[a]\r\nx = 2\r\n"},
        {"the key in the second section of that name", "[a]\nx = 1\n[b]\n[a]\ny = 1\n", "[a]", "y", "2",
         "[a]\nx = 1\n[b]\n[a]\ny = 2\n"},
        {"a comment naming the key is passed over", "[a]\n# x = 1\nx = 1\n", "[a]", "x", "2",
         "[a]\n# x = 1\nx = 2\n"},
        {"new key after the section's last key", "[a]\r\nx = 1\r\n\r\n# about b\r\n[b]\r\n", "[a]", "z", "9",
         "[a]\r\nx = 1\r\nz = 9\r\n\r\n# about b\r\n[b]\r\n"},
        {"new key in a section with none", "[b]\n# nothing yet\n", "[b]", "z", "9", "[b]\nz = 9\n# nothing yet\n"},
        {"new key after a last line without a line end", "[a]\r\nx = 1", "[a]", "z", "9",
         "[a]\r\nx = 1\r\nz = 9"},
        {"new section at the end", "# \xC3\xA9t\xC3\xA9\n[a]\nx = 1\n", "[joystick]", "joytype", "0",
         "# \xC3\xA9t\xC3\xA9\n[a]\nx = 1\n\n[joystick]\njoytype = 0\n"},
        {"new section after a blank last line", "[a]\r\nx = 1\r\n\r\n", "[j]", "t", "0",
         "[a]\r\nx = 1\r\n\r\n[j]\r\nt = 0\r\n"},
        {"new section in a file without a last line end", "[a]\nx = 1", "[j]", "t", "0",
         "[a]\nx = 1\n\n[j]\nt = 0\n"},
        {"new section in an empty file", "", "[j]", "t", "0", "[j]\nt = 0\n"},
        {"new key before any section", bom + "# top\n[a]\n", "", "g", "1", bom + "g = 1\n# top\n[a]\n"},
        {"removed with its line end", "[a]\r\nx = 1\r\ny = 2\r\n", "[a]", "x", nullptr, "[a]\r\ny = 2\r\n"},
        {"removing a key not there", "[a]\ny = 2\n", "[a]", "x", nullptr, "[a]\ny = 2\n"},
    };
    for (const text_edit &c : cases) {
        std::string text = c.before;
        if (c.value)
            _vorn_ini_set(text, c.section, c.key, c.value);
        else
            _vorn_ini_remove(text, c.section, c.key);
        EXPECT_EQ(text, c.after) << c.what;
    }
}

// Only the settings whose values differ between the two lists are written into the text.
TEST(SettingsText, AppliesTheDifferencesOnly) {
    const std::string text = "[a]\nx=1\ny = 2\nz = 3\n";
    const std::vector<vorn_setting> before = {{"[a]", "x", "1"}, {"[a]", "y", "2"}, {"[a]", "z", "3"}};
    EXPECT_EQ(_vorn_ini_apply(text, before, before), text);
    const std::vector<vorn_setting> after = {{"[a]", "x", "1"}, {"[a]", "y", "5"}, {"[b]", "w", "0"}};
    EXPECT_EQ(_vorn_ini_apply(text, before, after), "[a]\nx=1\ny = 5\n\n[b]\nw = 0\n");
}

// The whole round through the library: a settings file full of lines the library's own writer
// would alter keeps every byte when a key changes, apart from that key's value, and a save
// with nothing changed does not write at all.
TEST_F(SettingsFile, KeepsEveryByteButTheValueThatChanged) {
    const std::string text =
        "\xEF\xBB\xBF[options]\r\n"
        "startup_mp3 = caf\xE9.mp3\r\n"
        "; keep me\r\n"
        "justakey\r\n"
        "\r\n"
        "  # indented comment\r\n"
        "large_skip=3\r\n"
        "[joystick]\r\n"
        "joytype = 1\r\n"
        "# \xC3\xA9 the end, no line end";
    const std::string file = dir.write("vorn.ini", text);
    select(file);
    EXPECT_EQ(get_config_int("options", "large_skip", 0), 3);  // the mark hides no section
    const ino_t first = inode_of(file);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(inode_of(file), first);
    EXPECT_EQ(text_of(file), text);

    set_config_int("joystick", "joytype", 0);
    set_config_string("joystick", "joytype", "0");
    EXPECT_EQ(save(), "");
    std::string expected = text;
    expected.replace(expected.find("joytype = 1"), 11, "joytype = 0");
    EXPECT_EQ(text_of(file), expected);

    // A change the user made to the file meanwhile stays.
    std::string edited = expected;
    edited.replace(edited.find("large_skip=3"), 12, "large_skip=4");
    dir.write("vorn.ini", edited);
    set_config_string("joystick", "hat", "2");
    EXPECT_EQ(save(), "");
    std::string both = edited;
    both.insert(both.find("joytype = 0\r\n") + 13, "hat = 2\r\n");
    EXPECT_EQ(text_of(file), both);
}
