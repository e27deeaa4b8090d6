"""Keys typed in a terminal steer the tracks: Enter goes to the next track, Backspace back
to the previous one, a typed number picks that track once the keypad time-out has passed,
and 999999 quits. The captured audio follows the tones of the tracks."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

TONES = {"a": 440.0, "b": 660.0, "c": 880.0}


def tone_sequence(samples, window=11025, steady=3):
    """The tones heard, in order, one entry per change: a tone counts once it held for
    `steady` quarter-second windows in a row (glitches at a start or a switch are passed
    over)."""
    names = []
    for i in range(0, len(samples) - window, window):
        name = None
        if rig.rms(samples, i, i + window) >= 1000:
            f = rig.frequency(samples, i, i + window)
            near = min(TONES, key=lambda n: abs(TONES[n] - f))
            if abs(TONES[near] - f) <= 15:
                name = near
        names.append(name)
    seq = []
    for i in range(len(names) - steady + 1):
        run = names[i:i + steady]
        if run[0] and all(n == run[0] for n in run) and (not seq or seq[-1] != run[0]):
            seq.append(run[0])
    return seq


def main():
    p = rig.Program(ini={("options", "keypad_timeout"): "1"})
    for name, f in TONES.items():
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
    seq = tone_sequence(left)
    rig.check(seq[:4] == ["a", "b", "a", "c"], "tones heard in the wrong order: %s" % seq)
    print("ok")


if __name__ == "__main__":
    main()
