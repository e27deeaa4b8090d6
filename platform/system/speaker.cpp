// The PC speaker through the Linux console's tone ioctl.
#include "platform/system/speaker.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace speaker {

namespace {
// The clock of the PC's timer chip in Hz, by which the console's tone ioctl counts.
constexpr long pit_clock_hz = 1193180;
}  // namespace

// Starts (hz > 0) or stops (hz 0) a tone. Where the process may not use the console's
// speaker (no console, no permission) the tone is silent; callers still wait as usual.
void sound(int hz) {
    static int fd = -2;
    if (fd == -2) fd = ::open("/dev/console", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    long arg = hz > 0 ? pit_clock_hz / hz : 0;
    if (::ioctl(fd, KIOCSOUND, arg) < 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace speaker
