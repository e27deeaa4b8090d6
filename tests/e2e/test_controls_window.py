"""Keys typed in the player's window (the visualisation, "-g") work through Allegro's own
keyboard: Enter goes to the next track, the left Ctrl key held with a digit picks a
playlist of the meta-playlist, and Escape quits. The captured audio follows."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402
from test_controls_tracks import tone_sequence, TONES  # noqa: E402


def xdo(p, *args):
    """Runs xdotool on the program's display; its output."""
    r = subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, env=p.env())
    return r.stdout.strip()


def tap(p, win, *keys):
    """Holds the keys down together for a moment (a quick tap falls between two passes)."""
    xdo(p, "windowfocus", "--sync", win)
    for k in keys:
        xdo(p, "keydown", "--window", win, k)
    time.sleep(0.15)
    for k in reversed(keys):
        xdo(p, "keyup", "--window", win, k)


def main():
    if not shutil.which("xdotool"):
        rig.fail("xdotool is not installed")
    p = rig.Program(ini={("options", "keypad_timeout"): "1"})
    for name, f in TONES.items():
        rig.make_mp3(p.path(name + ".mp3"), f, 10)
    with open(p.path("one.m3u"), "w") as f:
        f.write("a.mp3\nb.mp3\n")
    with open(p.path("two.m3u"), "w") as f:
        f.write("c.mp3\n")
    proc = p.start(["one.m3u", "two.m3u", "-g"])
    try:
        win = ""
        end = time.time() + 20
        while time.time() < end and not win and proc.poll() is None:
            win = xdo(p, "search", "--name", "^vorn$").split("\n")[0]
            time.sleep(0.2)
        if not win:
            if proc.poll() is None:
                proc.kill()
            out, err = proc.communicate()
            rig.fail("no player window appeared (exit %s):\n%s\n%s" % (
                proc.returncode, out.decode("latin-1")[-1500:], err.decode("latin-1")[-800:]))
        time.sleep(1.5)
        tap(p, win, "Return")          # a -> b
        time.sleep(1.5)
        tap(p, win, "Control_L", "2")  # playlist 2 -> c, after the time-out
        time.sleep(3)
        tap(p, win, "Escape")
        out, err = proc.communicate(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    rig.check(proc.returncode == 0, "Escape should quit with 0, exit code %d\n%s" % (
        proc.returncode, out.decode("latin-1")[-800:]))
    left, _ = p.captured()
    seq = tone_sequence(left)
    rig.check(seq[:3] == ["a", "b", "c"], "tones heard in the wrong order: %s" % seq)
    print("ok")


if __name__ == "__main__":
    main()
