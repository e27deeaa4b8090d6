// Texts from files (tag fields, file names) and DOS code-page characters on the terminal.
#pragma once

#include <string>

namespace textsafe {

// The text with every control byte (below 32, and 127), every C1 control in its UTF-8 form
// (U+0080..U+009F, which a UTF-8 terminal may take as CSI and the like) and every byte from
// 0x80 to 0x9F that is not part of a well-formed UTF-8 sequence (the 8-bit C1 controls, 0x9B
// being CSI) shown as '?', in any locale, so that a file cannot send escape sequences to the
// terminal. Other bytes stand as they are. Line ends that the player itself writes are not
// passed through here.
std::string printable(const char *text);
// The text for the terminal: bytes 128..255 are DOS code-page 437 characters and are written
// in their Unicode (UTF-8) form when the terminal's locale is UTF-8, else as the bytes.
// Control bytes other than '\r' and '\n' are shown as '?'.
std::string for_terminal(const char *text);
// True when the locale (LC_ALL, LC_CTYPE or LANG) names UTF-8.
bool terminal_is_utf8();
// The UTF-8 form of one code-page 437 byte.
std::string cp437_to_utf8(unsigned char c);

}  // namespace textsafe
