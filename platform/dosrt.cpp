// Giving up the time slice on Linux.
#include "platform/dosrt.h"

#include <time.h>

namespace dosrt {

// Sleeps about a millisecond, so a playing track costs a few percent of a core.
void yield() {
    timespec ts{0, 1000000};
    nanosleep(&ts, nullptr);
}

}  // namespace dosrt
