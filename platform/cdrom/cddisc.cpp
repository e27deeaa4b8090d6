// The drive: opening a device or an image, its table of contents, its door, and audio reads
// (paranoia on a device, the sheet reader's for a CUE or TOC image, plain raw reads of NRG).
#include "platform/cdrom/cddisc.h"

#include "platform/cdrom/cdsheet.h"
#include "platform/cdrom/sheetimage.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cddisc {

namespace {

// libcdio's own messages would land on the text screen: they are dropped.
void quiet_log(cdio_log_level_t, const char *) {}

// Milliseconds of a steady clock.
long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Opens `source` with libcdio: the device driver for a device node, the NRG driver for an
// image file that is no sheet (platform/cdrom/cdsheet.h).
CdIo_t *open_cdio(const std::string &source, bool image) {
    if (!image) return cdio_open(source.c_str(), DRIVER_DEVICE);
    return cdsheet::open_image(source);
}

}  // namespace

// The drive named by VORN_CDROM, or the usual device.
std::string drive_name() {
    const char *env = std::getenv("VORN_CDROM");
    return env && *env ? std::string(env) : std::string("/dev/cdrom");
}

// Opens a device node or an image file; a missing path or a directory is no drive.
std::unique_ptr<disc> disc::open(const std::string &source) {
    cdio_log_set_handler(quiet_log);
    struct stat st {};
    if (source.empty() || ::stat(source.c_str(), &st) != 0) return nullptr;
    if (S_ISDIR(st.st_mode)) return nullptr;
    std::unique_ptr<disc> d(new disc());
    d->source_ = source;
    d->image_ = S_ISREG(st.st_mode);
    std::lock_guard<std::mutex> lock(d->mutex_);
    if (!d->reopen_locked()) return nullptr;
    return d;
}

// Closes the drive.
disc::~disc() {
    std::lock_guard<std::mutex> lock(mutex_);
    close_locked();
}

// Releases the handles (paranoia, the audio reader, then libcdio's).
void disc::close_locked() {
    if (paranoia_) cdio_paranoia_free(paranoia_);
    if (cdda_) cdio_cddap_close_no_free_cdio(cdda_);
    if (cdio_) cdio_destroy(cdio_);
    sheet_.reset();
    paranoia_ = nullptr;
    cdda_ = nullptr;
    cdio_ = nullptr;
    paranoia_next_ = -1;
    toc_ok_ = false;
}

// Opens the source afresh and reads its table of contents; false when it does not open. A
// sheet (or a BIN beside its sheet) goes to the player's own reader.
bool disc::reopen_locked() {
    close_locked();
    const std::string sheet = image_ ? cdsheet::sheet_for(source_) : std::string();
    if (!sheet.empty()) {
        std::string why;
        sheet_ = cdsheet::image::open(sheet, why);
        if (!sheet_) {
            cdsheet::report("The disc image " + sheet + " " + why + ".");
            return false;
        }
        return load_sheet_toc_locked();
    }
    cdio_ = open_cdio(source_, image_);
    if (!cdio_) return false;
    load_toc_locked();
    return true;
}

// Reads the table of contents from libcdio into toc_; sets toc_ok_.
bool disc::load_toc_locked() {
    toc_ok_ = false;
    toc_ = toc{};
    const track_t first = cdio_get_first_track_num(cdio_);
    const track_t last = cdio_get_last_track_num(cdio_);
    if (first == CDIO_INVALID_TRACK || last == CDIO_INVALID_TRACK || first < 1 || last < first) return false;
    const lsn_t leadout = cdio_get_track_lsn(cdio_, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LSN) return false;
    toc_.first = first;
    toc_.last = last;
    toc_.leadout = leadout;
    for (int t = first; t <= last; ++t) {
        const track_t n = static_cast<track_t>(t);
        track_entry e;
        e.number = t;
        e.start = cdio_get_track_lsn(cdio_, n);
        if (e.start == CDIO_INVALID_LSN) return false;
        e.audio = cdio_get_track_format(cdio_, n) == TRACK_FORMAT_AUDIO;
        e.copy_permitted = cdio_get_track_copy_permit(cdio_, n) == CDIO_TRACK_FLAG_TRUE;
        e.preemphasis = cdio_get_track_preemphasis(cdio_, n) == CDIO_TRACK_FLAG_TRUE;
        e.four_channel = cdio_get_track_channels(cdio_, n) == 4;
        toc_.tracks.push_back(e);
    }
    toc_ok_ = true;
    return true;
}

// The table of contents of the sheet read (always readable).
bool disc::load_sheet_toc_locked() {
    const cdsheet::layout &l = sheet_->disc();
    toc_ = toc{};
    toc_.first = l.tracks.front().number;
    toc_.last = l.tracks.back().number;
    toc_.leadout = l.leadout;
    for (const cdsheet::layout_track &t : l.tracks) {
        track_entry e;
        e.number = t.number;
        e.start = t.start;
        e.audio = t.audio;
        e.copy_permitted = t.copy_permitted;
        e.preemphasis = t.preemphasis;
        e.four_channel = t.four_channel;
        toc_.tracks.push_back(e);
    }
    toc_ok_ = true;
    return true;
}

// The door as the device reports it, asked at most every quarter second.
bool disc::door_open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (image_ || !cdio_) return false;
    const long long now = now_ms();
    if (now - door_checked_ms_ >= 250) {
        door_checked_ms_ = now;
        door_open_ = mmc_get_tray_status(cdio_) == 1;
    }
    return door_open_;
}

// A copy of the table of contents; a device is opened again when its disc changed or its
// table could not be read before.
bool disc::read_toc(toc &out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const long long now = now_ms();
    if (!image_ && now - media_checked_ms_ >= 250) {
        media_checked_ms_ = now;
        if (!cdio_ || !toc_ok_ || cdio_get_media_changed(cdio_) == 1) reopen_locked();
    }
    if ((!cdio_ && !sheet_) || !toc_ok_) return false;
    out = toc_;
    return true;
}

// True when `lsn` lies inside an audio track of the table read last.
bool disc::sector_is_audio_locked(int lsn) const {
    if (!toc_ok_ || lsn < 0 || lsn >= toc_.leadout) return false;
    for (size_t i = 0; i < toc_.tracks.size(); ++i) {
        const int end = i + 1 < toc_.tracks.size() ? toc_.tracks[i + 1].start : toc_.leadout;
        if (lsn >= toc_.tracks[i].start && lsn < end) return toc_.tracks[i].audio;
    }
    return false;
}

// Reads audio sectors from a physical drive, through paranoia when it could be set up.
bool disc::read_device_locked(int first, int count, int16_t *out) {
    if (!cdda_) {
        cdda_ = cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
        if (cdda_ && cdio_cddap_open(cdda_) == 0) {
            paranoia_ = cdio_paranoia_init(cdda_);
            if (paranoia_) cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        }
    }
    if (!paranoia_)
        return cdio_read_audio_sectors(cdio_, out, first, static_cast<uint32_t>(count)) == DRIVER_OP_SUCCESS;
    if (paranoia_next_ != first) {
        cdio_paranoia_seek(paranoia_, first, SEEK_SET);
        paranoia_next_ = first;
    }
    for (int i = 0; i < count; ++i) {
        const int16_t *s = cdio_paranoia_read(paranoia_, nullptr);
        if (!s) {
            paranoia_next_ = -1;
            return false;
        }
        std::memcpy(out + static_cast<size_t>(i) * samples_per_sector, s, CDIO_CD_FRAMESIZE_RAW);
        ++paranoia_next_;
    }
    return true;
}

// Reads the audio sectors of the range in runs; sectors outside audio tracks stay silent.
bool disc::read_audio(int first, int count, int16_t *out) {
    std::memset(out, 0, static_cast<size_t>(count) * CDIO_CD_FRAMESIZE_RAW);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cdio_ && !sheet_) return false;
    int i = 0;
    while (i < count) {
        if (!sector_is_audio_locked(first + i)) {
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < count && sector_is_audio_locked(first + i + run)) ++run;
        int16_t *dest = out + static_cast<size_t>(i) * samples_per_sector;
        bool ok;
        if (sheet_) {
            ok = sheet_->read_audio(first + i, run, dest);
        } else if (image_) {
            // NRG images hold CD audio as little-endian bytes.
            ok = cdio_read_audio_sectors(cdio_, dest, first + i, static_cast<uint32_t>(run)) == DRIVER_OP_SUCCESS;
            unsigned char *b = reinterpret_cast<unsigned char *>(dest);
            for (size_t k = 0; ok && k < static_cast<size_t>(run) * samples_per_sector; ++k)
                dest[k] = static_cast<int16_t>(b[2 * k] | b[2 * k + 1] << 8);
        } else {
            ok = read_device_locked(first + i, run, dest);
        }
        if (!ok) {
            std::memset(out, 0, static_cast<size_t>(count) * CDIO_CD_FRAMESIZE_RAW);
            return false;
        }
        i += run;
    }
    return true;
}

// Opens the tray of a device (the handle is made again afterwards).
void disc::eject() {
    if (image_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    close_locked();
    cdio_eject_media_drive(source_.c_str());
    cdio_ = open_cdio(source_, false);
    door_checked_ms_ = -1000000;
}

// Closes the tray of a device and reads its table again.
void disc::close_tray() {
    if (image_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    close_locked();
    cdio_close_tray(source_.c_str(), nullptr);
    cdio_ = open_cdio(source_, false);
    if (cdio_) load_toc_locked();
    door_checked_ms_ = -1000000;
}

}  // namespace cddisc
