"""Keys typed in a terminal steer the tracks: Enter goes to the next track, Backspace back
to the previous one, a typed number picks that track once the keypad time-out has passed,
and 999999 quits. The captured audio follows the tones of the tracks."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

def main():
    p = rig.Program(ini={("options", "keypad_timeout"): "3"})
    for name, f in rig.TONES.items():
        rig.make_mp3(p.path(name + ".mp3"), f, 10)
    t = rig.Tmux(p, ["a.mp3", "b.mp3", "c.mp3"])
    t.wait_for("1. a")
    time.sleep(1.5)
    t.keys("Enter")
    t.wait_for("2. b")
    time.sleep(1.5)
    t.keys("BSpace")
    end = time.time() + 10
    while time.time() < end and t.screen().count("1. a") < 2:
        time.sleep(0.1)
    rig.check(t.screen().count("1. a") >= 2, "Backspace did not go back to track 1:\n" + t.screen())
    time.sleep(1.5)

    # The typed digit waits on the status line for the keypad time-out before it acts.
    t.keys("3", literal=True)
    pending = False
    end = time.time() + 20
    while time.time() < end:
        screen = t.screen()
        if "3. c" in screen:
            break
        lines = [line.rstrip() for line in screen.splitlines() if line.strip()]
        pending = pending or (lines and lines[-1].endswith(" 3"))
        time.sleep(0.05)
    rig.check(pending, "the typed number did not wait for its time-out:\n" + t.screen())
    t.wait_for("3. c")
    time.sleep(1.5)

    t.keys("999999", literal=True)
    code = t.exit_code()
    rig.check(code == 0, "999999 should quit with 0, exit code %d:\n%s" % (code, t.screen()))

    left, _ = p.captured()
    seq = rig.tone_sequence(left)
    rig.check(seq[:4] == ["a", "b", "a", "c"], "tones heard in the wrong order: %s" % seq)
    print("ok")


if __name__ == "__main__":
    main()
