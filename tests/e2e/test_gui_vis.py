"""The GUI with the visualisation ("-gui -g"): the Visualisation window shows the moving
picture inside the 640x480 window, in many colours, while the music plays on."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

# The Visualisation window's client area: the window is at (0, 140), its picture of
# 320 x 200 starts 4 pixels in and below the 12-pixel title bar; its first row is covered
# by the title bar's last.
LEFT, TOP = 4, 157


def client(px):
    return [row[LEFT:LEFT + 320] for row in px[TOP:TOP + 199]]


def main():
    p = rig.Program()
    song = rig.make_mp3(p.path("tone.mp3"), 440, 20)
    proc = p.start(["-gui", "-g", song])
    try:
        win = rig.x_window("vorn", proc=proc)
        _, _, px = rig.x_wait_picture(win, lambda px: px[8][300] == rig.GUI_TITLEBAR and px[146][250] == rig.GUI_TITLEBAR,
                                "the Visualisation window's title bar")
        time.sleep(1.0)
        pictures = []
        for _ in range(4):
            pictures.append(client(rig.xwd_picture(win)[2]))
            time.sleep(0.3)
        rig.check_pictures_move(pictures)
        rig.check(proc.poll() is None, "the program ended while the picture was watched")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    left, _ = p.captured()
    rig.check_heard_whole(left, 20)
    print("ok")


if __name__ == "__main__":
    main()
