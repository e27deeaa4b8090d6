// The player's own reader of disc-image sheets: a CUE sheet or a cdrdao TOC file turned into
// the disc it describes, as runs of disc sectors and where each run's bytes lie in the data
// files the sheet names. The reader never opens a file itself: it asks a finder for the facts
// of each file named (where it is, its size, its WAVE data chunk), so it can be run on a text
// alone (tests, the fuzz target).
//
// Positions are HSG sectors of the disc (sector 0 is the first sector of the first data file,
// two seconds into the disc). The runs cover the disc from sector 0 to the lead-out without a
// hole, in order. A run either reads from a file (2352 bytes of audio at the start of each
// sector of `sector_bytes`) or is silence (a pregap, postgap or SILENCE/ZERO that no file
// holds).
//
// What a sheet may say is bounded: at most 99 tracks, 99 index points a track, one megabyte
// of text, 1000 minutes of disc; tracks in order, each with sectors of its own inside its file.
// A sheet past these bounds is refused with the reason.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cdsheet {

// The longest sheet read, in bytes, and the longest disc, in sectors (1000 minutes).
constexpr long long longest_sheet_bytes = 1 << 20;
constexpr int longest_disc_sectors = 1000 * 60 * 75;
// Bytes of CD audio in one sector.
constexpr int audio_sector_bytes = 2352;

// What the finder tells about a file a sheet names.
struct data_file {
    bool found = false;
    std::string path;        // where the file is
    long long size = 0;      // its bytes
    bool wave = false;       // a RIFF WAVE file: its sound is wave_bytes from wave_data on
    long long wave_data = 0;
    long long wave_bytes = 0;
    std::string wave_problem;  // non-empty: a WAVE file that is not CD audio, and why
};
using file_finder = std::function<data_file(const std::string &name)>;

// One run of disc sectors.
struct extent {
    int first = 0;            // first disc sector
    int count = 0;            // sectors
    int file = -1;            // index in layout::files; -1: silence
    long long offset = 0;     // byte of the first sector in the file
    int sector_bytes = audio_sector_bytes;  // bytes a sector takes in the file
    bool audio = false;       // the sectors hold sound (else data: heard as silence)
    bool big_endian = false;  // the samples' byte order in the file
};

// One track of the disc described.
struct layout_track {
    int number = 0;   // 1..99
    int start = 0;    // the disc sector of its INDEX 01
    bool audio = true;
    bool copy_permitted = false;
    bool preemphasis = false;
    bool four_channel = false;
};

// The disc a sheet describes.
struct layout {
    std::vector<std::string> files;     // the data files' paths, as the finder gave them
    std::vector<layout_track> tracks;   // in track order, numbers rising by one
    std::vector<extent> extents;        // in disc order, from sector 0 to the lead-out
    int leadout = 0;
};

// Reads the CUE sheet `text` (BINARY files little-endian, MOTOROLA big-endian, WAVE from its
// data chunk; every track type of the syntax: AUDIO, CDG, MODE1/2048, MODE1/2352,
// MODE2/2336, MODE2/2352, CDI/2336, CDI/2352; one file or one file per track, pregaps as
// INDEX 00 or PREGAP). Empty on success (`out` filled), else why the sheet cannot be played,
// as words that follow "The disc image NAME ".
std::string read_cue(const std::string &text, const file_finder &find, layout &out);
// Reads the cdrdao TOC file `text` (raw audio files big-endian, little-endian with SWAP, WAVE
// files from their data chunk, DATAFILE of every track mode, SILENCE, ZERO, START, PREGAP).
// As read_cue.
std::string read_toc(const std::string &text, const file_finder &find, layout &out);

// --- helpers the two readers share (platform/cdrom/sheetlayout.cpp) -----------------------

// A position "mm:ss:ff" in sectors; -1 when it is not one (frames above 74, seconds above 59,
// minutes above 999).
int msf_sectors(const std::string &text);
// Checks the finished layout: tracks present and numbered in order, each with sectors of its
// own, the lead-out within the longest disc. Empty when it holds, else why not.
std::string check_layout(const layout &l);
// The index of `path` in l.files, added when new.
int file_index(layout &l, const std::string &path);

}  // namespace cdsheet
