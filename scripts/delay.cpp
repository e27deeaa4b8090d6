// The scripts' delay: while a script waits, the music and the controls go on.
#include "scripts/host.h"

#include "controls/controls.h"
#include "core/engine.h"
#include "core/sleep.h"
#include "core/state.h"
#include "platform/dos/dosrt.h"
#include "platform/scripting/scriptguard.h"
#include "platform/system/wake.h"

#include <chrono>

// The time is measured on a steady clock; between ticks the time slice is given up, so a
// script that waits costs no more than a playing track. A quit (the user's or the sleep
// timer's) ends the wait at once, so the track loop sees it without the script's delay. A
// signal's request leaves at every tick, as the loops' wait does: a script that calls delay in
// an endless loop (delay(0), or any delay once quit_flag is set, returns without waiting) can
// still be ended by Ctrl+C or kill.
void script_delay(int ms) {
    scriptguard::host_section host;
    if (ms < 0) ms = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        wake::check_signal();
        script_delay_tick();
        if (quit_flag || std::chrono::steady_clock::now() >= end) break;
        wake::deadline(end);
        dosrt::yield();
    }
}

// One tick: the sleep fade step, one decode step unless paused, the controls without seeking.
void script_delay_tick() {
    vorn_sleep_poll();
    if (!vorn_paused && audio_engine_current) audio_engine_current->decode_frame();
    vorn_poll_input(1);
}
