// Disc images through libcdio: a CUE sheet or a cdrdao TOC file and the data file it names.
// libcdio 2.1 has three quirks that a user of images meets:
//   - its BIN/CUE driver reads the BIN file named like the sheet (album.cue: album.bin), not
//     the file the sheet's FILE line names ("Album (Disc 1).bin"), and fails when that is
//     missing;
//   - its cdrdao driver looks for the files a TOC file names in the current directory, not in
//     the TOC file's own directory;
//   - both read one data file only: in a sheet that names several files (one per track) every
//     track is placed from the start of its own file, so the table of contents is wrong.
// open_image() meets the first two and refuses the third with a line that says why. An NRG
// file, or a file of any other name, goes to libcdio's image drivers as it is.
#pragma once

#include <string>
#include <vector>

struct _CdIo;

namespace cdsheet {

// What a path names, by its extension (in any letter case): a CUE sheet, a TOC file, other.
enum kind { other, cue, toc };
kind kind_of(const std::string &path);

// The data files the sheet `text` names, each once, in the order of first mention and as
// written: the FILE lines of a CUE sheet (quoted or not), the FILE, AUDIOFILE and DATAFILE
// entries of a TOC file.
std::vector<std::string> files(const std::string &text, kind k);

// The path of the file `name` that the sheet at `sheet` names: DOS path rules (backslashes,
// a drive letter, names in another letter case), relative to the sheet's directory; when no
// file is there, the file of that name (its last component) in the sheet's directory.
std::string beside(const std::string &sheet, const std::string &name);

// Opens the image file `path` with libcdio; null when it cannot be read as a disc image (a
// sheet that names several data files, or a data file that is missing, is reported on
// standard output once here).
_CdIo *open_image(const std::string &path);

}  // namespace cdsheet
