"""The text status line: a silent track shows the time and an empty scope bar (the peak mark
in the first cell), a loud track lights the cells with the code-page 437 character 254,
written as U+25A0 on a UTF-8 terminal and as the byte elsewhere; "-remaining" counts down."""
import rig

EMPTY_BAR = "[|" + "-" * 63 + "]"


def status_lines(out):
    """The status lines written (each ends with a carriage return)."""
    return [s.split("\n")[-1] for s in out.split("\r")[:-1]]


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    quiet = rig.make_mp3(prog.path("quiet.mp3"), seconds=2.2, silence=True)
    loud = rig.make_mp3(prog.path("loud.mp3"), seconds=1.2, gain_db=-1)

    rc, out, err = prog.run([quiet], timeout=30)
    rig.check(rc == 255, "exit %d\n%s" % (rc, out))
    lines = status_lines(out)
    rig.check(lines, "no status line:\n%r" % out)
    for t in (" 0:00", " 0:01", " 0:02"):
        want = "%s %s %s" % (t, EMPTY_BAR, " " * 6)
        rig.check(want in lines, "status line %r missing; lines:\n%s" % (want, "\n".join(lines)))
    rig.check(all(l.endswith(" " * 6) and len(l) == 5 + 1 + 66 + 1 + 6 for l in lines),
              "a status line of another shape:\n%s" % "\n".join(lines))
    rig.check("\u25a0" not in out, "a silent track lit a scope cell")

    # The out text is read as Latin-1: the UTF-8 bytes of U+25A0 read as three characters.
    square = "\u25a0".encode("utf-8").decode("latin-1")
    rc, out, err = prog.run([loud], timeout=30, env={"LC_ALL": "C.UTF-8"})
    lit = [l for l in status_lines(out) if square * 20 in l]
    rig.check(lit, "a loud track lit no cells (UTF-8):\n%r" % out[-2000:])
    rig.check("\xfe" not in out, "the raw byte 254 reached a UTF-8 terminal")

    rc, out, err = prog.run([loud], timeout=30, env={"LC_ALL": "C"})
    lit = [l for l in status_lines(out) if "\xfe" * 20 in l]
    rig.check(lit, "a loud track lit no cells (C locale):\n%r" % out[-2000:])
    rig.check(square not in out, "UTF-8 written to a terminal that is not UTF-8")

    rc, out, err = prog.run(["-remaining", quiet], timeout=30)
    seconds = [int(l[3:5]) for l in status_lines(out) if l.startswith(" 0:")]
    rig.check(seconds and seconds[0] >= 1 and seconds[-1] == 0 and seconds == sorted(seconds, reverse=True),
              "the remaining time did not count down to 0: %r" % seconds)
    rig.check(err == "", "stderr: %r" % err)
    print("ok")


main()
