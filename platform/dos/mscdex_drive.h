// The emulated MSCDEX's one drive, shared by its request handling (platform/dos/mscdex.cpp) and its
// IOCTL control blocks (platform/dos/mscdex_ioctl.cpp).
#pragma once

#include "platform/cdrom/cdaudio.h"
#include "platform/cdrom/cddisc.h"

#include <memory>

namespace mscdex {

struct emulated_drive {
    std::unique_ptr<cddisc::disc> disc;
    std::unique_ptr<cdaudio::player> player;
    int last_start = 0;  // range of the last PLAY AUDIO (what a resume would go on with)
    int last_end = 0;
};

// The drive, or null while MSCDEX is absent.
emulated_drive *current_drive();

// Ends a play that has been heard to its end, so the drive reads as stopped.
void reap_finished(emulated_drive &d);

// Carries out the IOCTL control block `block` (`length` bytes as the header gives them, at
// least 16 readable) in place: 0, or an error code for the status word. `reply` gets the
// number of bytes the answer takes.
unsigned ioctl_input(emulated_drive &d, unsigned char *block, unsigned length, unsigned *reply);
unsigned ioctl_output(emulated_drive &d, unsigned char *block, unsigned length, unsigned *reply);

// A position in Red Book form (frame, second, minute) from an HSG sector, and back.
void hsg_to_red_book(long hsg, unsigned char *frame_second_minute);
long red_book_to_hsg(unsigned frame, unsigned second, unsigned minute);

}  // namespace mscdex
