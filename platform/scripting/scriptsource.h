// The driver-script language over the C compiler: scripts are C in which `long` is 32 bits
// wide, as it was for the 32-bit DOS compilers the scripts were written for. The compiler
// underneath is a 64-bit one (its `long` has 64 bits), so the script's text is translated
// before it is compiled, token by token, keeping every line and column where it was (so the
// compiler's error lines still point into the file as written):
//
//   - a type that names `long` once (`long`, `unsigned long`, `long int`, `signed long int`,
//     `static long`, `long const`...) becomes the same type with `int`: 32 bits;
//   - `long long` (in any company: `unsigned long long int`) and `long double` stay as they
//     are: 64-bit integers and extended floats;
//   - an integer constant with one `l` or `L` in its suffix (`5L`, `0x10UL`) loses it, so it
//     has the 32-bit type too; `LL` suffixes and floating constants (`1.5L`) stay.
//
// Comments, texts in quotes, character constants and the names of #include lines are left
// alone. The translation works on the text as written: a `long` that a macro brings into a
// type written elsewhere (`#define U unsigned` ... `U long int`) is translated where the macro
// is defined, on its own.
//
// The runtime's printf and sprintf (scriptrt.h) read the `l` length modifier (`%ld`, `%lu`,
// `%lx`) as this 32-bit `long`; `%lld` stays 64-bit.
#pragma once

#include <string>

namespace scriptsource {

// The script text `text` translated as above; the result has the same length and the same
// line breaks as `text`.
std::string translate(const std::string &text);

}  // namespace scriptsource
