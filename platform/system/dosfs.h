// File names with DOS semantics. Playlists and command lines may carry DOS paths
// ("MUSIC\A.MP3", "C:\MUSIC\A.MP3", names in another letter case); every file access of the
// player resolves its path through this layer. Texts the player composes and shows stay as
// composed: only the access is translated.
#pragma once

#include <cstdio>
#include <string>

namespace dosfs {

// The Linux path of a DOS-style path: backslash and slash both separate; a leading slash or
// backslash starts at the root; a drive letter and colon ("C:") at the start stand for the
// root. When the exact (translated) name does not exist, each component is matched without
// regard to ASCII letter case, the first match in directory (readdir) order winning. A path
// that cannot be matched comes back translated with its unmatched components as written, so
// that opening it fails as usual. A null path gives "".
std::string resolve(const char *path);
// True when `path` (resolved) names an existing plain file (a directory is not one).
bool exists(const char *path);
// Size in bytes of the file (resolved), 0 when it cannot be read (64 bits: files above 2 GiB).
long long file_size(const char *path);
// fopen of the resolved path with the fopen `mode`; null on failure (errno as fopen sets it).
// A read-only mode opens without waiting (a FIFO without a writer reads as empty).
std::FILE *open(const char *path, const char *mode);
// The file-name part of a path: the text after the last backslash, slash or colon (a pointer
// into `path`; the whole path when it has none).
const char *get_filename(const char *path);
// The extension: the text after the last '.' of the file-name part, without the dot (a
// pointer into `path`; "" when the file-name part has no dot).
const char *get_extension(const char *path);
// The name the file really has on disk (its last component after resolving), copied into
// `out` (`size` bytes, always NUL-terminated, cut to size-1 characters); false, with `out`
// unchanged, when the file cannot be found or `size` is below 1.
bool long_name(const char *path, char *out, int size);
// What tells one file from another: its device and inode numbers. Two names with the same
// identity reach the same file.
struct file_id {
    unsigned long long dev = 0, ino = 0;
    bool operator==(const file_id &) const = default;
};
// The identity of the file `path` names (resolved); false when it cannot be reached.
bool identify(const char *path, file_id &id);
// True when the two texts are equal without regard to ASCII letter case (the comparison DOS
// uses for names; independent of the C locale).
bool iequal(const char *a, const char *b);

}  // namespace dosfs
