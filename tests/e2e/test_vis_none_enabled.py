"""A settings file that disables every waveform and every modifier: the visualisation still
starts (with the first of each), the picture moves, and the track plays to its end."""
import time

import rig

WAVEFORMS = ["DOTS", "SOLID", "CIRCLE", "LASER", "DUALHORIZONTAL", "MULTICIRCLE", "MULTILASER",
             "CORNERS", "SPINLINES", "CONCENTRIC", "BLOBS"]
MODIFIERS = ["ZOOMIN", "FISHEYE", "ZOOMUP", "SCROLLUPDOWN", "ZOOMDOWN", "SCROLLRIGHTLEFT",
             "DOUBLEFISHEYE", "SINZOOM", "INVSINZOOM", "ZOOMOUT", "SPHERE", "ROTATE_LEFT",
             "ROTATE_RIGHT", "ROTATE_LEFT_ZOOM", "ROTATE_RIGHT_ZOOM", "SPIRAL_LEFT",
             "SPIRAL_RIGHT", "SINCOS", "PEARLGLASS", "TRISTAR", "SPIKES", "WATERFALL",
             "WAVYZOOM", "RIPPLE", "WARP", "SUCKER"]


def main():
    ini = {("gfx_waveforms", k): "no" for k in WAVEFORMS}
    ini.update({("gfx_modifiers", k): "no" for k in MODIFIERS})
    prog = rig.Program(ini=ini)
    song = rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=3)
    p = prog.start(["-g", "-s", song])
    win = rig.x_window("vorn", proc=p)
    time.sleep(0.5)
    a = rig.xwd_picture(win)[2]
    time.sleep(0.25)
    rig.check(a != rig.xwd_picture(win)[2], "the picture does not move")
    try:
        out, _ = p.communicate(timeout=20)
    except Exception:
        p.kill()
        rig.fail("the program hung with nothing enabled")
    rig.check(p.returncode == 255, "exit code %d at the end\n%s" % (p.returncode, out.decode("latin-1")))
    print("ok")


main()
