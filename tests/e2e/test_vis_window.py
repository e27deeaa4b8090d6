"""The visualisation in its window: "-g" opens a 320x200 window whose picture moves from
frame to frame while the music plays on without gaps, and the window closes at the end."""
import time

import rig


def main():
    prog = rig.Program()
    song = rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=6)
    p = prog.start(["-g", song])
    win = rig.x_window("vorn", proc=p)

    time.sleep(1.0)
    w, h, first = rig.xwd_picture(win)
    rig.check((w, h) == (320, 200), "window is %dx%d, not 320x200" % (w, h))
    pictures = [first]
    for _ in range(4):
        time.sleep(0.25)
        pictures.append(rig.xwd_picture(win)[2])
    rig.check_pictures_move(pictures)

    try:
        out, err = p.communicate(timeout=30)
    except Exception:
        p.kill()
        rig.fail("the program did not end after its only track")
    rig.check(p.returncode == 255, "exit code %d at the end of the track\n%s" % (p.returncode, out))
    rig.check(b"Unable to set gfx mode" not in out and b"Failed to initialise" not in out,
              "graphics did not start:\n" + out.decode("latin-1"))
    rig.check(not rig.x_window_exists(win), "the window is still open after the end")

    # The frames' decode steps keep the stream fed: the tone is heard whole, without gaps.
    left, right = prog.captured()
    loud = rig.check_heard_whole(left, 50)
    f = rig.frequency(left, loud[0] * 4410 + 4410, loud[0] * 4410 + 3 * 44100)
    rig.check(abs(f - 440) < 3, "the tone sounds at %.1f Hz, not 440 Hz" % f)
    print("ok")


main()
