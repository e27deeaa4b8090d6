// Number texts and bounded text copies, shared by the settings reader, the command line and
// the playlist reader.
#pragma once

#include <cstddef>

// The decimal integer at the start of `text`: leading white space, an optional sign, then
// digits up to the first non-digit. A text without leading digits (the empty text too, or a
// null pointer) reads 0; a number beyond the range of int reads as INT_MIN or INT_MAX.
int vorn_number_text(const char *text);
// The real number at the start of `text` as the C library reads it (strtod: decimal, in the
// "C" locale's notation); 0 when the text holds none or is null.
double vorn_real_text(const char *text);
// Copies `src` into `dst` of `size` bytes, cut to size-1 characters and always terminated
// (nothing happens when size is 0). True when the whole text fitted.
bool vorn_copy_text(char *dst, std::size_t size, const char *src);
