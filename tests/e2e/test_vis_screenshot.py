"""Screenshots from the window: the screenshot key saves shot000.bmp in the current
directory, an 8-bit BMP holding the screen's exact palette indexes (the status page's seven
colours) with the palette that gives the colours the window shows."""
import os
import time

import rig

KEYS = {("keyboard", "TAB"): "SCREENSHOT", ("keyboard", "ESC"): "QUIT"}


def main():
    prog = rig.Program(ini={**KEYS, ("options", "graphical_text_mode"): "yes"})
    song = rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=20)
    p = prog.start(["-g", "-noscope", song])
    win = rig.x_window("vorn", proc=p)
    time.sleep(1.0)

    # The page changes only when the time text does: take the shot and the window's
    # picture back to back, and try again when a second ticked over in between.
    for attempt in range(4):
        shots = sorted(n for n in os.listdir(prog.dir) if n.lower().startswith("shot"))
        for n in shots:
            os.remove(prog.path(n))
        rig.x_key(win, "Tab")
        end = time.time() + 5
        while time.time() < end and not os.path.exists(prog.path("shot000.bmp")):
            time.sleep(0.05)
        _, _, window = rig.xwd_picture(win)
        rig.check(os.path.exists(prog.path("shot000.bmp")),
                  "no shot000.bmp after the screenshot key; files: %s" % os.listdir(prog.dir))
        time.sleep(0.2)  # the file is complete once the action has returned
        w, h, pal, rows = rig.read_bmp8(prog.path("shot000.bmp"))
        rig.check((w, h) == (320, 200), "shot000.bmp is %dx%d" % (w, h))
        differ = sum(1 for y in range(200) for x in range(320)
                     if max(abs(a - b) for a, b in zip(pal[rows[y][x]], window[y][x])) > 4)
        if differ == 0:
            break
    rig.check(differ == 0, "%d pixels of the shot differ from the window" % differ)

    # The status page's exact indexes: "VORN" in red (entry 4) at row 140, the labels in
    # yellow (entry 1), the banner lines in orange (entry 5), nothing above entry 7.
    used = set(i for row in rows for i in row)
    rig.check(used <= set(range(8)), "indexes outside the status page's colours: %s" % sorted(used))
    rig.check(set(rows[y][x] for y in range(140, 148) for x in range(144, 176)) == {0, 4},
              "\"VORN\" is not drawn in entry 4")
    rig.check(set(rows[y][x] for y in range(30, 38) for x in range(0, 56)) == {0, 1},
              "\"Volume:\" is not drawn in entry 1")
    rig.check(set(rows[y][x] for y in range(50, 58) for x in range(0, 320)) == {0, 5},
              "the STATUS line is not drawn in entry 5")
    rig.check(pal[4][0] > 250 and pal[4][1] < 5 and pal[4][2] < 5, "entry 4 is not red: %s" % (pal[4],))

    rig.quit_window(win, p)
    print("ok")


main()
