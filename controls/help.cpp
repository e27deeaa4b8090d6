// The help screen of the text mode: the standard keys, the keypad and the graphics keys,
// then the current track again.
#include "controls/controls.h"

#include "core/options.h"
#include "core/state.h"
#include "core/statusline.h"
#include "platform/console/console.h"
#include "platform/system/dosfs.h"
#include "platform/console/textsafe.h"

#include <cstdio>

namespace {

// Writes a heading in the help screen's colour (14, yellow) through the console's own
// output; the lines written on standard output keep the normal colour, and the normal
// colour (7) is set again after the heading.
void heading(const char *text) {
    console::textcolor(14);
    console::cprintf("%s", text);
    console::textcolor(7);
}

}  // namespace

// Shows the help screen on the text screen (not over graphics, the GUI or the LCD).
int util_help() {
    if (!vorn_text_display()) return 0;
    // The status line is open on its row: without a clearing (TERM=dumb) the help would start
    // over it, and after one the same line must be written again.
    vorn_status_line_end();
    console::clrscr();
    heading("Standard keys:\n\r");
    std::printf("ESC     = Quit VORN                          F1 = Display this help   \n");
    std::printf("ENTER   = Next track                  BACKSPACE = Previous track      \n");
    std::printf("RIGHT   = Forward several tracks           LEFT = back several tracks \n");
    std::printf("X       = Next playlist                       Z = Previous playlist   \n");
    std::printf("[       = Rewind                              ] = Fast-forward        \n");
    std::printf("+       = Increase Volume                     - = Decrease volume     \n");
    std::printf("S       = Surround on/off                     G = Graphics on/off     \n");
    std::printf("NUMLOCK = Random on/off                       C = Continuous on/off   \n");
    std::printf("V       = Toggle time elapsed/remaining       P = Pause/Unpause       \n");
    std::printf("\n");
    heading("Keypad:\n\r");
    std::printf("Use numbers to select a track.\n");
    std::printf("/       = Surround on/off                     * = Pause/Unpause       \n");
    std::printf("+       = Increase volume                     - = Decrease volume     \n");
    std::printf("ENTER   = Next track                          . = Previous track      \n");
    std::printf("\n");
    heading("Whilst in graphics mode:\n\r");
    std::printf("T       = Scroll track title once             B = Sync to beats on/off\n");
    std::printf("TAB     = Save screenshot\n");
    std::printf("\n");
    std::printf("\n%d. %s\n", vorn_track_number,
                textsafe::printable(dosfs::get_filename(vorn_filename)).c_str());
    console::textcolor(7);
    std::fflush(stdout);
    return 0;
}
