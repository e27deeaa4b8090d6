"""File names that carry terminal escape sequences (a playlist named "\\e[2J\\e[41mEVIL.m3u",
tracks with an OSC title sequence or a UTF-8 CSI in their names, raw 8-bit C1 bytes in a name and
an ID3 tag): every text that comes from a file or a path reaches standard output in its safe form
(control bytes as '?'), the playlist messages, the ID3 lines and the developer lines included,
under LANG=C and C.UTF-8 alike, so nothing of the names acts on the terminal."""
import os
import re
import subprocess

import rig

ESC = "\x1b"
CSI8 = "\u009b"  # a C1 CSI (C2 9B in UTF-8, the file system's encoding here)


def check_clean(what, out):
    rig.check(ESC not in out and "\x07" not in out and "\xc2\x9b" not in out,
              "%s: a control sequence reached the output:\n%r" % (what, out))


def main():
    prog = rig.Program()
    os.mkdir(prog.path("d"))
    evil_list = ESC + "[2J" + ESC + "[41mEVIL.m3u"
    track = ESC + "]0;OWNED" + "\x07" + "song.mp3"
    broken = CSI8 + "2Jbroken.mp3"
    rig.make_mp3(prog.path("d/" + track), seconds=0.3)
    open(prog.path("d/" + broken), "wb").close()
    with open(prog.path("d/" + evil_list), "w", encoding="utf-8") as f:
        f.write(track + "\n" + broken + "\n" + ESC + "[5mgone.mp3\n")
    with open(prog.path("d/other.m3u"), "w") as f:
        f.write("\n")
    lst = "d/" + evil_list

    rc, out, err = prog.run([lst, "d/other.m3u", "-developer"], timeout=30)
    check_clean("playlist run", out)
    rig.check("Reading playlist from d/?[2J?[41mEVIL.m3u ...\n" in out, "reading line:\n" + out)
    rig.check("  1 : d/?[2J?[41mEVIL.m3u\n" in out, "playlist list:\n" + out)
    rig.check("Error: File 'd/?2Jbroken.mp3' could not be played.\n" in out, "unplayable line:\n" + out)
    rig.check("Skipping non-existent file: d/?[5mgone.mp3\n" in out, "developer line:\n" + out)
    rig.check("1. ?]0;Owned?song" in out, "track line:\n" + out)

    rc, out, err = prog.run([prog.path("d/" + ESC + "[31mgone.mp3")], timeout=30)
    check_clean("missing track", out)
    rig.check(rc == 255 and "Error: File '%s' does not exist." % prog.path("d/?[31mgone.mp3") in out,
              "missing track message (%d):\n%s" % (rc, out))

    # Raw 8-bit C1 bytes (0x9B is CSI) in a file name and in its ID3v1 tag; UTF-8 text beside
    # them (U+015B has 0x9B as its second byte) stands.
    raw = prog.path("d").encode() + b"/\x9b2Jraw\xc5\x9b.mp3"
    with open(rig.make_mp3(prog.path("raw.mp3"), seconds=0.3), "rb") as f:
        audio = f.read()
    with open(raw, "wb") as f:
        f.write(audio + b"TAG" + b"\x9b" b"31mred\x85".ljust(30) + b"Caf\xe9\x9b" b"2J".ljust(30) +
                b"\xc5\x9b".ljust(30) + b"2026" + b"".ljust(28) + b"\0\x01\x0c")
    for lang in ("C", "C.UTF-8"):
        p = rig._retry_busy(lambda: subprocess.run([prog.exe.encode(), raw], capture_output=True, timeout=30,
                                                   stdin=subprocess.DEVNULL, cwd=prog.dir,
                                                   env=prog.env({"LANG": lang, "LC_ALL": lang})))
        out = p.stdout
        rig.check(p.returncode == 255, "LANG=%s, raw C1 bytes: exit %d\n%r" % (lang, p.returncode, out))
        # A C1 control in UTF-8, or a byte 0x80..0x9F outside a well-formed UTF-8 sequence.
        c1 = re.compile("[\x80-\x9f\udc80-\udc9f]")
        rig.check(c1.search(out.decode("utf-8", "surrogateescape")) is None,
                  "LANG=%s: a raw C1 byte reached the output:\n%r" % (lang, out))
        rig.check(b". ?2Jraw\xc5\x9b" in out, "LANG=%s: track line:\n%r" % (lang, out))
        rig.check(b"Title  : ?31mred? " in out and b"Artist : Caf\xe9?2J " in out and
                  b"Album  : \xc5\x9b " in out, "LANG=%s: ID3 lines:\n%r" % (lang, out))

    rc, out, err = prog.run(["d/" + ESC + "[31mnone.m3u"], timeout=30)
    check_clean("missing playlist", out)
    rig.check("Cannot open playlist 'd/?[31mnone.m3u'" in out, "missing playlist message:\n" + out)
    print("ok")


main()
