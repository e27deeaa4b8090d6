// The ports and the serial service that driver scripts reach: the null bus and its trace, a
// plugged-in bus, and bioscom on a pseudo-terminal standing in for a serial device, whose
// bytes end the loops' wait.
#include "platform/scripting/ports.h"
#include "platform/scripting/serial.h"
#include "platform/system/wake.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the recording bus was asked to write, as port and value pairs in order. It outlives a
// single test, so a test that compares it clears it first.
std::vector<std::pair<int, int>> writes;
// The value depends on the port and differs from the null bus's 0xFF: 0x3F9 & 0x7F is 0x79.
int recording_read(int port) { return port & 0x7F; }
void recording_write(int port, int value) { writes.emplace_back(port, value); }
const ports::bus recording = {recording_read, recording_write};

TEST(Ports, TheNullBusReadsFFAndDropsWritesAndTheTraceShowsBoth) {
    int developer = 0;
    ports::set_bus(nullptr);
    // The trace keeps the address and looks at the int on later accesses, so setting developer to
    // 1 further down is enough to turn it on.
    ports::set_trace(&developer);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ports::inportb(0x378), 0xFF);
    ports::outportb(0x378, 0x41);
    developer = 1;
    // The low 16 bits of a port and the low 8 of a value count: 0x10379 is traced as 0x0379, and
    // the 0x141 written next as 0x41.
    EXPECT_EQ(ports::inportb(0x10379), 0xFF);
    ports::outportb(0x378, 0x141);
    // developer is a local, so the trace has to drop its address before the test returns.
    ports::set_trace(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Port read 0x0379 = 0xFF\nPort write 0x0378 = 0x41\n");
}

TEST(Ports, APluggedBusSeesEveryAccess) {
    writes.clear();
    ports::set_bus(&recording);
    EXPECT_EQ(ports::inportb(0x3F9), 0x79);
    ports::outportb(0x3F8, 0x1AB);
    ports::set_bus(nullptr);
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{0x3F8, 0xAB}}));
    EXPECT_EQ(ports::inportb(0x3F9), 0xFF);
}

// A pseudo-terminal: the master end is the far side of the line, the slave's name the device.
struct pty_line {
    int master = -1;
    std::string device;
    pty_line() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // A failure leaves device empty, which the test checks before it goes on; the destructor
        // still closes a master that was opened.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        device = ptsname(master);
    }
    ~pty_line() {
        if (master >= 0) close(master);
    }
    // The byte the far side received within a second; -1 for none.
    int receive() const {
        pollfd p{master, POLLIN, 0};
        unsigned char b;
        if (poll(&p, 1, 1000) != 1 || read(master, &b, 1) != 1) return -1;
        // b is unsigned, so a received 0xFF comes back as 255 and not as the -1 for none.
        return b;
    }
};

TEST(Serial, APortWithoutADeviceTimesOut) {
    serial::reset();
    for (int cmd = 0; cmd < 4; ++cmd) EXPECT_EQ(serial::bioscom(cmd, 0x41, 0) & serial::TIMEOUT, serial::TIMEOUT);
    EXPECT_EQ(serial::bioscom(1, 0x41, 0), serial::TIMEOUT | 0x41);
    EXPECT_EQ(serial::bioscom(3, 0, 7), serial::TIMEOUT);
    EXPECT_EQ(serial::bioscom(3, 0, -1), serial::TIMEOUT);
}

TEST(Serial, ACannotOpenDeviceTimesOutAndSaysWhyOnce) {
    serial::reset();
    serial::configure(1, "/nonexistent/ttyUSB9");
    testing::internal::CaptureStdout();
    EXPECT_EQ(serial::bioscom(3, 0, 1) & serial::TIMEOUT, serial::TIMEOUT);
    EXPECT_EQ(serial::bioscom(1, 'x', 1) & serial::TIMEOUT, serial::TIMEOUT);
    std::string said = testing::internal::GetCapturedStdout();
    // Both calls needed the device, yet one message came; port numbers count from 0, so port 1 is
    // COM2.
    EXPECT_EQ(said, "Serial port COM2: cannot open /nonexistent/ttyUSB9: No such file or directory\n");
    serial::reset();
}

TEST(Serial, SendReceiveAndStatusOnAConfiguredDevice) {
    pty_line line;
    ASSERT_FALSE(line.device.empty());
    serial::reset();
    serial::configure(0, line.device.c_str());
    int status = serial::bioscom(0, 0xE3, 0);  // 9600 bit/s, no parity, one stop bit, 8 bits
    EXPECT_EQ(status & serial::TIMEOUT, 0);
    EXPECT_NE(status & 0x2000, 0) << "ready to send";
    EXPECT_EQ(status & 0x0100, 0) << "nothing received yet";

    int sent = serial::bioscom(1, 'L', 0);
    EXPECT_EQ(sent & serial::TIMEOUT, 0);
    EXPECT_EQ(sent & 0xFF, 'L');
    EXPECT_EQ(line.receive(), 'L');

    EXPECT_EQ(serial::bioscom(2, 0, 0) & serial::TIMEOUT, serial::TIMEOUT) << "nothing waits: no wait either";
    unsigned char z = 'Z';
    ASSERT_EQ(write(line.master, &z, 1), 1);
    // The byte may take a moment to cross the pseudo-terminal, so the status is asked up to 100
    // times, 10 ms apart, about a second in all.
    for (int tries = 0; tries < 100 && !(serial::bioscom(3, 0, 0) & 0x0100); ++tries) usleep(10000);
    EXPECT_NE(serial::bioscom(3, 0, 0) & 0x0100, 0) << "data waiting";
    int got = serial::bioscom(2, 0, 0);
    EXPECT_EQ(got & serial::TIMEOUT, 0);
    EXPECT_EQ(got & 0xFF, 'Z');
    // The configured port is shared by the tests; resetting it while line is still open keeps this
    // device out of later ones.
    serial::reset();
}

// An open device is one of the wait's sources: a byte that arrives ends the wait (the safety
// net's second would end it otherwise, as a deadline). A byte left unread does not end the
// next wait again, and a device that was closed is watched no more.
TEST(Serial, AByteThatArrivesEndsTheLoopsWait) {
    pty_line line;
    ASSERT_FALSE(line.device.empty());
    serial::reset();
    serial::configure(0, line.device.c_str());
    ASSERT_EQ(serial::bioscom(0, 0xE3, 0) & serial::TIMEOUT, 0);
    wake::init();
    wake::wait_ms(0);  // nothing left over from earlier tests

    std::thread sender([&line] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        unsigned char a = 'A';
        EXPECT_EQ(write(line.master, &a, 1), 1);
    });
    bool woke = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!woke && std::chrono::steady_clock::now() < give_up) woke = (wake::wait() & wake::WOKE_INPUT) != 0;
    sender.join();
    EXPECT_TRUE(woke) << "the byte did not end a wait";
    EXPECT_EQ(wake::wait_ms(20), wake::WOKE_DEADLINE) << "the unread byte ended the next wait too";
    EXPECT_EQ(serial::bioscom(2, 0, 0) & 0xFF, 'A');

    serial::reset();
    unsigned char b = 'B';
    ASSERT_EQ(write(line.master, &b, 1), 1);
    EXPECT_EQ(wake::wait_ms(20), wake::WOKE_DEADLINE) << "a closed device is still watched";
}

}  // namespace
