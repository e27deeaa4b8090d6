"""The overlays on the visualisation: the time in white at the bottom centre from the start,
the scrolling title in white on one band of rows once its leading blanks have passed (about
five seconds), and neither when the settings leave them off."""
import time

import rig

WHITE = (255, 255, 255)
TIME_BOX = (186, 197, 130, 190)  # rows and columns about the time text centred at (160, 188)


def white_pixels(win):
    """(row, column) of every pure white pixel of the window's picture."""
    rows = rig.xwd_picture(win)[2]
    return [(y, x) for y, row in enumerate(rows) for x, px in enumerate(row) if px == WHITE]


def in_time_box(p):
    """True when the pixel lies about the time text."""
    return TIME_BOX[0] <= p[0] <= TIME_BOX[1] and TIME_BOX[2] <= p[1] <= TIME_BOX[3]


def play(args, ini, at):
    """Plays a 10 s tone with the visualisation; the white pixels at each time of `at`."""
    prog = rig.Program(ini=ini)
    song = rig.make_mp3(prog.path("a_tone_with_a_long_title.mp3"), freq=440, seconds=10)
    start = time.time()
    p = prog.start(["-g"] + args + [song])
    win = rig.x_window("vorn", proc=p)
    found = []
    for t in at:
        time.sleep(max(0.0, start + t - time.time()))
        found.append(white_pixels(win))
    p.kill()
    p.wait()
    return found


def main():
    # the title once, the time off: nothing white until the name scrolls in, then one band
    early, late = play(["-n", "1"], {}, [1.5, 8.0])
    rig.check(not early, "white before the title's leading blanks have passed: %s" % early[:5])
    rig.check(len(late) >= 30, "no scrolling title after 8 s (%d white pixels)" % len(late))
    rows = sorted(set(y for y, _ in late))
    rig.check(rows[-1] - rows[0] <= 7, "the title spans rows %d to %d" % (rows[0], rows[-1]))

    # the time on, the title off (its default): white only in the time text, all along
    early, late = play([], {("options", "show_time_in_gfx_mode"): "yes"}, [1.5, 8.0])
    for when, found in (("1.5 s", early), ("8 s", late)):
        rig.check(len([p for p in found if in_time_box(p)]) >= 20,
                  "no time text at the bottom centre at %s" % when)
        rig.check(all(in_time_box(p) for p in found),
                  "white outside the time text at %s: %s" % (when, [p for p in found if not in_time_box(p)][:5]))
    print("ok")


main()
