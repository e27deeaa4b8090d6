// Console output over ANSI terminal sequences, with a tracked cursor row.
#include "platform/console/console.h"
#include "platform/system/terminal.h"

#include <cstdarg>
#include <cstdio>

namespace console {
namespace {
int cursor_row = 1;
int text_colour = 7;  // the PC's light grey: the terminal's own colour

// PC colour numbers to ANSI foreground codes.
const int ansi_colour[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
}  // namespace

// The shape is remembered for the return from a stop (Ctrl+Z, then fg).
void _setcursortype(int shape) {
    terminal::set_cursor_hidden(shape == NOCURSOR);
    if (!terminal::escapes()) return;
    std::fputs(shape == NOCURSOR ? "\033[?25l" : "\033[?25h", stdout);
    std::fflush(stdout);
}

// Without escape sequences (no terminal, or TERM=dumb) only the tracked row moves.
void gotoxy(int x, int y) {
    cursor_row = y;
    if (terminal::escapes()) std::printf("\033[%d;%dH", y, x);
}

void move_cursor(int x, int y) {
    int rows = y - cursor_row;
    cursor_row = y;
    if (!terminal::escapes()) return;
    if (rows < 0) std::printf("\033[%dA", -rows);
    if (rows > 0) std::printf("\033[%dB", rows);
    std::printf("\r");
    if (x > 1) std::printf("\033[%dC", x - 1);
}

int wherey() { return cursor_row; }

void note_written(const char *text) {
    for (const char *p = text; p && *p; ++p)
        if (*p == '\n') ++cursor_row;
}

// Like the PC's console, the colour applies to cprintf output only; printf keeps the
// terminal's own colour.
void textcolor(int colour) { text_colour = colour & 15; }

void clrscr() {
    cursor_row = 1;
    if (terminal::escapes()) std::fputs("\033[2J\033[H", stdout);
}

int cprintf(const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    note_written(text);
    if (text_colour == 7 || !terminal::escapes()) {
        std::fputs(text, stdout);
    } else {
        std::printf("\033[%dm%s\033[0m", ansi_colour[text_colour], text);
    }
    return n;
}

}  // namespace console
