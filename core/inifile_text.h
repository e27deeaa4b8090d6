// The settings file's text edited in place. A save changes only the lines of the settings
// that changed; every other byte (comments, blank lines, the order of keys, CR LF or LF line
// ends, bytes in any encoding, a UTF-8 byte-order mark) stays as the user wrote it.
//
// Lines are read as the multimedia library reads them: a line ends at LF, CR LF or a lone
// CR; a line whose first non-blank character is '#' is a comment; otherwise its first word
// (up to a blank or '=') is its name: "[name]" opens a section, any other name is a key whose
// value is the rest of the line after blanks and one '=', without trailing blanks. Section
// and key names are compared without regard to ASCII letter case; the keys before the first
// section belong to the section "".
#pragma once

#include <string>
#include <vector>

// One setting: its section as the library lists it ("[sound]", "" before any section), its
// key and its value.
struct vorn_setting {
    std::string section, key, value;
    bool operator==(const vorn_setting &) const = default;
};

// Sets `key` of `section` to `value` in `text`: the value of the first line that holds the
// key is replaced, and nothing else of the line; a key not there is added after the last key
// of its section, or in a new section at the end of the text. New lines take the text's own
// line end (its first one; LF in a text without one).
void _vorn_ini_set(std::string &text, const std::string &section, const std::string &key,
                   const std::string &value);
// Removes the first line that holds `key` of `section` from `text`, its line end included;
// nothing when there is none.
void _vorn_ini_remove(std::string &text, const std::string &section, const std::string &key);
// `text` with the changes from `before` to `after` made to it: each setting whose value
// differs or that is new is set, each that is gone is removed, in the order of the lists.
std::string _vorn_ini_apply(const std::string &text, const std::vector<vorn_setting> &before,
                            const std::vector<vorn_setting> &after);
