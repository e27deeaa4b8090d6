// The end of the program after a fatal error (core/fatal.cpp).
#pragma once

// Prints the message (a printf format and its arguments) on standard output, flushes it and
// exits with -1, which reaches the shell as 255. The exit handlers run.
[[noreturn]] void vorn_fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
