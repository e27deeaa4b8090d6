// The status line written in place (see core/statusline.h).
#include "core/statusline.h"

#include "platform/system/terminal.h"
#include "platform/console/textsafe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The line written last, with its carriage return.
std::string last_line;
// A status line stands on the screen with the cursor at its start: whatever is written next
// (the shell's prompt, once the player has ended) would overwrite it.
bool line_open = false;

// At exit a status line still open is ended, so the shell's prompt comes on a row of its own.
void end_open_line() {
    if (!line_open) return;
    line_open = false;
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

}  // namespace

// Cuts the line to the terminal's width, ends it with a carriage return and writes it when it
// differs from the last one (or the terminal asked for a redraw).
void vorn_status_line(const char *text) {
    std::string line = text ? text : "";
    const int width = terminal::columns();
    if (width > 0 && static_cast<int>(line.size()) > width) line.resize(static_cast<size_t>(width));
    line += '\r';
    if (terminal::take_redraw()) last_line.clear();
    if (last_line == line) return;
    last_line = line;
    static const bool end_at_exit = std::atexit(end_open_line) == 0;
    (void)end_at_exit;
    line_open = true;
    std::fputs(textsafe::for_terminal(line.c_str()).c_str(), stdout);
    std::fflush(stdout);
}

void vorn_status_line_end() {
    if (line_open) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    last_line.clear();
    line_open = false;
}

// The next line is written whatever it holds. A track line has been printed below the last
// status line by then, so no line stays open.
void vorn_status_line_forget() {
    last_line.clear();
    line_open = false;
}
