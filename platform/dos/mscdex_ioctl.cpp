// The emulated MSCDEX's IOCTL control blocks: what the drive answers to each IOCTL input
// request and does for each IOCTL output request.
#include "platform/dos/mscdex.h"
#include "platform/dos/mscdex_drive.h"

#include <cstring>

namespace mscdex {

namespace {

// Device status bits: door open, door unlocked, cooked and raw reading, data and audio,
// audio channel control, HSG and Red Book addressing, no disc.
constexpr unsigned long status_door_open = 1ul << 0;
constexpr unsigned long status_fixed = (1ul << 1) | (1ul << 2) | (1ul << 4) | (1ul << 8) | (1ul << 9);
constexpr unsigned long status_no_disc = 1ul << 11;

// Stores a 32-bit little-endian value at block[at].
void put32(unsigned char *block, int at, unsigned long v) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// Stores a position at block[at] in the addressing mode asked for: 0 HSG, 1 Red Book.
void put_position(unsigned char *block, int at, unsigned mode, long hsg) {
    if (mode == 1) {
        hsg_to_red_book(hsg, block + at);
        block[at + 3] = 0;
    } else {
        put32(block, at, static_cast<unsigned long>(hsg));
    }
}

// The track control byte: the control nibble (four channels, data, copy permitted,
// pre-emphasis) above the ADR nibble 1.
unsigned char control_byte(const cddisc::track_entry &t) {
    unsigned control = (t.four_channel ? 8u : 0u) | (t.audio ? 0u : 4u) | (t.copy_permitted ? 2u : 0u) |
                       (t.preemphasis ? 1u : 0u);
    return static_cast<unsigned char>(control << 4 | 1u);
}

}  // namespace

// IOCTL input: fills the control block with what the drive reports for its control code.
unsigned ioctl_input(emulated_drive &d, unsigned char *block, unsigned, unsigned *reply) {
    cdaudio::player &p = *d.player;
    cddisc::toc toc;
    switch (block[0]) {
    case 1:  // head location
        if (block[1] > 1) return error_general;
        put_position(block, 2, block[1], p.head());
        *reply = 6;
        return 0;
    case 4:  // audio channel information
        for (int out = 0; out < 4; ++out) {
            block[1 + 2 * out] = static_cast<unsigned char>(p.channel_input(out));
            block[2 + 2 * out] = static_cast<unsigned char>(p.channel_volume(out));
        }
        *reply = 9;
        return 0;
    case 6: {  // device status
        unsigned long status = status_fixed;
        if (d.disc->door_open())
            status |= status_door_open | status_no_disc;
        else if (!d.disc->read_toc(toc))
            status |= status_no_disc;
        put32(block, 1, status);
        *reply = 5;
        return 0;
    }
    case 10:  // audio disk information
        if (d.disc->door_open() || !d.disc->read_toc(toc)) return error_not_ready;
        block[1] = static_cast<unsigned char>(toc.first);
        block[2] = static_cast<unsigned char>(toc.last);
        put_position(block, 3, 1, toc.leadout);
        *reply = 7;
        return 0;
    case 11: {  // audio track information
        if (d.disc->door_open() || !d.disc->read_toc(toc)) return error_not_ready;
        const int t = block[1];
        if (t < toc.first || t > toc.last) return error_general;
        const cddisc::track_entry &e = toc.tracks[static_cast<size_t>(t - toc.first)];
        put_position(block, 2, 1, e.start);
        block[6] = control_byte(e);
        *reply = 7;
        return 0;
    }
    case 15:  // audio status: the paused bit, then where a resume starts and ends
        std::memset(block + 1, 0, 10);
        block[1] = p.held() && p.paused() ? 1 : 0;
        put32(block, 3, static_cast<unsigned long>(p.held() && p.paused() ? p.next_sector() : d.last_start));
        put32(block, 7, static_cast<unsigned long>(d.last_end));
        *reply = 11;
        return 0;
    default:
        return error_unknown_command;
    }
}

// IOCTL output: carries out the control block's command on the drive.
unsigned ioctl_output(emulated_drive &d, unsigned char *block, unsigned length, unsigned *reply) {
    switch (block[0]) {
    case 0:  // eject
        d.player->release();
        d.disc->eject();
        *reply = 1;
        return 0;
    case 3:  // audio channel control: input channel and volume for output channels 0 to 3
        if (length < 9) return error_general;
        for (int out = 0; out < 4; ++out) d.player->set_channel(out, block[1 + 2 * out], block[2 + 2 * out]);
        *reply = 9;
        return 0;
    case 5:  // close tray
        d.disc->close_tray();
        *reply = 1;
        return 0;
    default:
        return error_unknown_command;
    }
}

}  // namespace mscdex
