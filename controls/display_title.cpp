// Display titles from file names: the extension cut, underscores made blanks, and the
// letter case of each word set from its first letter.
#include "controls/controls.h"

#include <cstring>

namespace {

// ASCII letter tests, independent of the C locale.
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// Rewrites the name in place: "MY_FAVOURITE_SONG.MP3" becomes "My Favourite Song". A name
// of fewer than four characters has no extension to cut and is only recased.
char *vorn_make_title(char *name) {
    std::size_t len = std::strlen(name);
    if (len >= 4) {
        len -= 4;
        name[len] = 0;
    }
    for (std::size_t i = 0; i < len; ++i) {
        if (name[i] == '_') name[i] = ' ';
        if (i == 0) continue;
        char before = name[i - 1];
        if (before == ' ' && is_lower(name[i]))
            name[i] = static_cast<char>(name[i] - 'a' + 'A');
        else if ((is_lower(before) || is_upper(before)) && is_upper(name[i]))
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}
