// Disc images as users make them: a CUE sheet whose BIN file has a name of its own, a TOC file
// opened from another directory, and sheets that name several files or a missing one.
#include "tests/unit/cd_image.h"

#include "platform/cdrom/cddisc.h"
#include "platform/cdrom/cdsheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tone heard in sector `sector` of the disc, from its left channel's rising zero crossings.
double tone_at(cddisc::disc &d, int sector) {
    std::vector<int16_t> s(cddisc::samples_per_sector * 4);
    if (!d.read_audio(sector, 4, s.data())) return 0.0;
    int rising = 0;
    for (size_t i = 2; i < s.size(); i += 2)
        if (s[i - 2] < 0 && s[i] >= 0) ++rising;
    return rising * 75.0 / 4.0;
}

// The tracks an image opened as a drive gives: their starts, the lead-out, the tone of each.
struct heard {
    std::vector<int> starts;
    int leadout = -1;
    std::vector<double> tones;
};
heard open_and_listen(const std::string &path) {
    heard h;
    std::unique_ptr<cddisc::disc> d = cddisc::disc::open(path);
    if (!d) return h;
    cddisc::toc toc;
    if (!d->read_toc(toc)) return h;
    h.leadout = toc.leadout;
    for (const cddisc::track_entry &t : toc.tracks) {
        h.starts.push_back(t.start);
        h.tones.push_back(t.audio ? tone_at(*d, t.start + 10) : 0.0);
    }
    return h;
}

// Three audio tracks of 75 sectors at 440, 660 and 880 Hz in disc.bin of `dir`.
cd_image::image three_tracks(const temp_dir &dir) { return cd_image::write(dir, 0, {{440, 75}, {660, 75}, {880, 75}}); }

// Whatever the sheet and its BIN file are called, and wherever the player runs from, the
// image plays the file the sheet names (or, when that path is not there, the file of its name
// beside the sheet), track by track.
TEST(DiscImages, TheSheetNamesTheDataFile) {
    struct sheet_case {
        const char *what;
        const char *sheet;     // the sheet's file name
        const char *bin;       // what disc.bin is renamed to ("" keeps it)
        const char *named;     // the name the sheet's FILE line gives ("" keeps disc.bin)
        const char *decoy;     // a file of silence written under the sheet's own BIN name
    };
    const sheet_case cases[] = {
        {"a BIN named otherwise", "album.cue", "Album (Disc 1).bin", "Album (Disc 1).bin", ""},
        {"the names in other letter cases", "ALBUM.CUE", "album.bin", "ALBUM.BIN", ""},
        {"a BIN of the sheet's name beside the one named", "album.cue", "real.bin", "real.bin", "album.bin"},
        {"a path of the machine the sheet was made on", "album.cue", "", "C:\\Rips\\Disc.BIN", ""},
        {"a TOC file", "album.toc", "", "", ""},
    };
    for (const sheet_case &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        const cd_image::image disc = three_tracks(dir);
        const std::string named = *c.named ? c.named : "disc.bin";
        if (*c.bin) std::filesystem::rename(dir.at("disc.bin"), dir.at(c.bin));
        if (*c.decoy) dir.write(c.decoy, std::string(2352 * 225, '\0'));
        std::string text;
        if (cdsheet::kind_of(c.sheet) == cdsheet::toc) {
            text = "CD_DA\n";
            for (int t = 0; t < 3; ++t)
                text += "TRACK AUDIO\nFILE \"" + named + "\" 00:0" + std::to_string(t) + ":00 00:01:00\n";
        } else {
            text = "FILE \"" + named + "\" BINARY\r\n";
            for (int t = 0; t < 3; ++t)
                text += "  TRACK 0" + std::to_string(t + 1) + " AUDIO\r\n    INDEX 01 00:0" + std::to_string(t) + ":00\r\n";
        }
        const std::string sheet = dir.write(c.sheet, text);
        // The player is started from another directory, and names the sheet relative to it.
        temp_dir elsewhere;
        cwd_guard in(elsewhere.path());
        const std::string relative = std::filesystem::relative(sheet, elsewhere.path()).string();
        const heard h = open_and_listen(relative);
        EXPECT_EQ(h.starts, disc.starts);
        EXPECT_EQ(h.leadout, disc.leadout);
        ASSERT_EQ(h.tones.size(), 3u);
        EXPECT_NEAR(h.tones[0], 440.0, 20.0);
        EXPECT_NEAR(h.tones[1], 660.0, 20.0);
        EXPECT_NEAR(h.tones[2], 880.0, 20.0);
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(elsewhere.path()));
    }
}

// A sheet that keeps its tracks in several files, or names a file that is not there, is no
// drive, and the player says why (once); libcdio would give a table of wrong positions.
TEST(DiscImages, SheetsThatCannotBePlayedSayWhy) {
    temp_dir dir;
    three_tracks(dir);
    dir.write("one.bin", std::string(2352 * 75, '\0'));
    const std::string several = dir.write(
        "several.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                       "FILE \"one.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    const std::string missing = dir.write("missing.cue", "FILE \"gone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    const std::string toc = dir.write("several.toc", "CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0\nTRACK AUDIO\nFILE \"one.bin\" 0\n");
    const std::pair<std::string, std::string> cases[] = {
        {several, "keeps its tracks in 2 files"},
        {missing, "names the file gone.bin, which cannot be found"},
        {toc, "keeps its tracks in 2 files"},
    };
    for (const auto &[sheet, reason] : cases) {
        SCOPED_TRACE(sheet);
        testing::internal::CaptureStdout();
        EXPECT_EQ(cddisc::disc::open(sheet), nullptr);
        EXPECT_EQ(cddisc::disc::open(sheet), nullptr);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said, "The disc image " + sheet + " " + reason +
                            (reason[0] == 'k' ? "; vorn plays images whose tracks are all in one file.\n" : ".\n"));
    }
}

// The files a sheet names: quoted or not, in any letter case, each once, after a byte-order
// mark; a TOC file's FILE, AUDIOFILE and DATAFILE entries; comments and other lines are not.
TEST(DiscImages, TheFilesASheetNames) {
    EXPECT_EQ(cdsheet::files("\xEF\xBB\xBF" "FILE \"a b.bin\" BINARY\r\n  TRACK 01 AUDIO\r\nfile c d.wav WAVE\r\n"
                             "FILE \"a b.bin\" BINARY\nREM FILE \"x.bin\" BINARY\n",
                             cdsheet::cue),
              (std::vector<std::string>{"a b.bin", "c d.wav"}));
    EXPECT_EQ(cdsheet::files("CD_ROM\n// FILE \"x.bin\" 0\nTRACK MODE1_RAW\nDATAFILE \"d.bin\" 00:02:00\n"
                             "TRACK AUDIO\nAUDIOFILE \"a.bin\" 0\nFILE \"d.bin\" 0 00:01:00\n",
                             cdsheet::toc),
              (std::vector<std::string>{"d.bin", "a.bin"}));
    EXPECT_EQ(cdsheet::kind_of("/x/Album.CUE"), cdsheet::cue);
    EXPECT_EQ(cdsheet::kind_of("album.toc"), cdsheet::toc);
    EXPECT_EQ(cdsheet::kind_of("album.nrg"), cdsheet::other);
}

}  // namespace
