"""Pause and volume from the terminal: P pauses (the captured audio goes silent) and
resumes (it comes back); - and + lower and raise the volume, and the captured level
follows each step."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def plateaus(levels, min_len=5):
    """Runs of at least min_len 100 ms windows whose levels stay within 8% (or all below
    200, silence) of the run's first window: (mean level, length) in order."""
    runs, start = [], 0
    for i in range(1, len(levels) + 1):
        ref = levels[start]
        if i < len(levels):
            v = levels[i]
            same = (v < 200 and ref < 200) or (ref >= 200 and abs(v - ref) <= 0.08 * ref)
            if same:
                continue
        if i - start >= min_len:
            seg = levels[start:i]
            runs.append((sum(seg) / len(seg), i - start))
        start = i
    return runs


def main():
    p = rig.Program(ini={("options", "vol_up_down_speed"): "64"})
    rig.make_mp3(p.path("tone.mp3"), 500, 20)
    t = rig.Tmux(p, ["tone.mp3"])
    t.wait_for("1. tone")
    time.sleep(1.5)
    for k in ("p", "p", "-", "-", "+"):
        t.keys(k, literal=True)
        time.sleep(1.5)
    t.keys("Escape")
    code = t.exit_code()
    rig.check(code == 0, "ESC should quit with 0, exit code %d" % code)

    left, _ = p.captured()
    runs = plateaus(rig.window_levels(left))
    levels = [round(m) for m, _ in runs]
    # Drop the fade-in/out edges: keep the runs from the first loud one on.
    while levels and levels[0] < 200:
        levels.pop(0)
    rig.check(len(levels) >= 6, "expected loud, silent, loud and three volume steps; got %s" % levels)
    full, silent, back, down1, down2, up = levels[:6]
    rig.check(silent < 200, "pause did not silence the output: %s" % levels)
    rig.check(abs(back - full) <= 0.1 * full, "the level did not come back after the pause: %s" % levels)
    rig.check(down1 < 0.9 * full and down2 < 0.9 * down1, "- did not lower the level step by step: %s" % levels)
    rig.check(up > 1.1 * down2 and abs(up - down1) <= 0.1 * down1,
              "+ did not raise the level back to the step before: %s" % levels)
    print("ok")


if __name__ == "__main__":
    main()
