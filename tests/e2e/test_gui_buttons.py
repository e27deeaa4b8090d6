"""The GUI's buttons steer the player: ">|" goes to the next track, "||" silences the
captured audio and is drawn pressed, a second click resumes the same track, and "x"
quits. The captured audio follows the tones of the tracks."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

# Centres of the Controls window's buttons: its client area starts at (24, 436); button i
# is 32 x 16 at (2 + 32 i, 2).
def button(i):
    return 24 + 2 + 32 * i + 16, 436 + 2 + 8


def click(win, i):
    rig.x_press(win, *button(i))
    rig.x_release()


def main():
    p = rig.Program()
    for name in ("a", "b"):
        rig.make_mp3(p.path(name + ".mp3"), rig.TONES[name], 12)
    proc = p.start(["-gui", "a.mp3", "b.mp3"])
    try:
        win = rig.x_window("vorn", proc=proc)
        rig.x_wait_picture(win, lambda px: px[8][300] == rig.GUI_TITLEBAR, "the main title bar")
        time.sleep(1.5)
        click(win, 4)      # ">|"
        time.sleep(2.0)
        click(win, 2)      # "||": pause
        # the pause button's left inner edge turns dark while it is down
        lit_x, lit_y = 24 + 66 + 1, 436 + 2 + 5
        rig.x_wait_picture(win, lambda px: px[lit_y][lit_x] == (0, 0, 0), 'the "||" button drawn pressed', 5)
        time.sleep(1.5)
        click(win, 2)      # "||": resume
        rig.x_wait_picture(win, lambda px: px[lit_y][lit_x] == (255, 255, 255), 'the "||" button drawn up', 5)
        time.sleep(1.5)
        click(win, 7)      # "x"
        out, err = proc.communicate(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    rig.check(proc.returncode == 0, 'exit code %d after "x"\n%s' % (proc.returncode, out.decode("latin-1")))

    left, _ = p.captured()
    seq = rig.tone_sequence(left)
    rig.check(seq == ["a", "b"], "tones heard: %s (want a, then b)" % seq)
    levels = rig.window_levels(left)
    loud = [v > 2000 for v in levels]
    first = loud.index(True)
    # after the first sound: loud, then a silence of at least a second, then loud again
    runs = []
    for v in loud[first:]:
        if runs and runs[-1][0] == v:
            runs[-1][1] += 1
        else:
            runs.append([v, 1])
    long_silences = [i for i, (v, n) in enumerate(runs) if not v and n >= 10]
    rig.check(long_silences, "the pause did not silence the output: %s" % runs)
    gap = long_silences[0]
    rig.check(gap + 1 < len(runs) and runs[gap + 1][0] and runs[gap + 1][1] >= 10,
              "the sound did not come back after the pause: %s" % runs)
    start = (first + sum(n for _, n in runs[:gap + 1])) * 4410
    f = rig.frequency(left, start + 4410, start + 4410 * 6)
    rig.check(abs(f - rig.TONES["b"]) < 5, "after the pause the tone is %.1f Hz, not b's %.0f Hz" % (f, rig.TONES["b"]))
    print("ok")


if __name__ == "__main__":
    main()
