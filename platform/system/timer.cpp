// Starting Allegro's timer on first use.
#include "platform/system/timer.h"

#include <allegro.h>

namespace timer {

void need() {
    if (!timer_driver) install_timer();
}

}  // namespace timer
