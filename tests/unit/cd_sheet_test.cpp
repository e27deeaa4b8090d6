// Disc images laid out the ways the tools write them, read through the drive sample for
// sample: a cooked or raw data track of every sector size ahead of the audio, CD+G, big-endian
// BIN files, one file per track with its pregap at the end of the file before or at the start
// of its own, PREGAP, WAVE files, and cdrdao's TOC files (big-endian raw audio, SWAP, a WAVE
// file, a MODE1 data file with the audio after it). Each audio track must give exactly its
// own samples from its first sector to its last, with silence in its pregap and data tracks.
// The reader alone: the track flags of both kinds of sheet, and the sheets it refuses.
#include "platform/cdrom/cddisc.h"
#include "platform/cdrom/sheetlayout.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int audio_bytes = 2352;

// The sample `k` (left and right interleaved, counted from the track's first sector) of the
// track whose content is numbered `id`: a pattern no other track or offset repeats.
int16_t sample(int id, long k) { return static_cast<int16_t>((id * 7919 + k * 31 + (k >> 11) * 3) & 0xFFFF); }

// `sectors` of track `id`'s sound, `sector` bytes each (the bytes after 2352 are sub-channel
// junk), in either byte order.
std::string sound(int id, int sectors, bool big_endian = false, int sector = audio_bytes) {
    std::string out;
    long k = 0;
    for (int s = 0; s < sectors; ++s) {
        for (int i = 0; i < audio_bytes / 2; ++i, ++k) {
            const uint16_t v = static_cast<uint16_t>(sample(id, k));
            out += static_cast<char>(big_endian ? v >> 8 : v & 0xFF);
            out += static_cast<char>(big_endian ? v & 0xFF : v >> 8);
        }
        out += std::string(static_cast<size_t>(sector - audio_bytes), '\xC3');
    }
    return out;
}

// Silent audio sectors, and data sectors of `sector` bytes (junk that must not be heard).
std::string silence(int sectors) { return std::string(static_cast<size_t>(sectors) * audio_bytes, '\0'); }
std::string data(int sectors, int sector) { return std::string(static_cast<size_t>(sectors * sector), '\x5A'); }

// A little-endian value of `n` bytes.
std::string le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A WAVE file of CD audio holding `pcm`, with a LIST chunk before its data as tools write.
std::string wave(const std::string &pcm) {
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2);
    const std::string list = "LIST" + le(10, 4) + "INFOISFT" + le(0, 2);
    const std::string body = "WAVE" + fmt + list + "data" + le(static_cast<uint32_t>(pcm.size()), 4) + pcm;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// What a track of the image must give: its number, first sector, the sectors of its own sound
// (content `id`; 0 for a data track) and then silence up to the next track's start.
struct expect_track {
    int number;
    int start;
    int sectors;
    int id;
};

// One image: its sheet's name, the files it writes (the sheet among them), what it must give.
struct image_case {
    std::string what;
    std::string sheet;
    std::function<void(const temp_dir &)> make;
    std::vector<expect_track> tracks;
    int leadout;
};

// Checks the drive's table and every sector of every track against what the case expects.
void check_image(const image_case &c) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    c.make(dir);
    testing::internal::CaptureStdout();
    std::unique_ptr<cddisc::disc> d = cddisc::disc::open(dir.at(c.sheet));
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_NE(d, nullptr) << said;
    cddisc::toc toc;
    ASSERT_TRUE(d->read_toc(toc));
    EXPECT_EQ(toc.leadout, c.leadout);
    ASSERT_EQ(toc.tracks.size(), c.tracks.size());
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        const expect_track &t = c.tracks[i];
        SCOPED_TRACE("track " + std::to_string(t.number));
        EXPECT_EQ(toc.tracks[i].number, t.number);
        EXPECT_EQ(toc.tracks[i].start, t.start);
        EXPECT_EQ(toc.tracks[i].audio, t.id != 0);
        const int end = i + 1 < c.tracks.size() ? c.tracks[i + 1].start : c.leadout;
        std::vector<int16_t> got(static_cast<size_t>(end - t.start) * cddisc::samples_per_sector);
        ASSERT_TRUE(d->read_audio(t.start, end - t.start, got.data()));
        long wrong_sound = -1, wrong_silence = -1;
        const long own = t.id ? static_cast<long>(t.sectors) * cddisc::samples_per_sector : 0;
        for (long k = 0; k < static_cast<long>(got.size()); ++k) {
            if (k < own && got[static_cast<size_t>(k)] != sample(t.id, k) && wrong_sound < 0) wrong_sound = k;
            if (k >= own && got[static_cast<size_t>(k)] != 0 && wrong_silence < 0) wrong_silence = k;
        }
        EXPECT_EQ(wrong_sound, -1) << "the first sample not the track's own, of " << own;
        EXPECT_EQ(wrong_silence, -1) << "the first sample not silent after the track's own " << own;
    }
}

// A BIN of a data track of `type` (30 sectors of `bytes`) and two audio tracks of 20 sectors.
image_case mixed(const std::string &type, int bytes) {
    return {"a " + type + " data track ahead of the audio", "disc.cue",
            [type, bytes](const temp_dir &dir) {
                dir.write("disc.bin", data(30, bytes) + sound(2, 20) + sound(3, 20));
                dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 " + type +
                                          "\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:30\n"
                                          "  TRACK 03 AUDIO\n    INDEX 01 00:00:50\n");
            },
            {{1, 0, 30, 0}, {2, 30, 20, 2}, {3, 50, 20, 3}},
            70};
}

TEST(SheetImages, EveryTrackGivesExactlyItsOwnSectors) {
    std::vector<image_case> cases;
    for (const auto &[type, bytes] : std::vector<std::pair<std::string, int>>{
             {"MODE1/2048", 2048}, {"MODE1/2352", 2352}, {"MODE2/2336", 2336}, {"MODE2/2352", 2352},
             {"CDI/2336", 2336}, {"CDI/2352", 2352}})
        cases.push_back(mixed(type, bytes));
    cases.push_back({"CD+G tracks of 2448 bytes a sector", "karaoke.cue",
                     [](const temp_dir &dir) {
                         dir.write("k.bin", sound(1, 20, false, 2448) + sound(2, 20, false, 2448));
                         dir.write("karaoke.cue", "FILE k.bin BINARY\n TRACK 01 CDG\n  INDEX 01 00:00:00\n"
                                                  " TRACK 02 CDG\n  INDEX 01 00:00:20\n");
                     },
                     {{1, 0, 20, 1}, {2, 20, 20, 2}},
                     40});
    cases.push_back({"a MOTOROLA file, high byte first", "be.cue",
                     [](const temp_dir &dir) {
                         dir.write("be.bin", sound(1, 20, true) + sound(2, 20, true));
                         dir.write("be.cue", "FILE \"be.bin\" MOTOROLA\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                             " TRACK 02 AUDIO\n  INDEX 01 00:00:20\n");
                     },
                     {{1, 0, 20, 1}, {2, 20, 20, 2}},
                     40});
    cases.push_back({"one BIN per track, pregaps at the end of the file before", "split.cue",
                     [](const temp_dir &dir) {
                         dir.write("01.bin", sound(1, 20) + silence(5));
                         dir.write("02.bin", sound(2, 20) + silence(5));
                         dir.write("03.bin", sound(3, 20));
                         dir.write("split.cue",
                                   "FILE \"01.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                   "  TRACK 02 AUDIO\r\n    INDEX 00 00:00:20\r\nFILE \"02.bin\" BINARY\r\n"
                                   "    INDEX 01 00:00:00\r\n  TRACK 03 AUDIO\r\n    INDEX 00 00:00:20\r\n"
                                   "FILE \"03.bin\" BINARY\r\n    INDEX 01 00:00:00\r\n");
                     },
                     {{1, 0, 20, 1}, {2, 25, 20, 2}, {3, 50, 20, 3}},
                     70});
    cases.push_back({"one BIN per track, pregaps at the start of the track's own file", "own.cue",
                     [](const temp_dir &dir) {
                         dir.write("Track 01.bin", sound(1, 20));
                         dir.write("Track 02.bin", silence(5) + sound(2, 20));
                         dir.write("Track 03.bin", silence(5) + sound(3, 20));
                         dir.write("own.cue",
                                   "FILE \"Track 01.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                   "FILE \"Track 02.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                                   "    INDEX 01 00:00:05\nFILE \"Track 03.bin\" BINARY\n  TRACK 03 AUDIO\n"
                                   "    INDEX 00 00:00:00\n    INDEX 01 00:00:05\n");
                     },
                     {{1, 0, 20, 1}, {2, 25, 20, 2}, {3, 50, 20, 3}},
                     70});
    cases.push_back({"PREGAP and POSTGAP, silence no file holds", "gaps.cue",
                     [](const temp_dir &dir) {
                         dir.write("gaps.bin", sound(1, 20) + sound(2, 20));
                         dir.write("gaps.cue", "FILE \"gaps.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                               " TRACK 02 AUDIO\n  PREGAP 00:00:05\n  INDEX 01 00:00:20\n"
                                               "  POSTGAP 00:00:03\n");
                     },
                     {{1, 0, 20, 1}, {2, 25, 20, 2}},
                     48});
    cases.push_back({"WAVE files, their sound from the data chunk on", "waves.cue",
                     [](const temp_dir &dir) {
                         dir.write("a.wav", wave(sound(1, 20)));
                         dir.write("b.wav", wave(sound(2, 20)));
                         dir.write("waves.cue", "FILE \"a.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                                "FILE \"b.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n");
                     },
                     {{1, 0, 20, 1}, {2, 20, 20, 2}},
                     40});
    // As cdrdao read-cd writes it: the data track's 2048-byte sectors and the audio after them
    // in one file, high byte first, the pregap in the file before START; then a raw file with
    // SWAP and a WAVE file.
    cases.push_back({"a TOC file of cdrdao", "disc.toc",
                     [](const temp_dir &dir) {
                         dir.write("data.bin", data(30, 2048) + std::string(silence(5)) + sound(2, 20, true));
                         dir.write("le.raw", sound(3, 20));
                         dir.write("d.wav", wave(sound(4, 20)));
                         dir.write("disc.toc",
                                   "CD_ROM\n\n// Track 1\nTRACK MODE1\nNO COPY\nDATAFILE \"data.bin\" 00:00:30 "
                                   "// length in bytes: 61440\n\n// Track 2\nTRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\n"
                                   "TWO_CHANNEL_AUDIO\nFILE \"data.bin\" #61440 0 00:00:25\nSTART 00:00:05\n\n"
                                   "TRACK AUDIO\nAUDIOFILE \"le.raw\" SWAP 0\n\nTRACK AUDIO\nFILE \"d.wav\" 0\n");
                     },
                     {{1, 0, 30, 0}, {2, 35, 20, 2}, {3, 55, 20, 3}, {4, 75, 20, 4}},
                     95});
    for (const image_case &c : cases) check_image(c);
}

}  // namespace

namespace {

// A finder for the reader alone: every file named exists with 100 sectors of audio.
cdsheet::data_file hundred_sectors(const std::string &name) {
    cdsheet::data_file f;
    f.found = name != "gone.bin";
    f.path = name;
    f.size = 100 * audio_bytes;
    return f;
}

// The track flags of both kinds of sheet reach the table (copy permitted, pre-emphasis, four
// channels), each on its own track.
TEST(SheetReader, TrackFlags) {
    cdsheet::layout cue, toc;
    ASSERT_EQ(cdsheet::read_cue("FILE a.bin BINARY\nTRACK 01 AUDIO\nFLAGS DCP\nINDEX 01 00:00:00\n"
                                "TRACK 02 AUDIO\nFLAGS PRE 4CH\nINDEX 01 00:00:50\n",
                                hundred_sectors, cue),
              "");
    ASSERT_EQ(cdsheet::read_toc("CD_DA\nTRACK AUDIO\nCOPY\nFILE \"a.bin\" 0 00:00:50\n"
                                "TRACK AUDIO\nNO COPY\nPRE_EMPHASIS\nFOUR_CHANNEL_AUDIO\nFILE \"a.bin\" 00:00:50\n",
                                hundred_sectors, toc),
              "");
    for (const cdsheet::layout *l : {&cue, &toc}) {
        ASSERT_EQ(l->tracks.size(), 2u);
        EXPECT_TRUE(l->tracks[0].copy_permitted);
        EXPECT_FALSE(l->tracks[0].preemphasis || l->tracks[0].four_channel);
        EXPECT_FALSE(l->tracks[1].copy_permitted);
        EXPECT_TRUE(l->tracks[1].preemphasis && l->tracks[1].four_channel);
        EXPECT_EQ(l->tracks[1].start, 50);
        EXPECT_EQ(l->leadout, 100);
    }
}

// Sheets the reader cannot place are refused with the reason, never half read.
TEST(SheetReader, RefusesWhatItCannotPlace) {
    const struct {
        bool toc;
        const char *text;
        const char *reason;
    } cases[] = {
        {false, "TRACK 01 AUDIO\nINDEX 01 00:00:00\n", "has a TRACK line before its first FILE"},
        {false, "FILE a.aiff AIFF\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "names the file a.aiff of type AIFF, which vorn cannot read"},
        {false, "FILE a.bin BINARY\nTRACK 01 MODE3/2048\nINDEX 01 00:00:00\n", "has a track of the unknown type MODE3/2048"},
        {false, "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:00:00\n", "gives track 1 no INDEX 01"},
        {false, "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:30\nTRACK 02 AUDIO\nINDEX 01 00:00:10\n",
         "places its indexes in a.bin out of order"},
        {false, "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:00:10\n",
         "numbers its tracks out of order"},
        {false, "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         "places track 1 outside its data files"},
        {false, "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", "has an INDEX line that is not INDEX nn mm:ss:ff"},
        {false,
         "FILE a.bin BINARY\nTRACK 01 AUDIO\nPREGAP 999:00:00\nINDEX 01 00:00:00\n"
         "TRACK 02 AUDIO\nPREGAP 999:00:00\nINDEX 01 00:00:50\n",
         "describes a disc longer than 1000 minutes"},
        {true, "CD_DA\nTRACK AUDIO\nFIFO \"p\" 00:01:00\n", "reads its data from a FIFO, which a disc image cannot"},
        {true, "CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 0\nSTART 00:05:00\n", "places the start of track 1 past its end"},
        {true, "CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 00:00:50 00:00:51\n", "places track 1 past the end of its data file a.bin"},
        {true, "CD_DA\nTRACK AUDIO\nDATAFILE \"gone.bin\"\n", "names the file gone.bin, which cannot be found"},
        {true, "CD_DA\nCD_TEXT { LANGUAGE 0 { TITLE \"x\" }\nTRACK AUDIO\n", "has a block that does not end"},
        {true, "CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 0\nBOGUS\n", "has the unknown word BOGUS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        cdsheet::layout l;
        EXPECT_EQ(c.toc ? cdsheet::read_toc(c.text, hundred_sectors, l) : cdsheet::read_cue(c.text, hundred_sectors, l),
                  c.reason);
    }
}

}  // namespace
