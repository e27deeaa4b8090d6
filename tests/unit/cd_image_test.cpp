// Disc images as users make them: a CUE sheet whose BIN file has a name of its own, a TOC file
// opened from another directory, and images that cannot be played.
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
                text += "TRACK AUDIO\nFILE \"" + named + "\" SWAP 00:0" + std::to_string(t) + ":00 00:01:00\n";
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

// Images that cannot be played, hostile ones among them, are no drive, and the player says why
// in one line (once): a missing file, tracks past the end of their BIN, more than 99 tracks, a
// sheet of absurd length, and NRG files whose chunks lie about their sizes and offsets (which
// crash libcdio).
TEST(DiscImages, ImagesThatCannotBePlayedSayWhy) {
    temp_dir dir;
    dir.write("short.bin", std::string(2352 * 100, '\0'));
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "FILE \"short.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    std::string tracks;
    for (int i = 1; i <= 100; ++i) tracks += "TRACK AUDIO\nFILE \"short.bin\" 0 1\n";
    std::string long_sheet = "FILE \"short.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    long_sheet += std::string(2 << 20, ' ') + "\n";
    // An NRG of 4096 bytes of nothing, then its chunks and its footer.
    auto nrg = [](const std::string &chunks, bool v2, uint64_t offset) {
        std::string b(4096, '\0');
        const uint64_t at = offset ? offset : b.size();
        b += chunks;
        b += v2 ? "NER5" : "NERO";
        for (int i = v2 ? 7 : 3; i >= 0; --i) b += static_cast<char>((at >> (8 * i)) & 0xFF);
        return b;
    };
    const std::string end_chunk("END!\0\0\0\0", 8);
    const struct {
        const char *name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"missing.cue", "FILE \"gone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         "names the file gone.bin, which cannot be found"},
        {"past.cue",
         "FILE \"short.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:02:00\n  TRACK 02 AUDIO\n    INDEX 01 00:08:00\n",
         "places track 1 past the end of its data file short.bin"},
        {"past.toc", "CD_DA\nTRACK AUDIO\nFILE \"short.bin\" 00:02:00 00:01:00\n",
         "places track 1 past the end of its data file short.bin"},
        {"repeated.cue", many, "names more than 99 files"},
        {"open.toc", "CD_DA\nTRACK AUDIO\nFILE \"short.bin", "has a FILE entry without its start"},
        {"tracks.toc", tracks, "has more than 99 tracks"},
        {"long.cue", long_sheet, "is too long to be the sheet of a disc"},
        {"cuex.nrg", nrg(std::string("CUEX\x7f\xff\xff\xff", 8) + end_chunk, true, 0),
         "has a chunk CUEX that runs past the end of the file"},
        {"footer.nrg", nrg(end_chunk, true, 0x7fffffffffffffffULL), "points past its own end for its list of chunks"},
        {"endless.nrg", nrg(std::string("SINF\0\0\0\4\0\0\0\1", 12), false, 0), "has no end to its list of chunks"},
        {"sinf.nrg", nrg(std::string("SINF\0\0\0\4\0\0\1\0", 12) + end_chunk, false, 0),
         "lists more than 99 tracks, or a broken track list, in its chunk SINF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sheet = dir.write(c.name, c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(cddisc::disc::open(sheet), nullptr);
        EXPECT_EQ(cddisc::disc::open(sheet), nullptr);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said, "The disc image " + sheet + " " + c.reason + ".\n");
    }
}

// What a path names, by its extension in any letter case.
TEST(DiscImages, TheKindOfAPath) {
    EXPECT_EQ(cdsheet::kind_of("/x/Album.CUE"), cdsheet::cue);
    EXPECT_EQ(cdsheet::kind_of("album.toc"), cdsheet::toc);
    EXPECT_EQ(cdsheet::kind_of("album.nrg"), cdsheet::other);
}

}  // namespace
