"""The CD mode's controls in a terminal, with the disc image's audio captured: a typed number
selects the n-th audio track; P pauses (the captured audio goes silent and the clock stops)
and resumes; - and + change the drive's volume and the captured level follows; with
[sound] digi_volume = 0 the disc is silent until the volume is raised."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdimage  # noqa: E402
import rig  # noqa: E402


def frames_heard(p):
    """Sample frames captured so far (the capture grows in real time)."""
    try:
        return os.path.getsize(p.capture_path) // 4
    except OSError:
        return 0


def level(samples, start, end):
    """RMS of samples[start:end] (a stretch given in frames)."""
    return rig.rms(samples, int(start), int(end))


def tone(samples, start, end):
    """Frequency of the tone in samples[start:end] (a stretch given in frames)."""
    return rig.frequency(samples, int(start), int(end))


def clock(t, track):
    """The time the status line of CD track `track` shows now."""
    found = re.findall(r"(\d+:\d\d) : CD TRACK %d\b" % track, t.screen())
    return found[-1] if found else None


def controls():
    p = rig.Program(ini={("options", "vol_up_down_speed"): "64"})
    cue = cdimage.write(p.dir, [440, 660, 880, 1100], 10.0)
    t = rig.Tmux(p, ["-cd"], env={"VORN_CDROM": cue})
    t.wait_for(" 0:01 : CD TRACK 2")
    start = frames_heard(p)
    t.keys("3", literal=True)
    t.wait_for("CD TRACK 2 [3]", timeout=5)
    t.wait_for(" 0:00 : CD TRACK 4", timeout=10)
    selected = frames_heard(p)
    t.wait_for(" 0:01 : CD TRACK 4", timeout=5)
    time.sleep(0.8)
    marks = []
    t.keys("p", literal=True)
    marks.append(frames_heard(p))
    time.sleep(0.3)
    held = clock(t, 4)
    time.sleep(1.5)
    rig.check(clock(t, 4) == held, "the clock ran on while paused: %s, then %s" % (held, clock(t, 4)))
    for k in ("p", "-", "-", "+"):
        t.keys(k, literal=True)
        marks.append(frames_heard(p))
        time.sleep(1.3)
    rig.check(clock(t, 4) != held, "the clock did not go on after the pause: %s" % held)
    t.keys("Escape")
    marks.append(frames_heard(p))
    code = t.exit_code()
    rig.check(code == 0, "ESC should quit with 0, exit code %d" % code)

    left, _ = p.captured()
    settle = 0.4 * rig.RATE
    f = tone(left, start, start + 0.5 * rig.RATE)
    rig.check(abs(f - 440) < 10, "CD track 2 should sound first (440 Hz), heard %.0f Hz" % f)
    f = tone(left, selected + settle, marks[0])
    rig.check(abs(f - 880) < 15, "typing 3 should play CD track 4 (880 Hz), heard %.0f Hz" % f)
    full = level(left, selected + settle, marks[0])
    paused = level(left, marks[0] + settle, marks[1])
    back = level(left, marks[1] + settle, marks[2])
    down1 = level(left, marks[2] + settle, marks[3])
    down2 = level(left, marks[3] + settle, marks[4])
    up = level(left, marks[4] + settle, marks[5])
    levels = [round(v) for v in (full, paused, back, down1, down2, up)]
    rig.check(full > 3000, "the track was not heard: %s" % levels)
    rig.check(paused < 200, "pause did not silence the disc: %s" % levels)
    rig.check(abs(back - full) <= 0.1 * full, "the level did not come back after the pause: %s" % levels)
    rig.check(abs(tone(left, marks[1] + settle, marks[2]) - 880) < 15, "the resumed track changed")
    # 255, then 191, 127 and 191 again.
    rig.check(abs(down1 - full * 191 / 255) <= 0.1 * full, "- did not lower the drive's volume: %s" % levels)
    rig.check(abs(down2 - full * 127 / 255) <= 0.1 * full, "a second - did not lower it again: %s" % levels)
    rig.check(abs(up - down1) <= 0.1 * down1, "+ did not raise it back: %s" % levels)


def silent_start():
    p = rig.Program(ini={("sound", "digi_volume"): "0", ("options", "vol_up_down_speed"): "64"})
    cue = cdimage.write(p.dir, [440, 660], 6.0)
    t = rig.Tmux(p, ["-cd"], env={"VORN_CDROM": cue})
    t.wait_for(" 0:01 : CD TRACK 2")
    playing = frames_heard(p)
    time.sleep(1.0)
    t.keys("+", literal=True)
    raised = frames_heard(p)
    time.sleep(1.5)
    t.keys("Escape")
    end = frames_heard(p)
    rig.check(t.exit_code() == 0, "ESC should quit with 0")
    left, _ = p.captured()
    quiet = level(left, playing, raised)
    heard = level(left, raised + 0.4 * rig.RATE, end)
    full = 8000 / 2 ** 0.5
    rig.check(quiet < 100, "digi_volume = 0 should leave the disc silent, level %.0f" % quiet)
    rig.check(abs(heard - full * 64 / 255) <= 0.1 * full * 64 / 255,
              "+ should make the disc heard at volume 64, level %.0f" % heard)


def main():
    controls()
    silent_start()
    print("ok")


if __name__ == "__main__":
    main()
