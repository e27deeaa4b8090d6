// Safe terminal output of texts that come from files, and code-page 437 characters.
#include "platform/console/textsafe.h"

#include <cstdlib>
#include <cstring>

namespace textsafe {
namespace {

// Unicode code points of code-page 437 bytes 128..255.
const char16_t cp437_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

bool is_control(unsigned char c) { return c < 32 || c == 127; }

// The length of the well-formed UTF-8 sequence at `p` (2 to 4 bytes: no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when none starts there.
int utf8_sequence(const unsigned char *p) {
    const unsigned char c = p[0];
    int n;
    unsigned char lo = 0x80, hi = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (int i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;  // the text's NUL stops here too
    return n;
}

}  // namespace

// Walks the text by UTF-8 sequences where they are well formed, byte by byte elsewhere: a
// sequence for a C1 control becomes one '?', and so does a byte from 0x80 to 0x9F outside
// any sequence (the 8-bit form of a C1 control, which a terminal may take as CSI whatever
// the locale).
std::string printable(const char *text) {
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p;) {
        const int n = utf8_sequence(p);
        if (n == 2 && p[0] == 0xC2 && p[1] <= 0x9F) {
            out += '?';  // a C1 control (CSI among them) in its UTF-8 form
        } else if (n > 0) {
            out.append(reinterpret_cast<const char *>(p), static_cast<size_t>(n));
        } else {
            out += is_control(*p) || (*p >= 0x80 && *p <= 0x9F) ? '?' : static_cast<char>(*p);
            ++p;
            continue;
        }
        p += n;
    }
    return out;
}

bool terminal_is_utf8() {
    for (const char *var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *v = std::getenv(var);
        if (!v || !*v) continue;
        return std::strstr(v, "UTF-8") || std::strstr(v, "utf-8") || std::strstr(v, "UTF8") ||
               std::strstr(v, "utf8");
    }
    return false;
}

std::string cp437_to_utf8(unsigned char c) {
    unsigned cp = c < 128 ? c : cp437_high[c - 128];
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string for_terminal(const char *text) {
    static const bool utf8 = terminal_is_utf8();
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p == '\r' || *p == '\n')
            out += static_cast<char>(*p);
        else if (is_control(*p))
            out += '?';
        else if (*p >= 128 && utf8)
            out += cp437_to_utf8(*p);
        else
            out += static_cast<char>(*p);
    }
    return out;
}

}  // namespace textsafe
