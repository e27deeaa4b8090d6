"""Keys typed in the player's window (the visualisation, "-g") work through Allegro's own
keyboard: Enter goes to the next track, the left Ctrl key held with a digit picks a
playlist of the meta-playlist, and Escape quits. The captured audio follows."""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def main():
    if not shutil.which("xdotool"):
        rig.fail("xdotool is not installed")
    p = rig.Program(ini={("options", "keypad_timeout"): "1"})
    for name, f in rig.TONES.items():
        rig.make_mp3(p.path(name + ".mp3"), f, 10)
    with open(p.path("one.m3u"), "w") as f:
        f.write("a.mp3\nb.mp3\n")
    with open(p.path("two.m3u"), "w") as f:
        f.write("c.mp3\n")
    proc = p.start(["one.m3u", "two.m3u", "-g"])
    try:
        win = rig.x_window(proc=proc)
        time.sleep(1.5)
        rig.x_key(win, "Return", hold=0.15)               # a -> b
        time.sleep(1.5)
        rig.x_key(win, "Control_L", "2", hold=0.15)       # playlist 2 -> c, after the time-out
        time.sleep(3)
        rig.x_key(win, "Escape", hold=0.15)
        out, err = proc.communicate(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    rig.check(proc.returncode == 0, "Escape should quit with 0, exit code %d\n%s" % (
        proc.returncode, out.decode("latin-1")[-800:]))
    left, _ = p.captured()
    seq = rig.tone_sequence(left)
    rig.check(seq[:3] == ["a", "b", "c"], "tones heard in the wrong order: %s" % seq)
    print("ok")


if __name__ == "__main__":
    main()
