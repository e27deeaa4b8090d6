"""The sleep timer, two players side by side for one minute of play that would otherwise go
on for ever (-c): "-sleep 1" with sleep_fade = no ends play through the normal shutdown
(exit 0) after one minute; with sleep_fade = yes the volume first steps down every half
second (here 40 in steps of 10), and only then does play end, also with exit 0. A third
player beside them fades a disc out the same way ("-cd -sleep 1" with a file after the disc):
the fade ends the CD mode, and the file named after it is not heard at all."""
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdimage  # noqa: E402
import rig  # noqa: E402


def track_lines(out):
    return re.findall(r"\n\d+\. tone\.mp3\n", out)


def main():
    plain = rig.Program(ini={("options", "sleep_fade"): "no", ("options", "beautify_filenames"): "no"})
    fade = rig.Program(ini={("options", "sleep_fade"): "yes", ("options", "beautify_filenames"): "no",
                            ("options", "vol_up_down_speed"): "10", ("sound", "digi_volume"): "40"})
    tone_a = rig.make_mp3(plain.path("tone.mp3"), seconds=4.0)
    tone_b = rig.make_mp3(fade.path("tone.mp3"), seconds=4.0)

    disc = rig.Program(ini={("options", "sleep_fade"): "yes", ("options", "vol_up_down_speed"): "10",
                            ("sound", "digi_volume"): "40"})
    cue = cdimage.write(disc.dir, [440, 440], 20.0)
    after_disc = rig.make_mp3(disc.path("after.mp3"), freq=880, seconds=4.0)

    start = time.time()
    p_plain = plain.start(["-c", "-sleep", "1", tone_a])
    p_fade = fade.start(["-c", "-sleep", "1", tone_b])
    p_disc = disc.start(["-cd", "-c", "-sleep", "1", after_disc], env={"VORN_CDROM": cue})
    procs = {"no fade": p_plain, "fade": p_fade}
    took, outs = {}, {}
    for name, p in procs.items():
        try:
            out, err = p.communicate(timeout=120)
        except Exception:
            p.kill()
            out, err = p.communicate()
            fail_text = out.decode("latin-1")[-1500:]
            rig.fail("%s: play did not end within 120 s\n%s" % (name, fail_text))
        took[name] = time.time() - start
        outs[name] = out.decode("latin-1")
        rig.check(p.returncode == 0, "%s: exit %d after %.1f s (expected the normal shutdown, 0)\n%s"
                  % (name, p.returncode, took[name], outs[name][-1500:]))
        rig.check(err == b"", "%s: stderr %r" % (name, err[-500:]))
        rig.check(len(track_lines(outs[name])) >= 10, "%s: the track was not played on and on:\n%s"
                  % (name, outs[name][-1500:]))

    # The timers cannot run early, however busy the machine: play does not end before the
    # minute, and with the fade not before its four steps of half a second down to 0 (the quit
    # comes on the fifth, at 62.5 s). How much later it ends depends on the machine; that it
    # ends at all is checked by the waits above.
    rig.check(took["no fade"] >= 59.0, "no fade: play ended after %.1f s" % took["no fade"])
    rig.check(took["fade"] >= 61.5, "fade: play ended after %.1f s" % took["fade"])

    # What was heard: full level before the minute, lower during the fade.
    left, _ = fade.captured()
    levels = rig.window_levels(left)  # 100 ms windows
    loud = [i for i, v in enumerate(levels) if v > 20]
    rig.check(loud, "fade: nothing was heard")
    end = loud[-1]
    full = statistics.median(levels[end - 80:end - 40])  # some 4 to 8 s before the end
    last = statistics.median(levels[end - 6:end + 1])    # the last steps of the fade
    rig.check(last < full * 0.6, "fade: the level did not fall before the end (%.0f, then %.0f)"
              % (full, last))

    try:
        out, err = p_disc.communicate(timeout=120)
    except Exception:
        p_disc.kill()
        rig.fail("disc: play did not end within 120 s")
    took_disc = time.time() - start
    rig.check(p_disc.returncode == 0, "disc: exit %d after %.1f s\n%s"
              % (p_disc.returncode, took_disc, out.decode("latin-1")[-1500:]))
    rig.check(took_disc >= 61.5, "disc: play ended after %.1f s" % took_disc)
    left, _ = disc.captured()
    heard = [(i / 10.0, round(rig.frequency(left, i * 4410, (i + 1) * 4410)))
             for i, v in enumerate(rig.window_levels(left)) if v > 100]
    disc_heard = [t for t, f in heard if abs(f - 440) < 30]
    rig.check(len(disc_heard) > 550, "disc: the disc was heard for %.1f s only" % (len(disc_heard) / 10.0))
    rig.check(not [t for t, f in heard if abs(f - 880) < 30],
              "disc: the file after the faded disc was heard: %s" % heard[-12:])
    print("ok (no fade %.1f s, fade %.1f s, disc %.1f s)" % (took["no fade"], took["fade"], took_disc))


main()
