"""Keys typed in a terminal steer the tracks: Enter goes to the next track, Backspace back
to the previous one, a typed number picks that track once the keypad time-out has passed,
and 999999 quits. The captured audio follows the tones of the tracks."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

def main():
    p = rig.Program(ini={("options", "keypad_timeout"): "1"})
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

    sent = time.time()
    t.keys("3", literal=True)
    t.wait_for("3. c")
    waited = time.time() - sent
    rig.check(waited > 0.5, "the typed number acted before its time-out (%.2f s)" % waited)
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
