// Files replaced whole or not at all. A file rewritten in place (truncated, then written)
// is cut when the disk fills up or the process is killed during the write; here the new
// text goes to a temporary file in the same folder, is flushed to the disk, and is then
// renamed over the old file, so the old file stays whole until the new one is complete.
#pragma once

#include <string>

namespace atomicfile {

// Reads the whole file into `text`; false (text cleared) when it cannot be opened or read.
bool read(const std::string &path, std::string &text);
// The temporary file that `replace` writes for `path`: "<file>.tmp" beside the file that
// `path` names (a symbolic link is followed, so the link stays and its target is replaced).
std::string temporary_for(const std::string &path);
// Replaces the file at `path` with `text`: the text is written to the temporary file, which
// is locked (flock) against a second writer, given the old file's mode, flushed (fsync) and
// renamed over the file; then the folder is flushed. True on success. On any failure the old
// file stays as it was, the temporary file is removed and `error` holds the reason ("write:
// No space left on device"). A temporary file left by a writer that was killed is reused.
bool replace(const std::string &path, const std::string &text, std::string &error);

}  // namespace atomicfile
