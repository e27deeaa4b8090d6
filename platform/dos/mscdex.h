// The emulated MSCDEX: the DOS CD-ROM extensions behind real-mode interrupt 2Fh, with one
// drive, the libcdio drive of platform/cdrom/cddisc.h, heard through platform/cdrom/cdaudio.h.
//
// Interrupt 2Fh functions answered (others leave the registers as they are, as DOS does when
// nothing handles them):
//   AX 1500h  installation check: BX = 1 drive letter, CX = `drive_number`. Without a device
//             or image (see cddisc::drive_name) MSCDEX is absent and BX stays as it was.
//   AX 150Ch  version: BX = `version`.
//   AX 1510h  send device request: CX the drive, ES:BX the request header in conventional
//             memory. A wrong drive sets carry with AX = 15 and leaves the header alone.
// Device requests: IOCTL input (3) with control blocks 1 head location, 4 audio channel
// information, 6 device status, 10 audio disk information, 11 audio track information,
// 15 audio status; IOCTL output (12) with 0 eject, 3 audio channel control, 5 close tray;
// PLAY AUDIO (132, HSG or Red Book addressing), STOP AUDIO (133: pauses a playing drive,
// ends the paused state of a paused one) and RESUME AUDIO (136). The status word gets bit 8
// (done), bit 9 (busy) while the drive plays, and bit 15 with an error code in bits 0-7.
// A control block is read for the length the header gives and written back no longer than
// that. Foreground use only (the play itself runs on the player's worker).
#pragma once

#include "platform/dos/realint.h"

namespace cdaudio {
class player;
}

namespace mscdex {

// The drive's number as the installation check gives it (0 = A:, so 3 = D:).
constexpr int drive_number = 3;
// The version the version check gives (2.23: major in BH, minor in BL).
constexpr unsigned version = 0x0217;

// Status word bits and the error codes used.
constexpr unsigned status_error = 0x8000;
constexpr unsigned status_busy = 0x0200;
constexpr unsigned status_done = 0x0100;
constexpr unsigned error_not_ready = 0x02;       // no disc, or the door is open
constexpr unsigned error_unknown_command = 0x03;
constexpr unsigned error_sector_not_found = 0x08;
constexpr unsigned error_general = 0x0C;         // a bad argument, or no sound voice

// The interrupt 2Fh handler; always 0 (the call is made).
int int2f(realint::regs &r);
// Forgets the drive: ends its play and closes it, so that the next installation check looks
// for a drive again (tests; and at exit, before the sound system goes away).
void reset();
// The open drive's player (for tests), null while no drive is open.
cdaudio::player *drive_player();

}  // namespace mscdex
