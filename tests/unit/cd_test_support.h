// Shared set-up of the CD tests: the driver's state as at program start, and a drive on the
// standard test image (fresh conventional memory, no MSCDEX drive yet, the drive's worker off
// so the test runs its rounds, VORN_CDROM naming the image), all put back afterwards.
#pragma once

#include "tests/unit/cd_image.h"

#include "cd/cd.h"
#include "platform/cdrom/cdaudio.h"
#include "platform/dos/dosmem.h"
#include "platform/dos/mscdex.h"

#include <cstdlib>

namespace cd_test {

// Releases what the driver holds and puts the subsystem back to its program-start values.
inline void reset_driver() {
    mscdex_exit();
    vorn_cd_reset();
}

// The emulated drive on the standard image for the lifetime of the object.
class image_drive {
public:
    image_drive() {
        cdaudio::worker_enabled = false;
        dosmem::dos_memory_reset();
        mscdex::reset();
        disc_ = cd_image::standard(dir_);
        ::setenv("VORN_CDROM", disc_.cue.c_str(), 1);
        reset_driver();
    }
    ~image_drive() {
        reset_driver();
        mscdex::reset();
        ::unsetenv("VORN_CDROM");
        cdaudio::worker_enabled = true;
        dosmem::dos_memory_reset();
    }
    image_drive(const image_drive &) = delete;
    image_drive &operator=(const image_drive &) = delete;

    const temp_dir &dir() const { return dir_; }
    const cd_image::image &disc() const { return disc_; }

private:
    temp_dir dir_;
    cd_image::image disc_;
};

}  // namespace cd_test
