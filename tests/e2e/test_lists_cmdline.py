"""The command line and the playlists seen from outside: the version line, a missing track
(fatal, with its message, also outside developer mode), a missing playlist (fatal, or passed
over with -fnfnoquit), -skip, and a playlist of Windows paths."""
import re

import rig


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    rig.make_mp3(prog.path("Tone_A.mp3"), freq=440, seconds=0.6)
    rig.make_mp3(prog.path("tone_b.mp3"), freq=660, seconds=0.6)

    # A missing track ends the program before anything plays.
    rc, out, err = prog.run(["tone_b.mp3", "gone.mp3"], timeout=30)
    rig.check(rc == 255, "missing track: exit %d\n%s" % (rc, out))
    rig.check("Error: File 'gone.mp3' does not exist.\n\n" in out, "missing track message:\n" + out)
    rig.check("vorn_fnfnoquit = FALSE" not in out, "developer line outside developer mode:\n" + out)

    # "-v" prints the version line with the build date and time and goes on.
    rc, out, err = prog.run(["-v", "-fnfnoquit", "gone.mp3", "gone.m3u"], timeout=30)
    rig.check(re.search(r"\nVORN version 0\.97 WIP 8 \([A-Z][a-z]{2} [ 0-9]\d \d{4} - "
                        r"\d\d:\d\d:\d\d\)\n\n", out) is not None, "version line:\n" + out)
    rig.check("Not found, but ignoring due to -fnfnoquit option.\n" in out,
              "missing playlist with -fnfnoquit:\n" + out)

    # Without -fnfnoquit a playlist that cannot be opened is fatal.
    rc, out, err = prog.run(["gone.m3u"], timeout=30)
    rig.check(rc == 255, "missing playlist: exit %d\n%s" % (rc, out))
    rig.check("\n   vorn_create_playlist(): Cannot open playlist 'gone.m3u'\n\n" in out,
              "missing playlist message:\n" + out)

    # A playlist written on Windows: a path from the root, another letter case, CR LF, a
    # wildcard, no line end after the last line. "-skip 1" starts at its second entry.
    with open(prog.path("win.m3u"), "wb") as f:
        f.write(b"TONE_A.MP3\r\n" + prog.dir.replace("/", "\\").encode() + b"\\TONE_B.MP3\r\n"
                b"*.mp3\r\nmissing.mp3")
    rc, out, err = prog.run(["-skip", "1", "win.m3u"], timeout=40)
    rig.check(rc == 255, "end of the playlists: exit %d\n%s" % (rc, out))
    rig.check(out.count("Reading playlist from win.m3u ...\nRead 2 entries.\n\n"
                        "HELPFUL NOTE: 2 of the files in the playlist file do not exist!") == 1,
              "first reading:\n" + out)
    lines = re.findall(r"\n\d+\. (\S+)\n", out)
    rig.check(lines and lines[0].lower() == "tone_b.mp3", "first track after -skip 1: %r\n%s"
              % (lines, out))
    rig.check("tone_a" not in (lines[0].lower() if lines else ""), "skip ignored:\n" + out)
    print("ok")


main()
