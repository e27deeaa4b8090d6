"""Pause with the visualisation: the picture fades out to black and stays still while
paused, and fades back in to the visualisation's colours, moving again, on resume."""
import time

import rig

KEYS = {("keyboard", "P"): "PAUSE", ("keyboard", "ESC"): "QUIT"}


def brightest(rows):
    """The largest colour component anywhere in the picture."""
    return max(max(px) for row in rows for px in row)


def main():
    prog = rig.Program(ini=KEYS)
    song = rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=30)
    p = prog.start(["-g", song])
    win = rig.x_window("vorn", proc=p)
    time.sleep(1.5)
    before = rig.xwd_picture(win)[2]
    rig.check(brightest(before) > 40, "the picture is dark before the pause")

    rig.x_key(win, "p")
    end = time.time() + 5
    dark = None
    while time.time() < end:
        dark = rig.xwd_picture(win)[2]
        if brightest(dark) == 0:
            break
        time.sleep(0.1)
    rig.check(brightest(dark) == 0, "the picture did not fade to black (brightest %d)" % brightest(dark))
    time.sleep(0.5)
    rig.check(rig.xwd_picture(win)[2] == dark, "the picture changed while paused")

    rig.x_key(win, "p")
    end = time.time() + 5
    back = dark
    while time.time() < end:
        back = rig.xwd_picture(win)[2]
        if brightest(back) > 40:
            break
        time.sleep(0.1)
    rig.check(brightest(back) > 40, "the picture did not fade back in (brightest %d)" % brightest(back))
    time.sleep(0.5)
    a = rig.xwd_picture(win)[2]
    time.sleep(0.25)
    rig.check(a != rig.xwd_picture(win)[2], "the picture does not move after the pause")

    rig.quit_window(win, p)
    print("ok")


main()
