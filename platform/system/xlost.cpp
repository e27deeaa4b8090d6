// A lost X connection ends the player at once: the terminal back, one line, exit code 255.
#include "platform/system/xlost.h"

#include "platform/system/terminal.h"

#include <X11/Xlib.h>

namespace xlost {

const char message[] = "\nThe connection to the X server was lost: vorn stops.\n";

namespace {

// Xlib calls this on whichever thread found the connection gone, and it must not return.
// The exit handlers are left out on purpose: Allegro's would talk to the lost server again.
int on_io_error(Display *) { terminal::exit_at_once(message, 255); }

}  // namespace

void install() { XSetIOErrorHandler(on_io_error); }

}  // namespace xlost
