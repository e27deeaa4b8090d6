// File names with DOS semantics. Playlists and command lines may carry DOS paths
// ("MUSIC\A.MP3", "C:\MUSIC\A.MP3", names in another letter case); every file access of the
// player resolves its path through this layer. Texts the player composes and shows stay as
// composed: only the access is translated.
#pragma once

#include <cstdio>
#include <string>

namespace dosfs {

// The Linux path of a DOS-style path: backslash and slash both separate; "X:" stands for the
// root; when the exact name does not exist each component is matched without regard to case
// (first match in directory order). A path that cannot be matched comes back translated but
// unmatched, so that opening it fails as usual.
std::string resolve(const char *path);
// True when `path` names an existing plain file.
bool exists(const char *path);
// Size in bytes of the file, 0 when it cannot be read (64 bits: files above 2 GiB).
long long file_size(const char *path);
// fopen through resolve().
std::FILE *open(const char *path, const char *mode);
// The file-name part of a path: after the last backslash, slash or colon.
const char *get_filename(const char *path);
// The extension: after the last '.' of the file-name part ("" when there is none).
const char *get_extension(const char *path);
// The name the file really has on disk (last component), into out (size bytes); false when
// the file cannot be found.
bool long_name(const char *path, char *out, int size);

}  // namespace dosfs
