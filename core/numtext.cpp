// Number texts and bounded text copies.
#include "core/numtext.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Reads a decimal integer the way the player's number options and keys are read, with
// strtol so that a number out of range saturates instead of overflowing.
int vorn_number_text(const char *text) {
    if (!text) return 0;
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Reads a real number with strtod; the text's own rest is ignored.
double vorn_real_text(const char *text) {
    if (!text) return 0.0;
    return std::strtod(text, nullptr);
}

// Copies as text (never as a format), cutting what does not fit.
bool vorn_copy_text(char *dst, std::size_t size, const char *src) {
    if (size == 0) return false;
    if (!src) src = "";
    std::size_t n = std::strlen(src);
    bool fits = n < size;
    if (!fits) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return fits;
}
