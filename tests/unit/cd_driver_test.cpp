// The CD-audio driver against a scripted MSCDEX: each request's bytes and registers, the
// table of contents and its arithmetic, the request sequences of play, stop, pause and the
// current-track check, and the set-up failures.
#include "tests/unit/cd_driver_fixture.h"

#include <string>

namespace {

using scripted::commands;
using scripted::requests;
using scripted::the_drive;

// What one IOCTL operation must send: its command, its control block.
struct ioctl_case {
    const char *name;
    void (*run)();
    int command;
    std::vector<uint8_t> block;
};

const ioctl_case ioctl_cases[] = {
    {"device status", [] { mscdex_device_status(); }, 3, {6, 0, 0, 0, 0}},
    {"query status", [] { mscdex_query_status(); }, 3, {10, 0, 0, 0, 0, 0, 0}},
    {"head location", [] { mscdex_head_location(); }, 3, {1, 0, 0, 0, 0, 0}},
    {"track info", [] {
         cd_track e{};
         mscdex_track_info(0x107, &e);
     }, 3, {11, 0x07, 0, 0, 0, 0, 0}},
    {"is paused", [] { mscdex_is_paused(); }, 3, {15, 0, 0, 0, 0}},
    {"set volume, clamped", [] { mscdex_set_volume(300, -5); }, 12, {3, 0, 255, 1, 0, 2, 0, 3, 0}},
    {"set volume", [] { mscdex_set_volume(17, 200); }, 12, {3, 0, 17, 1, 200, 2, 0, 3, 0}},
    {"eject", [] { mscdex_eject(); }, 12, {0}},
    {"close tray", [] { mscdex_close_tray(); }, 12, {5}},
};

// Every IOCTL request: a 26-byte header with its command, a zero status and reserved bytes,
// the driver's block as transfer address (offset 0), the block's length as byte count; the
// block as the table gives it; registers AX 1510h, CX the drive, ES:BX the transfer buffer,
// the rest zero.
TEST_F(ScriptedDriver, IoctlRequestBytes) {
    init();
    const unsigned long tb = dosmem::transfer_buffer();
    for (const ioctl_case &c : ioctl_cases) {
        SCOPED_TRACE(c.name);
        scripted::calls().clear();
        c.run();
        const std::vector<scripted::call> r = requests();
        ASSERT_EQ(r.size(), 1u);
        const std::vector<uint8_t> &h = r[0].header;
        ASSERT_EQ(h.size(), 26u);
        EXPECT_EQ(h[0], 26);
        EXPECT_EQ(h[1], 0);
        EXPECT_EQ(h[2], c.command);
        for (int i = 3; i <= 13; ++i) EXPECT_EQ(h[i], 0) << "byte " << i;
        EXPECT_EQ(h[14] | h[15] << 8, 0);
        EXPECT_EQ(h[16] | h[17] << 8, cd_dos_segment);
        EXPECT_EQ(static_cast<size_t>(h[18] | h[19] << 8), c.block.size());
        for (int i = 20; i <= 25; ++i) EXPECT_EQ(h[i], 0) << "byte " << i;
        EXPECT_EQ(r[0].block, c.block);
        const realint::regs &g = r[0].regs;
        EXPECT_EQ(g.ax, 0x1510);
        EXPECT_EQ(g.cx, 4);
        EXPECT_EQ(g.es, tb >> 4);
        EXPECT_EQ(g.bx, tb & 15);
        EXPECT_EQ(g.dx | g.si | g.di | g.bp | g.ds | g.fs | g.gs | g.ss | g.sp | g.flags, 0);
    }
}

// PLAY AUDIO: 22 bytes, command 132, HSG addressing, first sector and count in 32 bits;
// STOP AUDIO and RESUME AUDIO: 13 bytes each, stop always twice.
TEST_F(ScriptedDriver, PlayStopResumeBytes) {
    init();
    ASSERT_EQ(mscdex_play_track(2), 0);
    std::vector<scripted::call> r = requests();
    const std::vector<uint8_t> &play = r.back().header;
    ASSERT_EQ(play.size(), 22u);
    EXPECT_EQ(std::vector<uint8_t>(play.begin(), play.begin() + 14),
              (std::vector<uint8_t>{22, 0, 132, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(play.begin() + 14, play.end()),
              (std::vector<uint8_t>{150, 0, 0, 0, 225, 0, 0, 0}));

    scripted::calls().clear();
    mscdex_stop();
    mscdex_resume();
    r = requests();
    ASSERT_EQ(r.size(), 3u);
    const std::vector<uint8_t> stop = {13, 0, 133, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> resume = {13, 0, 136, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r[0].header, stop);
    EXPECT_EQ(r[1].header, stop);
    EXPECT_EQ(r[2].header, resume);
}

// Two tracks at 0:02:00 and 0:04:00 with the lead-out at 0:07:00: the last track ends on the
// lead-out itself; a data track reads as such. The table is indexed by track number.
TEST_F(ScriptedDriver, TableOfContents) {
    init();
    the_drive().tracks[1][3] = 0x41;
    ASSERT_EQ(mscdex_read_toc(), 1);
    EXPECT_EQ(commands(), (std::vector<int>{310, 311, 311}));
    EXPECT_EQ(cd_first_track, 1);
    EXPECT_EQ(cd_last_track, 2);
    const cd_track &a = cd_track_table[1], &b = cd_track_table[2];
    EXPECT_EQ((std::vector<int>{a.is_audio, a.start, a.end, a.length}), (std::vector<int>{1, 0, 149, 149}));
    EXPECT_EQ((std::vector<int>{b.is_audio, b.start, b.end, b.length}), (std::vector<int>{0, 150, 375, 225}));

    int first = 0, last = 0;
    EXPECT_EQ(mscdex_get_tracks(&first, &last), 0);
    EXPECT_EQ(first * 10 + last, 12);
    EXPECT_EQ(mscdex_is_audio_track(1), 1);
    EXPECT_EQ(mscdex_is_audio_track(2), 0);
    EXPECT_EQ(mscdex_is_audio_track(3), -1);
    // A data track is not played: nothing after the table's read.
    scripted::calls().clear();
    EXPECT_EQ(mscdex_play_track(2), -1);
    EXPECT_EQ(commands(), (std::vector<int>{310, 311, 311}));
    // A one-track disc: its end is the lead-out.
    the_drive().last = 1;
    the_drive().leadout[1] = 3;
    ASSERT_EQ(mscdex_read_toc(), 1);
    EXPECT_EQ(cd_track_table[1].end, 75);
    EXPECT_EQ(cd_track_table[1].length, 75);
}

// A read fails, leaving no table, when the drive reports an error and when any interrupt call
// of the read fails (not a table of whatever the control blocks held).
TEST_F(ScriptedDriver, FailedTableRead) {
    init();
    the_drive().error = true;
    EXPECT_EQ(mscdex_read_toc(), 0);
    EXPECT_EQ(cd_track_table, nullptr);
    EXPECT_EQ(mscdex_get_tracks(nullptr, nullptr), -1);
    the_drive().error = false;
    ASSERT_EQ(mscdex_read_toc(), 1);
    for (int failing : {0, 1, 2}) {
        SCOPED_TRACE(failing);
        the_drive().fail_request = failing;
        scripted::requests_seen() = 0;
        EXPECT_EQ(mscdex_read_toc(), 0);
        EXPECT_EQ(cd_track_table, nullptr);
        scripted::requests_seen() = 0;
        scripted::calls().clear();
        EXPECT_EQ(mscdex_play_track(1), -1);
        EXPECT_EQ(commands().size(), static_cast<size_t>(failing + 1));
        the_drive().fail_request = -1;
    }
}

// The current track: the door open gives 0 after the device status alone; a drive that does
// not play gives 0 without a head request; an error counts as playing; a head on the lead-out
// is the last track; between tracks and beyond the disc nothing matches.
TEST_F(ScriptedDriver, CurrentTrack) {
    init();
    ASSERT_EQ(mscdex_read_toc(), 1);
    scripted::calls().clear();
    the_drive().door_open = true;
    the_drive().busy = true;
    EXPECT_EQ(mscdex_current_track(), 0);
    EXPECT_EQ(commands(), (std::vector<int>{306}));

    the_drive().door_open = false;
    the_drive().busy = false;
    scripted::calls().clear();
    EXPECT_EQ(mscdex_current_track(), 0);
    EXPECT_EQ(commands(), (std::vector<int>{306, 310}));

    the_drive().error = true;
    the_drive().head = 160;
    scripted::calls().clear();
    EXPECT_EQ(mscdex_current_track(), 2);
    EXPECT_EQ(commands(), (std::vector<int>{306, 310, 301}));

    the_drive().error = false;
    the_drive().busy = true;
    for (auto [head, track] : std::vector<std::pair<long, int>>{{0, 1}, {149, 1}, {150, 2}, {375, 2}, {376, 0}, {-1, 0}}) {
        the_drive().head = head;
        EXPECT_EQ(mscdex_current_track(), track) << "head " << head;
    }
}

// The request sequences of play, stop and pause: a busy drive is stopped (twice) before PLAY
// AUDIO, an open door skips the status query, a pause is sent only when not already paused,
// and a range from a track to one below it plays with a count of 0.
TEST_F(ScriptedDriver, PlayPauseSequences) {
    init();
    the_drive().busy = true;
    EXPECT_EQ(mscdex_play_track(1), 0);
    EXPECT_EQ(commands(), (std::vector<int>{310, 311, 311, 306, 310, 133, 133, 132}));

    scripted::calls().clear();
    the_drive().busy = false;
    the_drive().door_open = true;
    EXPECT_EQ(mscdex_play_track(1), 0);
    EXPECT_EQ(commands(), (std::vector<int>{310, 311, 311, 306, 132}));
    the_drive().door_open = false;

    scripted::calls().clear();
    the_drive().paused = true;
    mscdex_pause();
    the_drive().paused = false;
    mscdex_pause();
    EXPECT_EQ(commands(), (std::vector<int>{315, 315, 133}));

    scripted::calls().clear();
    EXPECT_EQ(mscdex_play_range(2, 1), 0);
    const std::vector<uint8_t> play = requests().back().header;
    EXPECT_EQ(play[2], 132);
    EXPECT_EQ(play[14] | play[15] << 8, 150);
    EXPECT_EQ(play[18] | play[19] << 8 | play[20] << 16 | play[21] << 24, 0);
    // Both tracks: the two lengths added.
    EXPECT_EQ(mscdex_play_from(1), 0);
    const std::vector<uint8_t> all = requests().back().header;
    EXPECT_EQ(all[14] | all[15] << 8, 0);
    EXPECT_EQ(all[18] | all[19] << 8, 149 + 225);
    EXPECT_EQ(mscdex_play_range(0, 2), -1);
    EXPECT_EQ(mscdex_play_range(1, 3), -1);
    EXPECT_EQ(mscdex_play_track(3), -1);
}

// The drive's volumes come back as it reports them.
TEST_F(ScriptedDriver, GetVolume) {
    init();
    the_drive().volume[0] = 200;
    the_drive().volume[1] = 7;
    int left = -1, right = -1;
    mscdex_get_volume(&left, &right);
    EXPECT_EQ(left, 200);
    EXPECT_EQ(right, 7);
}

// The set-up fails without MSCDEX, with a transfer buffer of 4095 bytes (4096 pass), when the
// version check gives 0 and when no conventional memory is left; it keeps the drive letter.
TEST_F(ScriptedDriver, InitFailures) {
    the_drive().installed = false;
    EXPECT_EQ(mscdex_init(), -1);
    the_drive() = scripted::drive{};

    scripted::calls().clear();
    dosmem::dos_memory_reset(4095);
    EXPECT_EQ(mscdex_init(), -1);
    EXPECT_TRUE(scripted::calls().empty());
    dosmem::dos_memory_reset(4096);
    EXPECT_EQ(mscdex_init(), 0);
    EXPECT_EQ(cd_drive, 4);
    EXPECT_GE(cd_dos_segment, dosmem::dos_first_segment);
    reset_driver();

    the_drive().version = 0;
    EXPECT_EQ(mscdex_init(), -1);
    the_drive().version = 0x0210;

    dosmem::dos_memory_reset();
    int largest = 0;
    ASSERT_EQ(dosmem::allocate_dos_memory(0x9FFF, &largest), -1);
    ASSERT_GT(largest, 0);
    int sel = 0;
    ASSERT_GE(dosmem::allocate_dos_memory(largest, &sel), 0);
    EXPECT_EQ(mscdex_init(), -1);
    EXPECT_EQ(cd_dos_selector, -1);
}

// Before the set-up ("-cd -paused" pauses while the command line is read) nothing is sent and
// the operations fail; exit releases what init took, once.
TEST_F(ScriptedDriver, NothingBeforeInit) {
    mscdex_pause();
    mscdex_resume();
    mscdex_set_volume(10, 10);
    mscdex_stop();
    EXPECT_EQ(mscdex_play_track(1), -1);
    EXPECT_EQ(mscdex_current_track(), 0);
    EXPECT_EQ(mscdex_get_tracks(nullptr, nullptr), -1);
    EXPECT_TRUE(requests().empty());

    init();
    ASSERT_EQ(mscdex_read_toc(), 1);
    mscdex_exit();
    EXPECT_EQ(cd_dos_selector, -1);
    EXPECT_EQ(cd_track_table, nullptr);
    mscdex_exit();
    // The block went back: the whole area can be had again.
    int largest = 0;
    EXPECT_EQ(dosmem::allocate_dos_memory(0xFFFF, &largest), -1);
    EXPECT_EQ(largest, dosmem::dos_end_segment - dosmem::dos_first_segment -
                           static_cast<int>((dosmem::default_transfer_buffer_bytes + 15) / 16));
}

}  // namespace
