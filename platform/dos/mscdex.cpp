// The emulated MSCDEX: the interrupt 2Fh functions, the device request header, and the play
// requests (PLAY AUDIO, STOP AUDIO, RESUME AUDIO).
#include "platform/dos/mscdex.h"

#include "platform/dos/dosmem.h"
#include "platform/dos/mscdex_drive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mscdex {

namespace {

// The drive lives on the heap and is never destroyed by static destruction: its stream must go
// before the sound system does, which an exit handler sees to.
emulated_drive *the_drive = nullptr;

// Exit handler: ends the play while the sound system is still there.
void release_at_exit() {
    if (the_drive && the_drive->player) the_drive->player->release();
}

// Looks for the drive when there is none yet; true when there is one.
bool find_drive() {
    if (the_drive) return true;
    std::unique_ptr<cddisc::disc> disc = cddisc::disc::open(cddisc::drive_name());
    if (!disc) return false;
    static bool exit_handler = false;
    if (!exit_handler) {
        std::atexit(release_at_exit);
        exit_handler = true;
    }
    the_drive = new emulated_drive();
    cddisc::disc *raw = disc.get();
    the_drive->disc = std::move(disc);
    the_drive->player = std::make_unique<cdaudio::player>(
        [raw](int first, int count, int16_t *out) { return raw->read_audio(first, count, out); });
    return true;
}

// The linear address of a real-mode far pointer (A20 off: it wraps at 1 MiB).
unsigned long linear(unsigned segment, unsigned offset) {
    return ((static_cast<unsigned long>(segment) << 4) + offset) & (dosmem::conventional_bytes - 1);
}

// IOCTL input or output: the control block at the header's transfer address, for the length
// the header gives, carried out and written back (no longer than that length). 0 or an error
// code, as the request handlers below give.
unsigned ioctl(emulated_drive &d, unsigned long header, bool output) {
    const unsigned long block_at = linear(dosmem::peekw(header + 16), dosmem::peekw(header + 14));
    const unsigned length = dosmem::peekw(header + 18);
    if (length == 0) return error_general;
    unsigned char block[256] = {};
    const unsigned readable = std::min<unsigned>(length, sizeof block);
    dosmem::dosmemget(block_at, readable, block);
    unsigned reply = 0;
    const unsigned error =
        output ? ioctl_output(d, block, length, &reply) : ioctl_input(d, block, length, &reply);
    if (error) return error;
    dosmem::dosmemput(block, std::min(reply, readable), block_at);
    return 0;
}

// PLAY AUDIO: plays the sectors asked for, cut at the lead-out; a count of 0 only stops.
unsigned play_audio(emulated_drive &d, unsigned long header) {
    const unsigned mode = dosmem::peekb(header + 13);
    const unsigned long raw_start = dosmem::peekl(header + 14);
    const unsigned long count = dosmem::peekl(header + 18);
    long start;
    if (mode == 0)
        start = static_cast<long>(raw_start & 0x7FFFFFFFul);
    else if (mode == 1)
        start = red_book_to_hsg(raw_start & 0xFF, (raw_start >> 8) & 0xFF, (raw_start >> 16) & 0xFF);
    else
        return error_general;
    cddisc::toc toc;
    if (d.disc->door_open() || !d.disc->read_toc(toc)) return error_not_ready;
    if (start < 0 || start >= toc.leadout) return error_sector_not_found;
    d.player->release();
    const long end = std::min<long>(toc.leadout, start + static_cast<long>(std::min<unsigned long>(count, 0x7FFFFFFF)));
    d.last_start = static_cast<int>(start);
    d.last_end = static_cast<int>(end);
    if (end <= start) return 0;
    if (!d.player->play(static_cast<int>(start), static_cast<int>(end - start))) return error_general;
    return 0;
}

// STOP AUDIO: a playing drive pauses (it keeps where to resume); a paused one stops for good.
unsigned stop_audio(emulated_drive &d) {
    cdaudio::player &p = *d.player;
    if (p.busy()) {
        p.pause();
    } else if (p.held()) {
        p.release();
        d.last_start = d.last_end = 0;
    }
    return 0;
}

// RESUME AUDIO: goes on after a pause; an error when the drive is not paused.
unsigned resume_audio(emulated_drive &d) {
    if (!d.player->held() || !d.player->paused()) return error_general;
    d.player->resume();
    return 0;
}

// Carries out the device request whose header lies at `header` and writes its status word.
void device_request(emulated_drive &d, unsigned long header) {
    reap_finished(d);
    unsigned status;
    switch (dosmem::peekb(header + 2)) {
    case 3: status = ioctl(d, header, false); break;
    case 12: status = ioctl(d, header, true); break;
    case 132: status = play_audio(d, header); break;
    case 133: status = stop_audio(d); break;
    case 136: status = resume_audio(d); break;
    default: status = error_unknown_command; break;
    }
    if (status) status |= status_error;
    status |= status_done;
    if (d.player->busy()) status |= status_busy;
    dosmem::pokew(header + 3, status & 0xFFFF);
}

}  // namespace

// The drive found by the installation check, or null.
emulated_drive *current_drive() { return the_drive; }

// Releases a play that is held but neither paused nor busy: it has been heard to its end.
void reap_finished(emulated_drive &d) {
    cdaudio::player &p = *d.player;
    if (p.held() && !p.paused() && !p.busy()) p.release();
}

// Frame, second and minute of an HSG sector (sector 0 is 0:02:00).
void hsg_to_red_book(long hsg, unsigned char *fsm) {
    const long lba = std::max(0L, hsg + 150);
    fsm[0] = static_cast<unsigned char>(lba % 75);
    fsm[1] = static_cast<unsigned char>((lba / 75) % 60);
    fsm[2] = static_cast<unsigned char>(std::min(255L, lba / 4500));
}

// The HSG sector of a Red Book position.
long red_book_to_hsg(unsigned frame, unsigned second, unsigned minute) {
    return static_cast<long>(frame) + 75L * second + 4500L * minute - 150;
}

// The multiplex interrupt: the installation check (which looks for the drive), the version
// and the device requests; other functions pass as DOS lets them.
int int2f(realint::regs &r) {
    switch (r.ax) {
    case 0x1500:
        if (!find_drive()) return 0;
        r.bx = 1;
        r.cx = drive_number;
        return 0;
    case 0x150C:
        if (!the_drive) return 0;
        r.bx = version;
        return 0;
    case 0x1510:
        if (!the_drive) return 0;
        if (r.cx != drive_number) {
            r.flags |= 1;
            r.ax = 0x000F;
            return 0;
        }
        r.flags &= static_cast<uint16_t>(~1u);
        device_request(*the_drive, linear(r.es, r.bx));
        return 0;
    default:
        return 0;
    }
}

// Ends the drive's play and forgets the drive.
void reset() {
    delete the_drive;
    the_drive = nullptr;
}

// The drive's player, for tests.
cdaudio::player *drive_player() { return the_drive ? the_drive->player.get() : nullptr; }

}  // namespace mscdex
