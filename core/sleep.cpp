// The sleep timer: a minute clock that ends play after the given number of minutes, either
// at once (quit_flag) or after fading the volume out one step every half second.
#include "core/sleep.h"

#include "controls/controls.h"
#include "core/state.h"
#include "platform/system/dosfs.h"
#include "platform/dos/dosrt.h"
#include "platform/system/wake.h"

#include <allegro.h>

std::atomic<int> sleep_fade_enabled;
sleep_timer_state vorn_sleep_state;

namespace {

// Allegro's install_int_ex in the shape the services table uses.
int allegro_install_int_ex(void (*proc)(), int ticks) { return ::install_int_ex(proc, ticks); }

// Allegro's remove_int in the shape the services table uses.
void allegro_remove_int(void (*proc)()) { ::remove_int(proc); }

}  // namespace

sleep_services vorn_sleep_services;

// Counts one minute of the sleep period; on the last one the period is over. Runs on the
// timer thread and touches only atomics and the timer service.
void sleep_minute_tick() {
    int counted = ++vorn_sleep_state.minutes_counted;
    int total = vorn_sleep_state.minutes_total;
    if (total > 0 && counted == total) sleep_expired();
}
// End marker of sleep_minute_tick (its code is locked up to here).
void sleep_minute_tick_end() {}

// The end of the sleep period: the minute clock stops, so the expiry happens only once;
// then either the fade clock starts or the quit is asked for.
void sleep_expired() {
    vorn_sleep_services.remove_int(sleep_minute_tick);
    vorn_sleep_state.minutes_total = 0;
    if (sleep_fade_enabled)
        vorn_sleep_services.install_int_ex(sleep_fade_step, sleep_fade_ticks);
    else
        quit_flag = -1;
    wake::notify();
}
// End marker of sleep_expired.
void sleep_expired_end() {}

// One half-second tick of the fade: only asks; the foreground's vorn_sleep_poll acts. The
// clock stays installed to the end, so the quit is asked for again on every later tick.
void sleep_fade_step() {
    vorn_sleep_state.fade_requests = 1;
    wake::notify();
}
// End marker of sleep_fade_step.
void sleep_fade_step_end() {}

// N minutes in timer ticks, in 64 bits.
int64_t vorn_sleep_period_ticks(int minutes) { return static_cast<int64_t>(minutes) * sleep_ticks_per_minute; }

// Starts the sleep timer for "-sleep N" (see sleep.h).
void vorn_sleep_init(int minutes) {
    dosrt::lock_function(sleep_minute_tick, sleep_minute_tick_end);
    dosrt::lock_function(sleep_expired, sleep_expired_end);
    dosrt::lock_function(sleep_fade_step, sleep_fade_step_end);
    dosrt::lock_data(&sleep_fade_enabled, sizeof sleep_fade_enabled);
    dosrt::lock_data(&vorn_sleep_state, sizeof vorn_sleep_state);
    dosrt::lock_data(&quit_flag, sizeof quit_flag);

    const char *fade = get_config_string("[options]", "sleep_fade", "yes");
    if (fade && dosfs::iequal(fade, "YES")) sleep_fade_enabled = -1;

    if (vorn_sleep_period_ticks(minutes) <= 0) return;
    vorn_sleep_state.minutes_counted = 0;
    vorn_sleep_state.minutes_total = minutes;
    vorn_sleep_services.install_int_ex(sleep_minute_tick, sleep_ticks_per_minute);
}

// The foreground half of the fade step (see sleep.h). Requests that piled up while the
// loop was busy make one step, so the fade keeps its pace of one step per half second.
void vorn_sleep_poll() {
    if (vorn_sleep_state.faded_out) {
        quit_flag = -1;
        return;
    }
    if (!vorn_sleep_state.fade_requests.exchange(0)) return;
    if (vorn_volume > 0) {
        vorn_sleep_services.volume_down();
    } else {
        vorn_sleep_state.faded_out = 1;
        quit_flag = -1;
    }
}

// Disarmed, no fade, no request waiting, and Allegro's timer service with the player's
// volume-down action.
void vorn_sleep_reset() {
    sleep_fade_enabled = 0;
    vorn_sleep_state.minutes_total = 0;
    vorn_sleep_state.minutes_counted = 0;
    vorn_sleep_state.fade_requests = 0;
    vorn_sleep_state.faded_out = 0;
    vorn_sleep_services = {allegro_install_int_ex, allegro_remove_int, util_volume_down};
}

namespace {
// The sleep timer holds its program-start values before main runs.
[[maybe_unused]] const bool sleep_at_start = (vorn_sleep_reset(), true);
}  // namespace
