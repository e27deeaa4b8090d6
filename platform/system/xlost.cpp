// A lost X connection ends the player at once: the terminal back, one line, exit code 255.
#include "platform/system/xlost.h"

#include "platform/system/terminal.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace xlost {

const char message[] = "\nThe connection to the X server was lost: vorn stops.\n";

namespace {

// Xlib calls this on whichever thread found the connection gone, and it must not return.
// The exit handlers are left out on purpose: Allegro's would talk to the lost server again.
// What was printed before is flushed when standard output is free to take.
int on_io_error(Display *) {
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    terminal::restore();
    ssize_t n = ::write(STDOUT_FILENO, message, std::strlen(message));
    (void)n;
    _exit(255);
}

}  // namespace

void install() { XSetIOErrorHandler(on_io_error); }

}  // namespace xlost
