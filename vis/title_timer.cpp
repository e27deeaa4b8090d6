// The title scroll timer: moves the scrolling title on by one character eight times a
// second. It runs on Allegro's timer thread, so everything it touches that the foreground
// also writes is atomic; the title text itself is only read here, and never past its
// 340-byte buffer even while the track loop is rewriting it.
#include "vis/title_timer.h"

#include <cstring>

#include "core/state.h"
#include "vis/vis_state.h"

// One tick of the title scroll: the first shown character moves on by one; once the
// position has gone past the end of the text, a pass is over: the title starts again from
// its first character on a new random row, and a counted number of passes goes down by one
// (a negative count means "without end" and is never touched).
void vorn_gfx_title_timer()
{
    const unsigned length = static_cast<unsigned>(strnlen(title_scroll_text, sizeof title_scroll_text));
    const int pos = title_scroll_pos.fetch_add(1) + 1;

    // compared as unsigned numbers, so a position that is somehow negative also restarts
    if (static_cast<unsigned>(pos) > length) {
        title_scroll_pos.store(0);
        title_row.store(vorn_gfx_rand() % 190);
        // counted down only while above 0; the track loop may set a new count meanwhile
        int left = title_passes_left.load();
        while (left > 0 && !title_passes_left.compare_exchange_weak(left, left - 1)) {
        }
    }
}

// Marks the end of vorn_gfx_title_timer's code, for locking it in memory.
void vorn_gfx_title_timer_end() {}
