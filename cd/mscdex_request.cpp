// The driver's device requests as they travel: the request header at the start of the
// transfer buffer, the IOCTL control block in the driver's conventional-memory block, and one
// real-mode interrupt 2Fh call (AX 1510h) per request.
#include "cd/mscdex.h"

#include "platform/dos/dosmem.h"
#include "platform/dos/realint.h"

#include <cstring>

namespace {

// Stores `v` little-endian in `bytes` bytes at h[at].
void put_le(unsigned char *h, int at, unsigned long v, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The first 13 bytes every header has: its length, subunit 0, the command, a zero status
// word and eight reserved zero bytes (the rest of the header is cleared too).
void begin_header(unsigned char *h, int length, int command) {
    std::memset(h, 0, static_cast<size_t>(length));
    h[0] = static_cast<unsigned char>(length);
    h[1] = 0;
    h[2] = static_cast<unsigned char>(command);
}

// The register block of a device request: cleared, then AX = 1510h, CX = the drive and ES:BX
// = the transfer buffer.
realint::regs request_registers() {
    const unsigned long tb = dosmem::transfer_buffer();
    realint::regs r{};
    r.ax = 0x1510;
    r.cx = static_cast<uint16_t>(cd_drive);
    r.es = static_cast<uint16_t>(tb >> 4);
    r.bx = static_cast<uint16_t>(tb & 15);
    return r;
}

// Sends a header that has no answer to read (PLAY, STOP, RESUME AUDIO); a completed call
// clears cd_error.
void send_header_only(const unsigned char *h, int length) {
    if (cd_dos_selector == -1) return;
    realint::regs r = request_registers();
    dosmem::dosmemput(h, static_cast<size_t>(length), dosmem::transfer_buffer());
    if (realint::int_call(0x2F, &r) != -1) cd_error = 0;
}

}  // namespace

// An IOCTL request: the 26-byte header to the transfer buffer, the control block to the
// driver's block, one interrupt call, then both read back and the status word kept.
bool mscdex_ioctl(int output, unsigned char *block, int length) {
    if (cd_dos_selector == -1) return false;
    unsigned char h[MSCDEX_IOCTL_HEADER];
    begin_header(h, MSCDEX_IOCTL_HEADER, output ? MSCDEX_IOCTL_OUTPUT : MSCDEX_IOCTL_INPUT);
    h[13] = 0;                                                        // media descriptor
    put_le(h, 14, 0, 2);                                              // transfer offset
    put_le(h, 16, static_cast<unsigned long>(cd_dos_segment), 2);     // transfer segment
    put_le(h, 18, static_cast<unsigned long>(length), 2);             // bytes to transfer
    put_le(h, 20, 0, 2);                                              // starting sector
    put_le(h, 22, 0, 4);                                              // volume ID pointer

    realint::regs r = request_registers();
    const unsigned long tb = dosmem::transfer_buffer();
    const unsigned long block_at = static_cast<unsigned long>(cd_dos_segment) << 4;
    dosmem::dosmemput(h, sizeof h, tb);
    dosmem::dosmemput(block, static_cast<size_t>(length), block_at);
    if (realint::int_call(0x2F, &r) == -1) return false;

    dosmem::dosmemget(tb, sizeof h, h);
    dosmem::dosmemget(block_at, static_cast<size_t>(length), block);
    cd_request_status = h[3] | h[4] << 8;
    cd_error = (cd_request_status & MSCDEX_STATUS_ERROR) ? 1 : 0;
    return true;
}

// PLAY AUDIO in HSG addressing: 22 bytes.
void mscdex_send_play(long first, long count) {
    unsigned char h[MSCDEX_PLAY_HEADER];
    begin_header(h, MSCDEX_PLAY_HEADER, MSCDEX_PLAY_AUDIO);
    h[13] = 0;  // HSG addressing
    put_le(h, 14, static_cast<unsigned long>(first), 4);
    put_le(h, 18, static_cast<unsigned long>(count), 4);
    send_header_only(h, sizeof h);
}

// STOP AUDIO: 13 bytes.
void mscdex_send_stop() {
    unsigned char h[MSCDEX_SHORT_HEADER];
    begin_header(h, MSCDEX_SHORT_HEADER, MSCDEX_STOP_AUDIO);
    send_header_only(h, sizeof h);
}

// RESUME AUDIO: 13 bytes.
void mscdex_send_resume() {
    unsigned char h[MSCDEX_SHORT_HEADER];
    begin_header(h, MSCDEX_SHORT_HEADER, MSCDEX_RESUME_AUDIO);
    send_header_only(h, sizeof h);
}
