// The sleep timer ("-sleep N"): ends play N minutes after it was started, as if the user
// had quit, optionally after fading the volume out one step per half second.
//
// The timer callbacks run on Allegro's timer thread. They only count and ask: the expiry
// either sets quit_flag (std::atomic) or starts the half-second fade clock, and each fade
// tick only raises a request. The foreground loops carry the fade step out by calling
// vorn_sleep_poll() once per pass, so the volume, vorn_status and (in CD mode) the drive
// are only ever touched by the foreground.
#pragma once

#include <allegro.h>
#include <atomic>
#include <cstdint>

// -1 when [options] sleep_fade read "YES" (any case) when the sleep was started; read by the
// expiry on the timer thread.
extern std::atomic<int> sleep_fade_enabled;

// Timer ticks (Allegro's, TIMERS_PER_SECOND = 1193181 a second) in one minute, and the fade
// period: half a second, two beats a second.
constexpr int32_t sleep_ticks_per_minute = SECS_TO_TIMER(60);  // 71590860
constexpr int32_t sleep_fade_ticks = BPS_TO_TIMER(2);          // 596590

// The sleep period of `minutes` minutes in timer ticks, computed in 64 bits (45 minutes
// already exceed the signed 32-bit count the timer service takes); 0 or less for minutes < 1.
int64_t vorn_sleep_period_ticks(int minutes);

// Arms the sleep timer for `minutes` minutes; reads [options] sleep_fade (default "yes").
// Nothing ever fires for minutes below 1. The period is counted in one-minute ticks.
void vorn_sleep_init(int minutes);
// Carries out, in the foreground, the fade step the timer asked for (at most one per call):
// util_volume_down while vorn_volume is above 0, else quit_flag = -1. Every foreground loop
// (track loop, CD loop, script delay) calls it once per pass; it does nothing otherwise.
// Once the fade has asked for the quit, every call asks again: when the fade ended the CD
// mode, the files named after it end at their first pass instead of being heard until the
// next half-second tick.
void vorn_sleep_poll();

// Timer callback, once a minute while armed: counts the minutes and calls sleep_expired on
// the last one.
void sleep_minute_tick();
void sleep_minute_tick_end();
// Runs once when the sleep period is over (on the timer thread): removes the minute tick,
// then installs sleep_fade_step when the fade is on, else sets quit_flag.
void sleep_expired();
void sleep_expired_end();
// Timer callback, every half second once the fade has begun: asks for one fade step.
void sleep_fade_step();
void sleep_fade_step_end();

// The timer service and the volume-down action the sleep timer uses. They are Allegro's
// install_int_ex / remove_int and util_volume_down; tests put fakes in.
struct sleep_services {
    int (*install_int_ex)(void (*proc)(), int ticks);   // install or re-time a callback; 0 on success
    void (*remove_int)(void (*proc)());                 // remove a callback
    int (*volume_down)();                               // one volume-down step
};
extern sleep_services vorn_sleep_services;

// The state the callbacks share with the foreground.
struct sleep_timer_state {
    std::atomic<int> minutes_total;    // minutes to count before expiry (0: disarmed)
    std::atomic<int> minutes_counted;  // minute ticks seen since the timer was armed
    std::atomic<int> fade_requests;    // fade ticks not yet carried out by vorn_sleep_poll
    std::atomic<int> faded_out;        // the fade reached volume 0 and asked for the quit
};
extern sleep_timer_state vorn_sleep_state;

// Puts everything above back to its program-start value: disarmed, fade off, no request,
// Allegro's timer service and util_volume_down. Never call it while the timer is armed.
void vorn_sleep_reset();
