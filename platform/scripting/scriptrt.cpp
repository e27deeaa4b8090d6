// Formatted output for driver scripts, whose `long` has 32 bits.
#include "platform/scripting/scriptrt.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace scriptrt {

// Walks the conversions of the format: after '%', the flags, width and precision, then the
// length; a single `l` before an integer conversion is dropped.
std::string host_format(const char *format) {
    std::string out;
    const char *p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p)) out += *p++;
        while (*p && (std::strchr("0123456789*.", *p))) out += *p++;
        if (p[0] == 'l' && p[1] != 'l' && p[1] && std::strchr("diouxXn", p[1])) {
            ++p;
            continue;
        }
        while (*p && std::strchr("hlLqjzt", *p)) out += *p++;
    }
    return out;
}

// printf with the script's reading of `l`, flushed at once.
int script_printf(const char *format, ...) {
    if (!format) return -1;
    std::string f = host_format(format);
    va_list args;
    va_start(args, format);
    int n = std::vprintf(f.c_str(), args);
    va_end(args);
    std::fflush(stdout);
    return n;
}

// sprintf with the script's reading of `l`.
int script_sprintf(char *buffer, const char *format, ...) {
    if (!buffer || !format) return -1;
    std::string f = host_format(format);
    va_list args;
    va_start(args, format);
    int n = std::vsprintf(buffer, f.c_str(), args);
    va_end(args);
    return n;
}

}  // namespace scriptrt
