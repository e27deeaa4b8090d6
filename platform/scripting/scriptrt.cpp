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

namespace {
// Told of every text script_printf wrote (set_printed_hook); null tells nobody.
void (*printed_hook)(const char *text) = nullptr;
}  // namespace

// printf with the script's reading of `l`, flushed at once; the text is formatted first, so
// that the hook sees what was written.
int script_printf(const char *format, ...) {
    if (!format) return -1;
    const std::string f = host_format(format);
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, f.c_str(), args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    std::string text(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, f.c_str(), again);
    va_end(again);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (printed_hook) printed_hook(text.c_str());
    return n;
}

void set_printed_hook(void (*hook)(const char *text)) { printed_hook = hook; }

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
