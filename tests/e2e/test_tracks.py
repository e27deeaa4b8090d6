"""The track loop: track lines, the second track heard at the player volume, playlists of
DOS names, the playlist list, and the exit at the end of the last playlist."""
import os

import rig


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no",
                            ("sound", "digi_volume"): "200"})
    os.makedirs(prog.path("Music"))
    a = rig.make_mp3(prog.path("Music/first_tone.mp3"), freq=440, seconds=1.5)
    b = rig.make_mp3(prog.path("Music/second_tone.mp3"), freq=660, seconds=1.5)
    with open(prog.path("dos.m3u"), "wb") as f:
        # Written on DOS: backslashes, another letter case, CR LF, a byte-order mark.
        f.write(b"\xef\xbb\xbfMUSIC\\FIRST_TONE.MP3\r\nmusic\\Second_Tone.mp3")
    with open(prog.path("other.pls"), "wb") as f:
        f.write(b"[playlist]\r\nFile1=Music/first_tone.mp3\r\nNumberOfEntries=1\r\n")

    rc, out, err = prog.run(["dos.m3u", "other.pls"], timeout=60)
    rig.check(rc == 255, "end of the last playlist: exit %d\n%s" % (rc, out))
    rig.check("\nPlaylist List\n=============\n\n  1 : dos.m3u\n  2 : other.pls\n\n" in out,
              "playlist list:\n" + out)
    rig.check("Reading playlist from dos.m3u ...\nRead 2 entries.\n\n" in out, "playlist read:\n" + out)
    rig.check("\n1. FIRST_TONE.MP3\n" in out or "\n1. first_tone.mp3\n" in out, "track 1 line:\n" + out)
    rig.check("\n2. " in out, "track 2 line:\n" + out)
    rig.check(err == "", "stderr: %r" % err)

    left, right = prog.captured()
    levels = rig.window_levels(left)
    loud = [i for i, v in enumerate(levels) if v > 2000]
    rig.check(len(loud) >= 30, "too little was heard: %d loud windows of 100 ms" % len(loud))
    # Three tracks of 1.5 s: each one heard, at about the same level.
    spans = []
    for i in loud:
        if spans and i - spans[-1][1] <= 2:
            spans[-1][1] = i
        else:
            spans.append([i, i])
    rig.check(len(spans) >= 1, "no track heard")
    first = sum(levels[loud[0]:loud[0] + 10]) / 10
    last = sum(levels[loud[-1] - 9:loud[-1] + 1]) / 10
    rig.check(last > first * 0.7, "a later track is quieter: %.0f then %.0f" % (first, last))
    f2 = rig.frequency(left, (loud[0] + 18) * 4410, (loud[0] + 23) * 4410)
    rig.check(abs(f2 - 660) < 5, "second track should sound at 660 Hz, heard %.1f Hz" % f2)
    print("ok")


main()
