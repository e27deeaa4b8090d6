// Placeholder: plain Linux paths until the DOS name layer is built.
#include "platform/dosfs.h"
#include <cstring>
#include <sys/stat.h>

namespace dosfs {
// Paths go to stat and fopen exactly as given; the name helpers only scan the text and return
// pointers into the caller's string.
std::string resolve(const char *path) { return path; }
bool exists(const char *path) {
    struct stat st;
    // stat follows symbolic links, so a link to a plain file counts.
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
long long file_size(const char *path) {
    struct stat st;
    return ::stat(path, &st) == 0 ? st.st_size : 0;
}
std::FILE *open(const char *path, const char *mode) { return std::fopen(path, mode); }
const char *get_filename(const char *path) {
    const char *p = path;
    // Each separator moves the start past itself: "C:\MUSIC\A.MP3" ends at "A.MP3".
    for (const char *s = path; *s; ++s)
        if (*s == '/' || *s == '\\' || *s == ':') p = s + 1;
    return p;
}
const char *get_extension(const char *path) {
    const char *name = get_filename(path);
    // Searching the file-name part alone keeps directory dots out: "A.B/SONG" gives "".
    const char *dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name + std::strlen(name);
}
bool long_name(const char *, char *, int) { return false; }
}  // namespace dosfs
