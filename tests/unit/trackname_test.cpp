// The display name of a track and its scroll texts: the file-name part, the name the file
// has on disk (long-name lookup), the title made of it, and the two scroll texts.
#include "tests/unit/allegro_once.h"
#include "core/id3.h"
#include "core/options.h"
#include "core/trackloop.h"
#include "core/startup.h"
#include "core/state.h"
#include "scripts/scripts.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {

class TrackName : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test_install_allegro(); }
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        vorn_core_reset();
        vorn_scripts_reset();
        id3_enabled = 0;  // no tag block, no tag texts over the scroll texts
        graphical_output = -1;
    }
    void TearDown() override {
        vorn_scripts_reset();
        vorn_core_reset();
    }
    // Builds the display name of `path` with the given switches; the display name.
    std::string name_of(const std::string &path, int beautify, int lfn) {
        beautify_filenames = beautify;
        lfn_enabled = lfn;
        std::snprintf(current_filename, sizeof current_filename, "%s", path.c_str());
        ::testing::internal::CaptureStdout();
        vorn_prepare_track_name();
        ::testing::internal::GetCapturedStdout();
        return vorn_filename;
    }
    temp_dir dir;
};

}  // namespace

// A table of paths as a playlist spells them, the switches, and the display name made.
TEST_F(TrackName, DisplayNameFromTheNameOnDisk) {
    dir.write("Music/deep_blue_sea.mp3");
    dir.write("Music/Track #1.mp3");
    // The longest name a Linux directory holds: 251 letters and ".mp3" (255 characters).
    const std::string longest(251, 'a');
    dir.write("Music/" + longest + ".mp3");
    const std::string music = dir.at("Music/");
    struct row {
        std::string path;
        int beautify, lfn;
        std::string shown;
    };
    const row rows[] = {
        {music + "deep_blue_sea.mp3", 0, -1, "deep_blue_sea.mp3"},
        {music + "DEEP_BLUE_SEA.MP3", 0, -1, "DEEP_BLUE_SEA.MP3"},   // no lookup without beautify
        {music + "DEEP_BLUE_SEA.MP3", -1, -1, "deep Blue Sea"},      // the name on disk, as a title
        {music + "DEEP_BLUE_SEA.MP3", -1, 0, "Deep Blue Sea"},       // "-nolfn": the name as written
        {dir.path() + "\\MUSIC\\deep_blue_sea.mp3", 0, -1, "deep_blue_sea.mp3"},
        {music + "missing_one.mp3", -1, -1, "missing One"},          // lookup fails: name kept
        {music + "Track #1.mp3", 0, -1, "Track #1.mp3"},             // a '#' is part of the name
        {music + "TRACK #1.MP3", -1, -1, "Track #1"},
        {music + longest + ".MP3", -1, -1, longest},                 // all 255 characters looked up
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(name_of(r.path, r.beautify, r.lfn), r.shown);
    }
}

// The title scroll text is 80 blanks, the name and a blank; the LCD's is as many blanks as
// the panel is wide, the name and a newline; both scroll positions start again.
TEST_F(TrackName, ScrollTexts) {
    const std::string path = dir.write("tune.mp3");
    lcd_display_width = 16;
    title_scroll_pos = 7;
    lcd_scroll_pos = 9;
    EXPECT_EQ(name_of(path, 0, -1), "tune.mp3");
    EXPECT_EQ(std::string(title_scroll_text), std::string(80, ' ') + "tune.mp3 ");
    EXPECT_EQ(std::string(lcd_scroll_text), std::string(16, ' ') + "tune.mp3\n");
    EXPECT_EQ(title_scroll_pos.load(), 0);
    EXPECT_EQ(lcd_scroll_pos.load(), 0);
}
