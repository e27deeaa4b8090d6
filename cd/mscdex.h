// The CD-audio driver (cd/mscdex_init.cpp, mscdex_request.cpp, mscdex_toc.cpp,
// mscdex_status.cpp, mscdex_play.cpp): plays the audio tracks of the first CD-ROM drive
// through MSCDEX, by device requests sent with real-mode interrupt 2Fh (AX 1510h). Each request header is built
// at the start of the runtime's transfer buffer; IOCTL control blocks travel in a block of 16
// paragraphs of conventional memory the driver holds from mscdex_init to mscdex_exit.
//
// Every operation is synchronous: one interrupt call per request, done when it returns. The
// driver keeps no play state: whether the drive plays, is paused or open is asked each time.
// Sectors are HSG sectors (Red Book minute:second:frame becomes frame + 75 x second +
// 4500 x minute - 150). Foreground use only: requests share one transfer buffer, one block
// and the status variables, so one must never start while another is under way.
//
// Before mscdex_init has succeeded (no block held) no request is sent: the operations give
// their failure value (-1 for the play and track operations, 0 for the queries) and do nothing.
#pragma once

// One track of the table of contents, in HSG sectors.
struct cd_track {
    int is_audio;  // 1 audio, 0 data (bit 6 of the track's control byte set)
    int start;     // first sector
    int end;       // the next track's start - 1; for the last track the lead-out itself
    int length;    // end - start: the sector count a PLAY AUDIO for the track asks for
};

// --- driver state (cd/cd_state.cpp) ---------------------------------------------------
extern int cd_drive;              // first CD-ROM drive (0 = A:), put in CX of every request
extern int cd_first_track;        // lowest and highest track of the last good table read
extern int cd_last_track;
extern cd_track *cd_track_table;  // cd_last_track + 1 entries by track number; null when none
extern int cd_dos_segment;        // real-mode segment of the 16-paragraph block (< 0: failed)
extern int cd_dos_selector;       // its selector; -1 while no block is held
extern int cd_request_status;     // status word of the last IOCTL answer read back (0..0xFFFF)
extern int cd_error;              // 1: bit 15 was set in it; cleared by a completed play request

// --- the request header and control blocks (cd/mscdex_request.cpp) -------------------
// Bytes of the request headers and the command codes.
constexpr int MSCDEX_IOCTL_HEADER = 26;
constexpr int MSCDEX_PLAY_HEADER = 22;
constexpr int MSCDEX_SHORT_HEADER = 13;
constexpr int MSCDEX_IOCTL_INPUT = 3;
constexpr int MSCDEX_IOCTL_OUTPUT = 12;
constexpr int MSCDEX_PLAY_AUDIO = 132;
constexpr int MSCDEX_STOP_AUDIO = 133;
constexpr int MSCDEX_RESUME_AUDIO = 136;
// Status word bits the driver looks at.
constexpr int MSCDEX_STATUS_ERROR = 0x8000;
constexpr int MSCDEX_STATUS_BUSY = 0x0200;

// Sends an IOCTL input (`output` 0) or output request with the `length`-byte control block
// `block`, which holds the answer afterwards. True when the interrupt call was made (the
// status word is then in cd_request_status and cd_error); false when it failed or no block
// is held (nothing is copied back and the status variables keep their values).
bool mscdex_ioctl(int output, unsigned char *block, int length);
// Sends PLAY AUDIO (HSG addressing) for `count` sectors from `first`, STOP AUDIO, RESUME
// AUDIO. The answer is not read; a completed call clears cd_error.
void mscdex_send_play(long first, long count);
void mscdex_send_stop();
void mscdex_send_resume();

// --- operations --------------------------------------------------------------------------
// 0 when MSCDEX and a CD-ROM drive were found and the block was allocated, -1 otherwise
// (transfer buffer of 4095 bytes or fewer, no drive, version 0, no conventional memory).
int mscdex_init();
// Frees the block and the table (either may be missing).
void mscdex_exit();
// Reads the table of contents into cd_track_table: 1 when rebuilt, 0 when not (table null).
int mscdex_read_toc();
// Stores the first and last track numbers: 0, or -1 when the table cannot be read.
int mscdex_get_tracks(int *first, int *last);
// 1 audio, 0 data, -1 when the table cannot be read or `track` lies outside it.
int mscdex_is_audio_track(int track);
// Plays one track / tracks `first` to `last` / `track` to the last of the disc: 0 when PLAY
// AUDIO was sent and cd_error is clear afterwards, -1 otherwise (an unreadable table, a
// track outside it, a data track: no STOP or PLAY is sent then).
int mscdex_play_track(int track);
int mscdex_play_range(int first, int last);
int mscdex_play_from(int track);
// The track under the head while the drive plays, 0 otherwise (door open, not busy, no table).
int mscdex_current_track();
// STOP AUDIO twice (pause, then the end of the paused state).
void mscdex_stop();
// STOP AUDIO once, unless the drive already reports a pause.
void mscdex_pause();
// RESUME AUDIO.
void mscdex_resume();
// Audio channel control: output channel 0 from input 0 at `left`, 1 from 1 at `right` (each
// clamped to 0..255), channels 2 and 3 at volume 0.
void mscdex_set_volume(int left, int right);
// The volumes of output channels 0 and 1 as the drive reports them.
void mscdex_get_volume(int *left, int *right);
// The device parameter dword (bit 0: door open).
int mscdex_device_status();
// cd_request_status after an audio disk information request.
int mscdex_query_status();
// The head location, HSG sector.
int mscdex_head_location();
// Writes `entry`'s is_audio and start for `track`; gives is_audio.
int mscdex_track_info(int track, cd_track *entry);
// 1 when the drive reports audio paused, 0 otherwise.
int mscdex_is_paused();
// Opens / closes the drive's tray.
void mscdex_eject();
void mscdex_close_tray();
