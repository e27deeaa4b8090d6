"""Palettes and the enable sections, seen in screenshots of the running visualisation:
the random gradients start and dip at dark colours; black and white with posterize gives
grey 48 on the odd entries and white 63 on entry 255; and with every waveform and modifier
disabled the player still starts (taking waveform and modifier 0) instead of hanging."""
import os
import time

import rig

WAVEFORMS = ("DOTS SOLID CIRCLE LASER DUALHORIZONTAL MULTICIRCLE MULTILASER CORNERS "
             "SPINLINES CONCENTRIC BLOBS").split()
MODIFIERS = ("ZOOMIN FISHEYE ZOOMUP SCROLLUPDOWN ZOOMDOWN SCROLLRIGHTLEFT DOUBLEFISHEYE "
             "SINZOOM INVSINZOOM ZOOMOUT SPHERE ROTATE_LEFT ROTATE_RIGHT ROTATE_LEFT_ZOOM "
             "ROTATE_RIGHT_ZOOM SPIRAL_LEFT SPIRAL_RIGHT SINCOS PEARLGLASS TRISTAR SPIKES "
             "WATERFALL WAVYZOOM RIPPLE WARP SUCKER").split()
KEYS = {("keyboard", "TAB"): "SCREENSHOT", ("keyboard", "ESC"): "QUIT"}


def shot(ini):
    """Runs the visualisation with the settings `ini`, takes one screenshot after a second
    and quits: (palette as 8-bit (r, g, b), rows of indexes)."""
    prog = rig.Program(ini={**KEYS, **ini})
    song = rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=20)
    p = prog.start(["-g", song])
    win = rig.x_window("vorn", proc=p, timeout=20)
    time.sleep(1.0)
    rig.x_key(win, "Tab")
    end = time.time() + 5
    while time.time() < end and not os.path.exists(prog.path("shot000.bmp")):
        time.sleep(0.05)
    rig.check(os.path.exists(prog.path("shot000.bmp")), "no screenshot was saved")
    time.sleep(0.2)
    _, _, pal, rows = rig.read_bmp8(prog.path("shot000.bmp"))
    out = rig.quit_window(win, p)
    rig.check("filter section" not in out, "the shipped filter is missing:\n" + out)
    return pal, rows


def main():
    # The gradient palette: entry 0 black, entries 1 and 192 dark (6-bit components below
    # 16, so below 65 in 8 bits), entry 255 white.
    pal, rows = shot({})
    rig.check(pal[0] == (0, 0, 0), "entry 0 is %s, not black" % (pal[0],))
    for e in (1, 192):
        rig.check(max(pal[e]) < 65, "entry %d is %s, not a dark colour" % (e, pal[e]))
    rig.check(min(pal[255]) > 250, "entry 255 is %s, not white" % (pal[255],))

    # Black and white, posterized, with nothing enabled: DOTS (colour 251) over ZOOMIN.
    off = {("gfx_waveforms", k): "no" for k in WAVEFORMS}
    off.update({("gfx_modifiers", k): "off" for k in MODIFIERS})
    off.update({("options", "black_and_white"): "yes", ("options", "posterize_graphics"): "yes"})
    pal, rows = shot(off)
    for e in range(0, 252):
        want = 0 if e % 2 == 0 else 194  # 48 of 63
        rig.check(all(abs(c - want) <= 2 for c in pal[e]), "entry %d is %s" % (e, pal[e]))
    rig.check(min(pal[255]) > 250, "entry 255 is %s, not white" % (pal[255],))
    used = set(i for row in rows for i in row)
    rig.check(251 in used, "the DOTS waveform (colour 251) is not in the picture: %s" % sorted(used))
    print("ok")


main()
