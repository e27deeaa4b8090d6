// The one way a fatal error ends the program.
#include "core/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Prints, flushes and exits, so that the message is out before the exit handlers run.
void vorn_fatal(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
    std::exit(-1);
}
