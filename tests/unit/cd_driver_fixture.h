// The CD-audio driver's tests against a scripted MSCDEX: the emulated DOS runtime (conventional
// memory, transfer buffer, interrupt dispatcher) is real; interrupt 2Fh goes to a recorder that
// keeps every call's registers, request header and control block as the driver built them,
// and answers from a small scripted drive.
#pragma once

#include "tests/unit/cd_test_support.h"

#include "cd/mscdex.h"
#include "platform/dos/dosmem.h"
#include "platform/dos/realint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace scripted {

// One interrupt 2Fh call as the recorder saw it.
struct call {
    realint::regs regs{};
    std::vector<uint8_t> header;  // the request header (its own length byte long)
    std::vector<uint8_t> block;   // an IOCTL control block (the header's byte count long)
};

// The scripted drive: a table of contents in Red Book form, and its state.
struct drive {
    int drive_letter = 4;        // what the installation check gives in CX
    int version = 0x0210;        // what the version check gives in BX (0: no answer)
    bool installed = true;       // MSCDEX answers at all
    int first = 1, last = 2;
    std::vector<std::vector<uint8_t>> tracks = {{0, 2, 0, 0x01}, {0, 4, 0, 0x01}};  // frame, second, minute, control
    uint8_t leadout[3] = {0, 7, 0};
    bool door_open = false;
    bool busy = false;
    bool error = false;          // every IOCTL answer carries bit 15
    bool paused = false;
    long head = 0;
    uint8_t volume[2] = {0, 0};
    int fail_request = -1;       // the device request (counted from 0) whose call fails
};

inline std::vector<call> &calls() {
    static std::vector<call> c;
    return c;
}
inline drive &the_drive() {
    static drive d;
    return d;
}
inline int &requests_seen() {
    static int n = 0;
    return n;
}

// The scripted MSCDEX: answers the two checks, and each device request from the_drive().
inline int recorder(realint::regs &r) {
    drive &d = the_drive();
    call c;
    c.regs = r;
    if (r.ax == 0x1500 && d.installed) {
        r.bx = 1;
        r.cx = static_cast<uint16_t>(d.drive_letter);
    } else if (r.ax == 0x150C && d.installed) {
        r.bx = static_cast<uint16_t>(d.version);
    } else if (r.ax == 0x1510 && d.installed) {
        if (requests_seen()++ == d.fail_request) {
            calls().push_back(c);
            return -1;
        }
        const unsigned long h = static_cast<unsigned long>(r.es) * 16 + r.bx;
        c.header.resize(dosmem::peekb(h));
        dosmem::dosmemget(h, c.header.size(), c.header.data());
        unsigned status = 0x0100 | (d.busy ? 0x0200 : 0);
        const int command = c.header.size() > 2 ? c.header[2] : 0;
        if ((command == 3 || command == 12) && c.header.size() >= 26) {
            const unsigned long at = (c.header[16] | c.header[17] << 8) * 16ul + (c.header[14] | c.header[15] << 8);
            c.block.resize(c.header[18] | c.header[19] << 8);
            dosmem::dosmemget(at, c.block.size(), c.block.data());
            std::vector<uint8_t> b = c.block;
            b.resize(16, 0);
            if (command == 3) {
                switch (b[0]) {
                case 6: b[1] = d.door_open ? 1 : 0; break;
                case 10:
                    b[1] = static_cast<uint8_t>(d.first);
                    b[2] = static_cast<uint8_t>(d.last);
                    b[3] = d.leadout[0];
                    b[4] = d.leadout[1];
                    b[5] = d.leadout[2];
                    break;
                case 11: {
                    const int t = b[1] - d.first;
                    if (t >= 0 && t < static_cast<int>(d.tracks.size())) {
                        b[2] = d.tracks[t][0];
                        b[3] = d.tracks[t][1];
                        b[4] = d.tracks[t][2];
                        b[6] = d.tracks[t][3];
                    }
                    break;
                }
                case 1:
                    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>((d.head >> (8 * i)) & 0xFF);
                    break;
                case 15: b[1] = d.paused ? 1 : 0; break;
                case 4:
                    b[2] = d.volume[0];
                    b[4] = d.volume[1];
                    break;
                }
            }
            if (d.error) status |= 0x8000 | 0x0C;
            dosmem::dosmemput(b.data(), c.block.size(), at);
        }
        dosmem::pokew(h + 3, status);
    }
    calls().push_back(c);
    return 0;
}

// The device requests seen (interrupt calls with AX 1510h).
inline std::vector<call> requests() {
    std::vector<call> out;
    for (const call &c : calls())
        if (c.regs.ax == 0x1510) out.push_back(c);
    return out;
}

// The command codes of the device requests seen, with the control code of IOCTL requests
// (3xx: IOCTL input code xx, 12xx: IOCTL output code xx; 132, 133, 136 as they are).
inline std::vector<int> commands() {
    std::vector<int> out;
    for (const call &c : requests()) {
        int cmd = c.header.size() > 2 ? c.header[2] : -1;
        if ((cmd == 3 || cmd == 12) && !c.block.empty()) cmd = cmd * 100 + c.block[0];
        out.push_back(cmd);
    }
    return out;
}

}  // namespace scripted

// Puts the recorder at interrupt 2Fh over fresh conventional memory and a driver that holds
// nothing; everything back after the test.
class ScriptedDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dosmem::dos_memory_reset();
        scripted::calls().clear();
        scripted::the_drive() = scripted::drive{};
        scripted::requests_seen() = 0;
        previous_ = realint::set_real_mode_handler(0x2F, scripted::recorder);
        reset_driver();
    }
    void TearDown() override {
        mscdex_exit();
        reset_driver();
        realint::set_real_mode_handler(0x2F, previous_);
        dosmem::dos_memory_reset();
    }
    // The driver's state as at program start.
    static void reset_driver() { cd_test::reset_driver(); }
    // Sets the driver up and forgets the calls that took.
    void init() {
        ASSERT_EQ(mscdex_init(), 0);
        scripted::calls().clear();
    }

private:
    realint::real_mode_handler previous_ = nullptr;
};
