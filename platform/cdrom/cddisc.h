// The CD drive behind the emulated MSCDEX: a CD-ROM device through libcdio, a CUE sheet or
// cdrdao TOC file through the player's own sheet reader (platform/cdrom/sheetimage.h), or an
// NRG image through libcdio once its chunks were checked. It gives the table of contents with the kind
// of each track and the lead-out, the door state where the device reports it, and reads audio
// sectors (through libcdio-paranoia's error correction on a physical drive). An image is a
// closed drive that always holds its disc.
//
// All positions are HSG sectors (libcdio's LSN: sector 0 lies two seconds, 150 sectors, into
// the disc). One sector of CD audio is 588 stereo frames of 16-bit samples at 44100 Hz.
// The calls may come from two threads (the foreground's requests and the playing worker's
// reads); a mutex keeps them apart.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// libcdio's handles (cdio/cdio.h, cdio/paranoia/cdda.h).
struct _CdIo;
struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace cdsheet {
class image;
}

namespace cddisc {

// Stereo frames in one sector, and 16-bit samples in one sector.
constexpr int frames_per_sector = 588;
constexpr int samples_per_sector = 2 * frames_per_sector;

// One track of the table of contents.
struct track_entry {
    int number = 0;        // track number, 1..99
    int start = 0;         // first sector, HSG
    bool audio = true;     // false for a data track
    bool copy_permitted = false;
    bool preemphasis = false;
    bool four_channel = false;
};

// The table of contents: tracks `first` to `last` in order, and the lead-out.
struct toc {
    int first = 0;
    int last = 0;
    int leadout = 0;                 // first sector after the last track, HSG
    std::vector<track_entry> tracks; // tracks[i] is track first + i
};

// The name of the drive to open: $VORN_CDROM when it is set and not empty, else /dev/cdrom.
std::string drive_name();

class disc {
public:
    // Opens `source` (a device or an image); null when it cannot be opened (an image that
    // cannot be played is said why on standard output, once).
    static std::unique_ptr<disc> open(const std::string &source);
    ~disc();
    disc(const disc &) = delete;
    disc &operator=(const disc &) = delete;

    // True for a disc image, false for a device.
    bool is_image() const { return image_; }
    // True when the device reports its door open; an image is always closed. A device is
    // asked at most every quarter second; in between the last answer stands.
    bool door_open();
    // The table of contents as the disc has it now; false when there is no disc or it cannot
    // be read. A device whose disc was changed (asked at most every quarter second) is read
    // again.
    bool read_toc(toc &out);
    // Reads `count` sectors from `first` into `out` (count * samples_per_sector samples,
    // interleaved left and right, in host order). Sectors outside the audio tracks read as
    // silence. False when the drive could not read them (`out` is silence then).
    bool read_audio(int first, int count, int16_t *out);
    // Opens the door / closes it (a device only; an image has none).
    void eject();
    void close_tray();

private:
    disc() = default;
    bool reopen_locked();
    void close_locked();
    bool load_toc_locked();
    bool load_sheet_toc_locked();
    bool sector_is_audio_locked(int lsn) const;
    bool read_device_locked(int first, int count, int16_t *out);

    std::mutex mutex_;
    std::string source_;
    bool image_ = false;
    _CdIo *cdio_ = nullptr;
    std::unique_ptr<cdsheet::image> sheet_;  // a CUE sheet or TOC file, read by the player
    cdrom_drive_s *cdda_ = nullptr;          // a physical drive only
    cdrom_paranoia_s *paranoia_ = nullptr;
    int paranoia_next_ = -1;    // the sector paranoia reads next
    toc toc_;
    bool toc_ok_ = false;
    bool door_open_ = false;
    long long door_checked_ms_ = -1000000;
    long long media_checked_ms_ = -1000000;
};

}  // namespace cddisc
