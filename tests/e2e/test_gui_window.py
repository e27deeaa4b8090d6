"""The GUI ("-gui"): a 640x480 window drawn by the player's own toolkit, with the main
window's title bar in the title-bar colour and no Visualisation window without graphics; the Playlist window is dragged by its title
bar with the mouse, and the "x" button quits with exit code 0. A window size that cannot be
had, or one larger than the X screen, ends the program with one clear line and exit code 255."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def main():
    # sizes that cannot be had: none at all, and one larger than the X screen (the test's
    # Xvfb is 1024x768), whose bitmaps alone would take gigabytes
    for width, height, what in (("0", "480", "a window 0 pixels wide"),
                                ("16384", "16384", "a window larger than the X screen"),
                                ("640", "769", "a window one row taller than the X screen")):
        bad = rig.Program(ini={("gui", "width"): width, ("gui", "height"): height})
        song = rig.make_mp3(bad.path("tone.mp3"), 440, 2)
        code, out, _ = bad.run(["-gui", song], timeout=60)
        rig.check(code == 255 and "Unable to set the GUI's %sx%s graphics mode" % (width, height) in out,
                  "%s: exit code %d\n%s" % (what, code, out))

    p = rig.Program()
    song = rig.make_mp3(p.path("tone.mp3"), 440, 30)
    proc = p.start(["-gui", song])
    try:
        win = rig.x_window("vorn", proc=proc)
        # the main title bar, right of its text; then the Playlist window's list area
        w, h, px = rig.x_wait_picture(win, lambda px: px[8][300] == rig.GUI_TITLEBAR, "the main title bar")
        rig.check((w, h) == (640, 480), "window is %dx%d, not 640x480" % (w, h))
        rig.check(px[200][450] == rig.GUI_HIGHLIGHT, "no list area at (450, 200): %s" % (px[200][450],))
        # without graphics the Visualisation window (at 0, 140) is hidden
        rig.check(px[146][100] == rig.GUI_BACKGROUND and px[250][100] == rig.GUI_BACKGROUND,
                  "the Visualisation window shows without graphics: %s" % (px[146][100],))

        # drag the Playlist window (title bar at rows 144..155) 200 left and 100 down
        rig.x_press(win, 450, 148)
        rig.x_mouse("mousemove", "--window", win, "350", "200")
        time.sleep(0.15)
        rig.x_mouse("mousemove", "--window", win, "250", "248")
        time.sleep(0.15)
        rig.x_release()
        rig.x_wait_picture(win, lambda px: px[300][250] == rig.GUI_HIGHLIGHT and px[200][600] == rig.GUI_BACKGROUND,
                     "the Playlist window at its new place")
        _, _, px = rig.xwd_picture(win)
        rig.check(px[248][220] == rig.GUI_TITLEBAR, "the dragged title bar is not at (220, 248): %s" % (px[248][220],))

        # "x": the eighth button of the Controls window, client area at (24, 436)
        rig.x_press(win, 24 + 226 + 16, 436 + 2 + 8)
        rig.x_release()
        try:
            out, err = proc.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            rig.fail('"x" did not end the program')
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    rig.check(proc.returncode == 0, 'exit code %d after "x"\n%s' % (proc.returncode, out.decode("latin-1")))
    # the joystick set-up's rewrite of vorn.ini keeps the GUI's sections and their comments
    ini = "\n".join(rig.read_ini(p.ini_path))
    rig.check("[gui_c_default]" in ini and "# titlebar = 252 0 0" in ini, "vorn.ini lost the GUI's sections")
    print("ok")


if __name__ == "__main__":
    main()
