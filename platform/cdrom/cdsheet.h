// Disc images: what a path names (a CUE sheet, a TOC file, other), where the data files a sheet
// names are found, and the images left to libcdio. CUE sheets and TOC files are read
// by the player's own reader (platform/cdrom/sheetimage.h): libcdio 2.1 reads the BIN named
// like the sheet instead of the one the sheet names, looks for a TOC file's files in the
// current directory, counts a cooked data track's 2048-byte sectors as 2352, reads cdrdao's
// big-endian audio files as little-endian, places every track of a sheet of several files
// from the start of its own file, and crashes on sheets of thousands of tracks. libcdio stays
// for real drives and NRG images (checked first, platform/cdrom/nrgcheck.h).
#pragma once

#include <string>

struct _CdIo;

namespace cdsheet {

// What a path names, by its extension (in any letter case): a CUE sheet, a TOC file, other.
enum kind { other, cue, toc };
kind kind_of(const std::string &path);

// The path of the file `name` that the sheet at `sheet` names: DOS path rules (backslashes,
// a drive letter, names in another letter case), relative to the sheet's directory; when no
// file is there, the file of that name (its last component) in the sheet's directory.
std::string beside(const std::string &sheet, const std::string &name);

// Prints `text` on standard output as one line, once per run (the same text again is not
// repeated): why a disc image cannot be played.
void report(const std::string &text);

// The sheet to read for the image file `path`: the path itself for a CUE sheet or TOC file; for
// another file (a BIN named as the drive) the CUE sheet of its name beside it; "" when there is
// none (an NRG file, or a BIN without its sheet).
std::string sheet_for(const std::string &path);

// Opens a file that is no sheet with libcdio's NRG driver, after the check of its chunks;
// null when it is no NRG image or the check refuses it (said on standard output, once).
_CdIo *open_image(const std::string &path);

}  // namespace cdsheet
