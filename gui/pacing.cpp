// The GUI's repaint schedule: at most 70 frames a second, as the visualisation's, since
// copying the whole screen at every pass of the player would take a whole core.
#include "gui/gui_state.h"

#include <chrono>

namespace {

// One frame at 70 Hz, in microseconds.
constexpr long long frame_period_us = 1000000 / 70;
// A pass this much before its slot still takes it: passes that the visualisation paces to
// the same rate arrive with some jitter around the slot and must not miss every other one.
constexpr long long early_us = frame_period_us / 4;

// Start of the next frame's slot; 0 until the first frame.
long long next_slot_us = 0;

}  // namespace

// Frames take slots one period apart. A frame shown in its slot (or up to a quarter period
// before it) moves the schedule on by one period, so the average stays at 70 a second or
// below; a frame that comes more than a period late starts the schedule afresh from now.
bool _vorn_gui_frame_due(long long now_us) {
    if (next_slot_us != 0 && now_us < next_slot_us - early_us) return false;
    if (next_slot_us == 0 || now_us > next_slot_us + frame_period_us)
        next_slot_us = now_us + frame_period_us;
    else
        next_slot_us += frame_period_us;
    return true;
}

void _vorn_gui_frame_reset() { next_slot_us = 0; }

// The start of the next frame's slot (less the quarter period a pass may come early), as a
// deadline of the loops' wait: the GUI is drawn and its mouse read at its 70 frames a second
// also while nothing else wakes the loop. None before the first frame: only the track loop
// draws the GUI, and its first pass does so without waiting, while the loops before it (the
// options menu, the start-up file) must not be woken at once on every pass.
wake::time_point _vorn_gui_next_frame() {
    if (next_slot_us == 0) return wake::never;
    return wake::time_point(std::chrono::microseconds(next_slot_us - early_us));
}
