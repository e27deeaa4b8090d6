"""The GUI shows every change and leaves nothing stale behind, though it copies only what
changed: the running clock reaches the window; a window dragged across the screen in steps,
and the pointer moved over the empty background, leave no trail: every pixel outside the
windows, where they now are, is the background."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

# Frames on the screen (x, y, width, height) of the windows that stay put: the Information
# and Controls windows (the Visualisation window is hidden without graphics).
INFO = (20, 32, 608, 100)
CONTROLS = (20, 420, 488, 44)
PLAYLIST_SIZE = (308, 220)
POINTER_SIZE = (11, 19)
# The main window's client area, inside its frame and below its title bar.
FREE_AREA = (6, 20, 628, 454)
# The Controls window's time label: client area at (24, 436), the label at (424, 2), 50 x 11.
TIME_LABEL = (448, 438, 51, 12)


def inside(x, y, box):
    bx, by, bw, bh = box
    return bx <= x < bx + bw and by <= y < by + bh


def stale_pixels(px, boxes):
    """The pixels of the free area outside every box that are not the background."""
    fx, fy, fw, fh = FREE_AREA
    return [(x, y, px[y][x]) for y in range(fy, fy + fh) for x in range(fx, fx + fw)
            if px[y][x] != rig.GUI_BACKGROUND and not any(inside(x, y, b) for b in boxes)]


def region(px, box):
    x, y, w, h = box
    return [row[x:x + w] for row in px[y:y + h]]


def wait_clean(win, boxes, what):
    """Waits until the free area shows only the background outside `boxes`; fails naming the
    first stale pixels otherwise."""
    end = time.time() + 20
    while True:
        _, _, px = rig.xwd_picture(win)
        stale = stale_pixels(px, boxes)
        if not stale:
            return px
        if time.time() > end:
            rig.fail("%s: %d stale pixels, the first %s" % (what, len(stale), stale[:5]))
        time.sleep(0.3)


def main():
    p = rig.Program()
    song = rig.make_mp3(p.path("tone.mp3"), 440, 60)
    proc = p.start(["-gui", song])
    try:
        win = rig.x_window("vorn", proc=proc)
        _, _, first = rig.x_wait_picture(win, lambda px: px[8][300] == rig.GUI_TITLEBAR, "the main title bar")

        # the clock runs: its label changes on the screen
        rig.x_wait_picture(win, lambda px: region(px, TIME_LABEL) != region(first, TIME_LABEL),
                           "the time label changing", 20)

        # drag the Playlist window (frame at 320, 140; title bar rows 144..155) in steps over
        # the hidden Visualisation window's place, to (120, 240)
        rig.x_press(win, 450, 148)
        for x, y in ((420, 170), (380, 200), (330, 230), (290, 240), (250, 248)):
            rig.x_mouse("mousemove", "--window", win, str(x), str(y))
            time.sleep(0.15)
        rig.x_release()
        playlist = (120, 240) + PLAYLIST_SIZE
        pointer = (250, 248) + POINTER_SIZE
        rig.x_wait_picture(win, lambda px: px[300][250] == rig.GUI_HIGHLIGHT, "the Playlist window at its new place")
        wait_clean(win, [INFO, CONTROLS, playlist, pointer], "after the drag")

        # the pointer over the empty background, back and forth, then at rest at (60, 300)
        for x, y in ((30, 150), (100, 180), (30, 220), (100, 200), (40, 330), (80, 390), (60, 300)):
            rig.x_mouse("mousemove", "--window", win, str(x), str(y))
            time.sleep(0.1)
        rig.x_wait_picture(win, lambda px: px[300][60] == (0, 0, 0), "the pointer's tip at (60, 300)")
        pointer = (60, 300) + POINTER_SIZE
        wait_clean(win, [INFO, CONTROLS, playlist, pointer], "after the pointer's moves")

        rig.quit_window(win, proc)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    print("ok")


if __name__ == "__main__":
    main()
