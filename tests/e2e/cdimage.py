"""CD images for the end-to-end tests: a CUE sheet and its BIN file with a data track and audio
tracks of steady tones (the same tone on both channels), written by the test itself."""
import array
import math
import os
import sys

RATE = 44100
SECTOR_FRAMES = 588


def write(directory, tones, seconds, data_sectors=150, amplitude=8000):
    """Writes disc.cue and disc.bin into `directory`: a data track of `data_sectors` sectors,
    then one audio track per tone (Hz) of `seconds` seconds each. Returns the cue path."""
    bin_path = os.path.join(directory, "disc.bin")
    cue = ['FILE "disc.bin" BINARY', "  TRACK 01 MODE1/2352", "    INDEX 01 00:00:00"]
    at = data_sectors
    sectors = int(round(seconds * 75))
    with open(bin_path, "wb") as f:
        f.write(b"\0" * 2352 * data_sectors)
        for number, hz in enumerate(tones, start=2):
            cue.append("  TRACK %02d AUDIO" % number)
            cue.append("    INDEX 01 %02d:%02d:%02d" % (at // 4500, (at // 75) % 60, at % 75))
            frames = sectors * SECTOR_FRAMES
            step = 2 * math.pi * hz / RATE
            samples = array.array("h", (int(amplitude * math.sin(step * (i >> 1))) for i in range(2 * frames)))
            if sys.byteorder != "little":
                samples.byteswap()
            f.write(samples.tobytes())
            at += sectors
    cue_path = os.path.join(directory, "disc.cue")
    with open(cue_path, "w") as f:
        f.write("\n".join(cue) + "\n")
    return cue_path


def sox_tone(path, hz, seconds, big_endian=False):
    """Raw CD audio of a steady tone made by sox: 16-bit stereo at 44100 Hz, low byte first
    (or high byte first), `seconds` rounded to whole sectors."""
    sectors = int(round(seconds * 75))
    # The rate and channels go before -n as well: the tone is made at 44100 Hz, not made at
    # sox's default rate and converted (which would change its length).
    args = ["sox", "-q", "-r", str(RATE), "-c", "2", "-n", "-r", str(RATE), "-c", "2", "-b", "16", "-e", "signed",
            "-B" if big_endian else "-L", "-t", "raw", path, "synth", "%ds" % (sectors * SECTOR_FRAMES),
            "sine", str(hz), "gain", "-9"]
    import subprocess
    subprocess.run(args, check=True)
    with open(path, "rb") as f:
        return f.read()


def msf(sector):
    """A sector count as mm:ss:ff."""
    return "%02d:%02d:%02d" % (sector // 4500, (sector // 75) % 60, sector % 75)


def write_toc_readcd(directory, tones, seconds, data_sectors=150):
    """An image as cdrdao read-cd writes it: one data.bin holding a MODE1 data track (2048
    bytes a sector) and then the audio tracks high byte first, with a TOC file whose FILE
    entries point into it by byte offset. Returns the TOC path."""
    toc = ["CD_ROM", "", "// Track 1", "TRACK MODE1", "NO COPY",
           'DATAFILE "data.bin" %s // length in bytes: %d' % (msf(data_sectors), data_sectors * 2048)]
    with open(os.path.join(directory, "data.bin"), "wb") as f:
        f.write(b"\x5a" * 2048 * data_sectors)
        offset = 2048 * data_sectors
        for number, hz in enumerate(tones, start=2):
            raw = sox_tone(os.path.join(directory, "t.raw"), hz, seconds, big_endian=True)
            f.write(raw)
            toc += ["", "// Track %d" % number, "TRACK AUDIO", "NO COPY", "NO PRE_EMPHASIS",
                    "TWO_CHANNEL_AUDIO", 'FILE "data.bin" #%d 0 %s' % (offset, msf(len(raw) // 2352))]
            offset += len(raw)
    os.remove(os.path.join(directory, "t.raw"))
    path = os.path.join(directory, "disc.toc")
    with open(path, "w") as f:
        f.write("\n".join(toc) + "\n")
    return path


def write_cue_mode1_2048(directory, tones, seconds, data_sectors=150):
    """A mixed-mode BIN behind a CUE sheet: a MODE1/2048 data track (cooked sectors of 2048
    bytes), then the audio tracks. Returns the cue path."""
    cue = ['FILE "mixed.bin" BINARY', "  TRACK 01 MODE1/2048", "    INDEX 01 00:00:00"]
    at = data_sectors
    with open(os.path.join(directory, "mixed.bin"), "wb") as f:
        f.write(b"\x5a" * 2048 * data_sectors)
        for number, hz in enumerate(tones, start=2):
            raw = sox_tone(os.path.join(directory, "t.raw"), hz, seconds)
            f.write(raw)
            cue += ["  TRACK %02d AUDIO" % number, "    INDEX 01 " + msf(at)]
            at += len(raw) // 2352
    os.remove(os.path.join(directory, "t.raw"))
    path = os.path.join(directory, "mixed.cue")
    with open(path, "w") as f:
        f.write("\n".join(cue) + "\n")
    return path


def write_cue_per_track(directory, tones, seconds, pregap_seconds, gap_in_previous):
    """One BIN per track, as rippers write audio CDs: a pregap of silence before every track
    but the first, kept at the end of the previous track's file (INDEX 00 before the next
    FILE line) or at the start of the track's own file. Returns the cue path."""
    gap = int(round(pregap_seconds * 75))
    silence = b"\0" * 2352 * gap
    cue = []
    for number, hz in enumerate(tones, start=1):
        name = "%s %02d.bin" % ("Track", number)
        raw = sox_tone(os.path.join(directory, name), hz, seconds)
        sectors = len(raw) // 2352
        last = number == len(tones)
        with open(os.path.join(directory, name), "wb") as f:
            if not gap_in_previous and number > 1:
                f.write(silence)
            f.write(raw)
            if gap_in_previous and not last:
                f.write(silence)
        if gap_in_previous:
            if number == 1:
                cue += ['FILE "%s" BINARY' % name, "  TRACK 01 AUDIO", "    INDEX 01 00:00:00"]
            else:
                cue += ['FILE "%s" BINARY' % name, "    INDEX 01 00:00:00"]
            if not last:
                cue += ["  TRACK %02d AUDIO" % (number + 1), "    INDEX 00 " + msf(sectors)]
        else:
            cue += ['FILE "%s" BINARY' % name, "  TRACK %02d AUDIO" % number]
            if number > 1:
                cue += ["    INDEX 00 00:00:00", "    INDEX 01 " + msf(gap)]
            else:
                cue += ["    INDEX 01 00:00:00"]
    path = os.path.join(directory, "album.cue")
    with open(path, "w") as f:
        f.write("\r\n".join(cue) + "\r\n")
    return path
