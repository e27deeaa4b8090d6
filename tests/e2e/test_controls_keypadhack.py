"""With "-keypadhack" the keys come one character at a time through the console reads:
Enter (carriage return) goes to the next track, "." (the table's DELETE) back to the previous
one, "*" pauses and resumes through the keypad-hack table's ASTERISK, the digits other than 4
and 6 type a track number through the keypad keys the table gives them (bound in the shipped
key map), and a lone ESC quits."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def wait_latest(t, text, before, timeout=10):
    """Waits until `text` shows on the screen below the last `before`."""
    end = time.time() + timeout
    while time.time() < end:
        s = t.screen()
        if s.rfind(text) > s.rfind(before):
            return
        time.sleep(0.1)
    rig.fail("%r did not follow %r; screen:\n%s" % (text, before, t.screen()))


def main():
    p = rig.Program()
    rig.make_mp3(p.path("a.mp3"), 440, 10)
    rig.make_mp3(p.path("b.mp3"), 660, 10)
    t = rig.Tmux(p, ["a.mp3", "b.mp3", "-keypadhack"])
    t.wait_for("1. a")
    time.sleep(1)
    t.keys("Enter")
    t.wait_for("2. b")
    time.sleep(1)
    t.keys(".", literal=True)
    wait_latest(t, "1. a", "2. b")
    time.sleep(1)
    t.keys("Enter")
    wait_latest(t, "2. b", "1. a")
    time.sleep(1)
    # Digits: each run shows in the status line until the time-out takes it (out of range
    # with two tracks, so it is dropped and play goes on).
    for digits in ("102", "3789"):
        for d in digits:
            t.keys(d, literal=True)
            time.sleep(0.1)
        t.wait_for("] " + digits, timeout=5)
        end = time.time() + 10
        while "] " + digits in t.screen() and time.time() < end:
            time.sleep(0.1)
    t.keys("*", literal=True)
    time.sleep(1.5)
    t.keys("*", literal=True)
    time.sleep(1)
    t.keys("Escape")
    code = t.exit_code()
    rig.check(code == 0, "ESC should quit with 0, exit code %d:\n%s" % (code, t.screen()))
    left, _ = p.captured()
    levels = rig.window_levels(left)
    loud = [i for i, v in enumerate(levels) if v > 1000]
    rig.check(loud, "nothing was heard")
    gaps = [b - a for a, b in zip(loud, loud[1:])]
    rig.check(max(gaps) >= 10, "the pause was not heard as a second of silence: %s" % gaps)
    print("ok")


if __name__ == "__main__":
    main()
