// The runtime functions the player offers driver scripts by name, as the 32-bit DOS C
// library had them: formatted output that reads `l` in a format as the script's 32-bit
// `long`, the console's cursor and keys, the I/O ports and the BIOS serial service. The
// engine registers them for the scripts; here they are plain C++ functions.
#pragma once

#include <string>

namespace scriptrt {

// printf for a script: the text on standard output, flushed at once (a script drawing a
// panel line by line sees each piece as it writes it). `%ld`, `%lu`, `%lx` and the other
// integer conversions with one `l` take a 32-bit value, as the script's `long` is; `%lld` a
// 64-bit one. The characters written; -1 for a null format.
int script_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Makes script_printf call `hook` with each text it wrote (null: none). The console's
// tracked cursor row follows a script's lines through it.
void set_printed_hook(void (*hook)(const char *text));
// sprintf for a script, with printf's reading of `l`: into `buffer`, which the script must
// make large enough (as with the C library's). The characters written; -1 for a null buffer
// or format.
int script_sprintf(char *buffer, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The format with the 32-bit reading of `l` made plain for the host's printf: one `l` before
// an integer conversion (d i o u x X n) is taken out; everything else stays.
std::string host_format(const char *format);

}  // namespace scriptrt
