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
