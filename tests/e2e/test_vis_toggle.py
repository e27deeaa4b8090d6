"""The graphics toggle: in the window it closes the visualisation and the text screen shows
the track again; typed in the terminal it opens a new window whose picture moves again. Typed
again, the track is shown on a row of its own, not over the status line that stood on the text
screen before the window opened."""
import time

import rig

KEYS = {("keyboard", "G"): "GRAPHICS_TOGGLE", ("keyboard", "ESC"): "QUIT",
        ("options", "beautify_filenames"): "no"}


def moving(win):
    """True when two pictures of the window a quarter second apart differ."""
    a = rig.xwd_picture(win)[2]
    time.sleep(0.25)
    return a != rig.xwd_picture(win)[2]


def main():
    prog = rig.Program(ini=KEYS)
    rig.make_mp3(prog.path("toggle_tone.mp3"), freq=440, seconds=30)
    term = rig.Tmux(prog, ["-g", "toggle_tone.mp3"])
    win = rig.x_window("vorn")
    time.sleep(0.8)
    rig.check(moving(win), "the first window's picture does not move")
    rig.check("toggle_tone.mp3" not in term.screen(), "a track line while graphics are on")

    rig.x_key(win, "g")
    end = time.time() + 10
    while time.time() < end and rig.x_window_exists(win):
        time.sleep(0.1)
    rig.check(not rig.x_window_exists(win), "the window stayed open after the graphics toggle")
    term.wait_for("toggle_tone.mp3", timeout=10)

    term.keys("g", literal=True)
    win2 = rig.x_window("vorn", timeout=20)
    time.sleep(0.8)
    w, h, _ = rig.xwd_picture(win2)
    rig.check((w, h) == (320, 200), "the reopened window is %dx%d" % (w, h))
    rig.check(moving(win2), "the reopened window's picture does not move")

    # The status line of before the second window is still open on its row: the track shown
    # again must not be written over it.
    term.keys("g", literal=True)
    end = time.time() + 10
    while time.time() < end and rig.x_window_exists(win2):
        time.sleep(0.1)
    rig.check(not rig.x_window_exists(win2), "the second window stayed open after the toggle")
    end = time.time() + 10
    while time.time() < end:
        rows = [row.rstrip() for row in term.screen().splitlines()]
        if rows.count("toggle_tone.mp3") >= 2:
            break
        time.sleep(0.1)
    rig.check(rows.count("toggle_tone.mp3") >= 2,
              "the track is not shown on a row of its own:\n%s" % term.screen())

    term.keys("Escape")
    rc = term.exit_code(timeout=20)
    rig.check(rc == 0, "exit code %d after quit" % rc)
    print("ok")


main()
