// The status line written in place (see core/statusline.h).
#include "core/statusline.h"

#include "platform/terminal.h"
#include "platform/textsafe.h"

#include <cstdio>
#include <string>

namespace {

// The line written last, with its carriage return.
std::string last_line;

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
    std::fputs(textsafe::for_terminal(line.c_str()).c_str(), stdout);
    std::fflush(stdout);
}

// The next line is written whatever it holds.
void vorn_status_line_forget() { last_line.clear(); }
