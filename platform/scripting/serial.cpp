// bioscom over Linux serial devices: each configured port opens its device file on first use,
// raw and non-blocking, adds it to the loops' wait, and answers the four BIOS commands (see
// serial.h).
#include "platform/scripting/serial.h"

#include "platform/system/wake.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial {
namespace {

constexpr int PORTS = 4;

// One COM port: the device named for it and its open descriptor.
struct com_port {
    std::string device;   // empty: no device
    int fd = -1;
    bool failed = false;  // the open failed (reported once; the port then times out)
};
com_port com[PORTS];

// Line status bits (high byte of the status word) and modem status bits (low byte).
constexpr int DATA_READY = 0x01, HOLDING_EMPTY = 0x20, SHIFT_EMPTY = 0x40, LINE_TIMEOUT = 0x80;
constexpr int MODEM_CTS = 0x10, MODEM_DSR = 0x20, MODEM_RING = 0x40, MODEM_CARRIER = 0x80;

// Opens the port's device once; false when it has none or it cannot be opened (the reason is
// printed the first time).
bool open_port(int port) {
    com_port &c = com[port];
    if (c.fd >= 0) return true;
    if (c.device.empty() || c.failed) return false;
    c.fd = ::open(c.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (c.fd < 0) {
        c.failed = true;
        std::printf("Serial port COM%d: cannot open %s: %s\n", port + 1, c.device.c_str(), std::strerror(errno));
        return false;
    }
    termios t;
    if (::tcgetattr(c.fd, &t) == 0) {
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(c.fd, TCSANOW, &t);
    }
    // A byte that arrives ends the loops' wait, so the script's next poll reads it at once.
    wake::add_fd(c.fd);
    return true;
}

// Sets speed, parity, stop bits and word length from the BIOS init byte.
void set_line(int fd, int abyte) {
    static const speed_t speeds[8] = {B110, B150, B300, B600, B1200, B2400, B4800, B9600};
    static const tcflag_t sizes[4] = {CS5, CS6, CS7, CS8};
    termios t;
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfsetispeed(&t, speeds[(abyte >> 5) & 7]);
    ::cfsetospeed(&t, speeds[(abyte >> 5) & 7]);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= sizes[abyte & 3];
    if (abyte & 0x04) t.c_cflag |= CSTOPB;
    int parity = (abyte >> 3) & 3;
    if (parity == 1) t.c_cflag |= PARENB | PARODD;
    if (parity == 3) t.c_cflag |= PARENB;
    ::tcsetattr(fd, TCSANOW, &t);
}

// The line status byte: data waiting, and the transmitter's state.
int line_status(int fd) {
    int status = HOLDING_EMPTY;
    int waiting = 0, queued = 0;
    if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) status |= DATA_READY;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) status |= SHIFT_EMPTY;
    return status;
}

// The modem status byte; a device without modem lines reads as ready (CTS, DSR, carrier).
int modem_status(int fd) {
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0) return MODEM_CTS | MODEM_DSR | MODEM_CARRIER;
    int status = 0;
    if (lines & TIOCM_CTS) status |= MODEM_CTS;
    if (lines & TIOCM_DSR) status |= MODEM_DSR;
    if (lines & TIOCM_RI) status |= MODEM_RING;
    if (lines & TIOCM_CD) status |= MODEM_CARRIER;
    return status;
}

// Sends one byte, waiting at most 20 ms for room; true when it went.
bool send_byte(int fd, unsigned char b) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        ssize_t n = ::write(fd, &b, 1);
        if (n == 1) return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
    return false;
}

}  // namespace

// Names a port's device; an open one is closed, and the new one is opened at first use.
void configure(int port, const char *device) {
    if (port < 0 || port >= PORTS) return;
    com_port &c = com[port];
    if (c.fd >= 0) {
        wake::remove_fd(c.fd);
        ::close(c.fd);
    }
    c.fd = -1;
    c.failed = false;
    c.device = device ? device : "";
}

// Runs one BIOS serial command (see serial.h).
int bioscom(int cmd, int abyte, int port) {
    abyte &= 0xFF;
    if (port < 0 || port >= PORTS || !open_port(port)) return TIMEOUT | (cmd == 1 ? abyte : 0);
    int fd = com[port].fd;
    switch (cmd) {
    case 0:
        set_line(fd, abyte);
        return line_status(fd) << 8 | modem_status(fd);
    case 1: {
        int status = send_byte(fd, static_cast<unsigned char>(abyte)) ? line_status(fd) : LINE_TIMEOUT;
        return status << 8 | abyte;
    }
    case 2: {
        unsigned char b = 0;
        if (::read(fd, &b, 1) == 1) return (line_status(fd) & ~LINE_TIMEOUT) << 8 | b;
        return (LINE_TIMEOUT | line_status(fd)) << 8;
    }
    case 3:
        return line_status(fd) << 8 | modem_status(fd);
    default:
        return TIMEOUT;
    }
}

// Every port back to no device.
void reset() {
    for (int port = 0; port < PORTS; ++port) configure(port, nullptr);
}

}  // namespace serial
