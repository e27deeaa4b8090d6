"""The options menu ("-m") in a terminal: its text, the digits 1 to 4 switching their
lines in place, 5 and 6 held with + (or =) and - changing the tracks to play and the
playback quality within their bounds, ENTER starting play with the changed settings, and
ESC ending the program with exit code 0 before anything plays. Where a line cannot be
printed again in place (a terminal narrower than the lines, TERM=dumb), a changed line is
printed below the others, with no escape sequence written for a dumb terminal."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

HEADER = [
    "VORN Options Menu",
    "=================",
    "",
    "This allows you to set some of the non-specialised options by",
    "pressing the appropriate number to toggle the option ON or OFF.",
    "Where a value is required, hold down the appropriate number, and",
    "use the + and - keys (not keypad) to alter the value.",
    "",
    "Press ENTER when you are ready to begin, or press ESC to quit.",
    "",
]


def menu_lines(t):
    """The screen's lines from the menu's title on, trailing blanks dropped."""
    lines = [l.rstrip() for l in t.screen().splitlines()]
    return lines[lines.index("VORN Options Menu"):]


def line(t, n):
    """Menu line n (1..6) as it stands on the screen."""
    return menu_lines(t)[len(HEADER) + n - 1]


def expect_line(t, n, want, timeout=5):
    """Waits until menu line n reads `want`."""
    end = time.time() + timeout
    while time.time() < end:
        if line(t, n) == want:
            return
        time.sleep(0.05)
    rig.fail("line %d reads %r, not %r:\n%s" % (n, line(t, n), want, t.screen()))


def type_keys(t, text):
    """Types the keys together (a held digit with + or -), then lets the terminal key layer
    release them before the next keys."""
    t.keys(text, literal=True)
    time.sleep(0.5)


def without_moves(p):
    """A terminal 30 columns wide (the lines 5 and 6 wrap onto a second row) and a dumb one:
    the six lines stay as first printed, each change is printed below them, and nothing but
    text reaches the dumb terminal."""
    first = ["1. Random play        : OFF", "2. Graphical output   : OFF", "3. Sync to beats      : OFF",
             "4. Black & White mode : OFF", "5. Tracks to play     : 3", "6. Playback quality   : 4"]
    for kind, options in (("30 columns", {"width": 30}), ("TERM=dumb", {"before": "export TERM=dumb"})):
        t = rig.Tmux(p, ["a.mp3", "b.mp3", "c.mp3", "-m"], height=50, **options)
        t.wait_for("6. Playback quality")
        raw = p.path("menu-%d.out" % len(kind))
        subprocess.run(["tmux", "-S", t.sock, "pipe-pane", "-o", "cat > '%s'" % raw], check=True)
        for keys in ("1", "5-", "6-"):
            type_keys(t, keys)
        t.wait_for("6. Playback quality   : 3")
        lines = [l.rstrip() for l in t.screen().splitlines() if re.match(r"[1-6]\. ", l)]
        rig.check(lines[:6] == first, "%s: the first six lines changed:\n%s" % (kind, t.screen()))
        rig.check(lines[6:] == ["1. Random play        : ON", "5. Tracks to play     : 2", "6. Playback quality   : 3"],
                  "%s: the changed lines are not below the others:\n%s" % (kind, t.screen()))
        if kind == "TERM=dumb":
            with open(raw, "rb") as f:
                out = f.read()
            rig.check(b"1. Random play        : ON" in out and b"\x1b" not in out,
                      "escape sequences written to a dumb terminal: %r" % out)
        t.keys("Escape")
        code = t.exit_code()
        rig.check(code == 0, "%s: ESC should end the program with 0, exit code %d" % (kind, code))
        t.close()


def main():
    p = rig.Program()
    for name in ("a", "b", "c"):
        rig.make_mp3(p.path(name + ".mp3"), rig.TONES[name], 3)
    without_moves(p)

    # ESC: exit code 0, nothing played
    t = rig.Tmux(p, ["a.mp3", "-m"], height=40)
    t.wait_for("6. Playback quality")
    t.keys("Escape")
    code = t.exit_code()
    rig.check(code == 0, "ESC should end the program with 0, exit code %d:\n%s" % (code, t.screen()))
    rig.check("1. a" not in t.screen().splitlines(), "a track started after ESC:\n" + t.screen())
    t.close()
    if os.path.exists(p.capture_path):
        left, _ = p.captured()
        rig.check(not any(abs(v) > 1000 for v in left), "something was heard after ESC")
        os.remove(p.capture_path)

    t = rig.Tmux(p, ["a.mp3", "b.mp3", "c.mp3", "-m"], height=40)
    t.wait_for("6. Playback quality")
    time.sleep(0.3)
    rig.check(menu_lines(t)[:len(HEADER)] == HEADER, "menu header:\n%s" % t.screen())
    want = ["1. Random play        : OFF", "2. Graphical output   : OFF", "3. Sync to beats      : OFF",
            "4. Black & White mode : OFF", "5. Tracks to play     : 3", "6. Playback quality   : 4"]
    rig.check(menu_lines(t)[len(HEADER):len(HEADER) + 6] == want, "menu lines:\n%s" % t.screen())

    for key, n, text in (("1", 1, "1. Random play        : ON"), ("1", 1, "1. Random play        : OFF"),
                         ("2", 2, "2. Graphical output   : ON"), ("2", 2, "2. Graphical output   : OFF"),
                         ("3", 3, "3. Sync to beats      : ON"), ("4", 4, "4. Black & White mode : ON")):
        type_keys(t, key)
        expect_line(t, n, text)

    for keys, value in (("5+", 3), ("5-", 2), ("5-", 1), ("5-", 1), ("5=", 2), ("5-", 1)):
        type_keys(t, keys)
        expect_line(t, 5, "5. Tracks to play     : %d" % value)
    for keys, text in (("6-", "6. Playback quality   : 3"), ("6-", "6. Playback quality   : 2"),
                       ("6-", "6. Playback quality   : 1"), ("6-", "6. Playback quality   : 0   HQ"),
                       ("6-", "6. Playback quality   : 0   HQ"), ("6+", "6. Playback quality   : 1"),
                       ("6-", "6. Playback quality   : 0   HQ")):
        type_keys(t, keys)
        expect_line(t, 6, text)
    # every line was printed again in its own place
    screen = t.screen()
    for n in range(1, 7):
        rig.check(screen.count("%d. " % n) == 1, "line %d shows more than once:\n%s" % (n, screen))

    # ENTER: play with one track to play, so that only "a" is heard and the list then ends
    t.keys("Enter")
    t.wait_for("1. a")
    code = t.exit_code(timeout=30)
    rig.check(code == 255, "after its one track the player should end with 255, got %d:\n%s" % (code, t.screen()))
    rig.check("2. b" not in t.screen(), "a second track played:\n" + t.screen())
    left, _ = p.captured()
    seq = rig.tone_sequence(left)
    rig.check(seq == ["a"], "tones heard: %s (want only a)" % seq)
    print("ok")


if __name__ == "__main__":
    main()
