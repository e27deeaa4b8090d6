// Giving up the time slice on Linux: the loops' event wait.
#include "platform/dos/dosrt.h"

#include "platform/system/wake.h"

namespace dosrt {

// Waits for the next event instead of sleeping a fixed time, so a playing track wakes only
// when there is something to do.
void yield() { wake::wait(); }

}  // namespace dosrt
