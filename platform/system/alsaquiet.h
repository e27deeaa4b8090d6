// ALSA prints its own errors on stderr, over the text screen. This layer keeps them instead,
// so that developer mode can show them.
#pragma once

namespace alsaquiet {

// Installs the error handler (before the sound driver is installed).
void install();
// Prints the kept messages on standard output (developer mode).
void print_kept();

}  // namespace alsaquiet
