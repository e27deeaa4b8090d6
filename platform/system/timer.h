// Allegro's timer thread, started on first use rather than at start-up: a player that
// installs no timer callback (no typed digits, no sleep timer, no visualisation) runs without
// it. install_int_ex starts it by itself; rest() does not, and returns at once without it.
#pragma once

namespace timer {

// Starts Allegro's timer when it is not running yet (before a rest()).
void need();

}  // namespace timer
