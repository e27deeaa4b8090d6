"""Extreme numbers in the settings and on the command line keep the player responsive:
"-q 2147483647" still plays and ESC still quits; vol_up_down_speed and ffwd_rew_speed at the
ends of the int range step the volume to its ends and seek to the start or past the end (which
ends the track) with either engine; a digi_volume of 2147483647 fades out and goes on to the next track."""
import time

import rig

BIG, SMALL = "2147483647", "-2147483648"


def quit_code(term, what):
    term.keys("Escape")
    code = term.exit_code(timeout=20)
    rig.check(code == 0, "%s: exit code %d after ESC\n%s" % (what, code, term.screen()))


def main():
    rig.display()
    # The quality: every pass stops decoding at the first step that finds no room.
    p = rig.Program()
    rig.make_mp3(p.path("tone.mp3"), 440, 6)
    t = rig.Tmux(p, ["tone.mp3", "-q", BIG])
    t.wait_for("1. tone")
    t.wait_for(" 0:01", timeout=15)
    quit_code(t, "-q " + BIG)
    left, _ = p.captured()
    first, last = rig.loud_span(left)
    rig.check(first is not None and (last - first) / rig.RATE > 0.8, "-q %s: hardly anything was heard" % BIG)

    # The speeds at both ends, keys for volume and seeking.
    for engine in (0, 1):
        for vol, seek in ((BIG, SMALL), (SMALL, BIG)):
            p = rig.Program(ini={("audio_engine", "engine"): str(engine),
                                 ("options", "vol_up_down_speed"): vol, ("options", "ffwd_rew_speed"): seek})
            rig.make_mp3(p.path("tone.mp3"), 440, 4)
            # A seek past the end ends the track: continuous play starts it again.
            t = rig.Tmux(p, ["tone.mp3", "-c"])
            t.wait_for("1. tone")
            for k in ("=", "-", "[", "]", "=", "["):
                t.keys(k, literal=True)
                time.sleep(0.2)
            t.wait_for(" 0:0")
            quit_code(t, "engine %d, speeds %s and %s" % (engine, vol, seek))

    # A volume far above the mixer's 255: the fade at the end of the first track ends.
    p = rig.Program(ini={("sound", "digi_volume"): BIG})
    a = rig.make_mp3(p.path("a.mp3"), 440, 0.5)
    b = rig.make_mp3(p.path("b.mp3"), 660, 0.5)
    rc, out, err = p.run([a, b], timeout=60)
    rig.check(rc == 255 and "\n2. b\n" in out, "digi_volume %s: the second track did not play (%d):\n%s"
              % (BIG, rc, out))
    print("ok")


main()
