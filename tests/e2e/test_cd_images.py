"""Disc images as the tools write them, played with "-cd" and heard on the capture: a cdrdao
read-cd image (a MODE1 data track and big-endian audio in one file behind a TOC), a mixed-mode
BIN with a MODE1/2048 data track behind a CUE sheet, and one BIN per track with pregaps at
the end of the file before or at the start of the track's own file. Each track's tone must be
heard for exactly its length, in order. An image whose tracks lie past the end of its BIN is
refused in one line with 255, also with "-c", instead of cycling through tracks that end at
once. Hostile images (a CUE sheet of 5,000 repeated FILE/TRACK/INDEX lines, NRG files whose
CUEX chunk claims 0x7fffffff bytes or whose footer points 2^63-1 bytes in) are refused the same
way, never crashing."""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdimage  # noqa: E402
import rig  # noqa: E402

TONES = [600, 1200, 2400]
SECONDS = 1.5
WINDOW = 441  # 10 ms


def heard_tones(samples):
    """How long each tone was heard, in order: [Hz, seconds] for each run of loud 10 ms windows
    whose pitch lies within 4% of one of TONES (a window that holds two tones or a tone's edge
    is counted to neither)."""
    runs = []
    for i in range(0, len(samples) - WINDOW + 1, WINDOW):
        if rig.rms(samples, i, i + WINDOW) < 1000:
            continue
        f = rig.frequency(samples, i, i + WINDOW)
        tone = min(TONES, key=lambda t: abs(t - f))
        if abs(f - tone) > 0.04 * tone:
            continue
        if runs and runs[-1][0] == tone:
            runs[-1][1] += WINDOW / rig.RATE
        else:
            runs.append([tone, WINDOW / rig.RATE])
    return [(t, round(s, 2)) for t, s in runs if s >= 0.1]


def plays_exactly(what, make):
    """Plays the image `make` writes and checks the tones: each track once, in order, for its
    own length (a shifted boundary moves half a second or more from one track to the next)."""
    p = rig.Program()
    image = make(p.dir)
    code, out, err = p.run(["-cd"], timeout=120, env={"VORN_CDROM": image})
    rig.check(code == 0, "%s: -cd should end with 0, got %d\n%s%s" % (what, code, out[-600:], err[-600:]))
    runs = heard_tones(p.captured()[0])
    rig.check([t for t, _ in runs] == TONES, "%s: expected the tones %s in order, heard %s" % (what, TONES, runs))
    for tone, seconds in runs:
        rig.check(abs(seconds - SECONDS) <= 0.05,
                  "%s: the %d Hz track was heard for %.2f s, not %.2f s: %s" % (what, tone, seconds, SECONDS, runs))


def past_the_end_is_refused():
    """A BIN of 100 sectors whose sheet puts its tracks at 2, 8 and 14 seconds: one line that
    says why, exit 255, with and without continuous play."""
    p = rig.Program()
    with open(p.path("short.bin"), "wb") as f:
        f.write(b"\0" * 2352 * 100)
    cue = ['FILE "short.bin" BINARY']
    for n, at in enumerate((150, 600, 1050), start=1):
        cue += ["  TRACK %02d AUDIO" % n, "    INDEX 01 " + cdimage.msf(at)]
    with open(p.path("short.cue"), "w") as f:
        f.write("\n".join(cue) + "\n")
    for args in (["-cd"], ["-cd", "-c"]):
        try:
            code, out, _ = p.run(args, timeout=60, env={"VORN_CDROM": p.path("short.cue")})
        except subprocess.TimeoutExpired:
            rig.fail("%s with tracks past the end of the BIN did not end" % args)
        rig.check(code == 255, "%s with tracks past the end of the BIN: exit %d, not 255\n%s" % (args, code, out[-500:]))
        reason = "The disc image %s places track 1 past the end of its data file short.bin.\n" % p.path("short.cue")
        rig.check(out.count(reason) == 1, "%s: the reason should be said once:\n%s" % (args, out[-800:]))
        rig.check(len(out) < 2000 and "CD TRACK" not in out, "%s: tracks were tried:\n%s" % (args, out[-500:]))


def hostile_images_are_refused():
    """Each hostile image: exit 255 (no crash), and the reason said once."""
    p = rig.Program()
    with open(p.path("disc.bin"), "wb") as f:
        f.write(b"\0" * 2352 * 75)
    with open(p.path("many.cue"), "w") as f:
        f.write('FILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' * 5000)
    body = b"\0" * 4096
    with open(p.path("cuex.nrg"), "wb") as f:
        f.write(body + b"CUEX" + struct.pack(">I", 0x7FFFFFFF) + b"END!\0\0\0\0NER5" + struct.pack(">Q", len(body)))
    with open(p.path("footer.nrg"), "wb") as f:
        f.write(body + b"END!\0\0\0\0NER5" + struct.pack(">Q", 2 ** 63 - 1))
    cases = [("many.cue", "names more than 99 files"),
             ("cuex.nrg", "has a chunk CUEX that runs past the end of the file"),
             ("footer.nrg", "points past its own end for its list of chunks")]
    for name, reason in cases:
        code, out, _ = p.run(["-cd", "-c"], timeout=60, env={"VORN_CDROM": p.path(name)})
        rig.check(code == 255, "%s: exit %d, not 255\n%s" % (name, code, out[-500:]))
        line = "The disc image %s %s.\n" % (p.path(name), reason)
        rig.check(out.count(line) == 1, "%s: the reason should be said once:\n%s" % (name, out[-500:]))


def main():
    plays_exactly("a cdrdao TOC image, big-endian audio",
                  lambda d: cdimage.write_toc_readcd(d, TONES, SECONDS))
    plays_exactly("a MODE1/2048 + AUDIO BIN behind a CUE sheet",
                  lambda d: cdimage.write_cue_mode1_2048(d, TONES, SECONDS))
    plays_exactly("one BIN per track, pregaps at the end of the file before",
                  lambda d: cdimage.write_cue_per_track(d, TONES, SECONDS, 0.5, True))
    plays_exactly("one BIN per track, pregaps in the track's own file",
                  lambda d: cdimage.write_cue_per_track(d, TONES, SECONDS, 0.5, False))
    past_the_end_is_refused()
    hostile_images_are_refused()
    print("ok")


if __name__ == "__main__":
    main()
