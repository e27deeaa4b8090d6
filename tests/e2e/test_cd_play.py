"""Audio CD from a disc image named by VORN_CDROM: "-cd" plays the audio tracks 2 to 5 in disc
order (their tones in turn) with the mode's status line and then goes on with the file named
on the command line; "-cd -r" plays each track once in a shuffled order; without a drive the
mode ends the program with its message and 255. Without a file "-cd" ends with 0. SIGTERM
while the disc plays ends the player by that signal, also when the CD loop never waits
(`yield_cpu = no`). A player stopped (SIGSTOP, as Ctrl+Z does) and continued goes on with the
track's clock where it stopped, as the disc does."""
import os
import re
import select
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdimage  # noqa: E402
import rig  # noqa: E402

TONES = [440, 660, 880, 1100]


def tone_runs(samples, window=4410):
    """The steady tones heard, in order: (Hz, seconds) for each run of loud 100 ms windows whose
    pitch stays within 3% of the run's first."""
    runs = []
    for i in range(0, len(samples) - window + 1, window):
        if rig.rms(samples, i, i + window) < 1000:
            continue
        f = rig.frequency(samples, i, i + window)
        if runs and abs(f - runs[-1][0]) <= 0.03 * runs[-1][0]:
            runs[-1][1] += window / rig.RATE
        else:
            runs.append([f, window / rig.RATE])
    # A window that straddles two tones is neither: keep the runs longer than 0.3 s.
    return [(round(f), round(s, 1)) for f, s in runs if s > 0.3]


def matches(runs, tones):
    """True when the runs are the tones in this order, each heard about as long as a track."""
    return len(runs) == len(tones) and all(abs(f - t) <= 0.02 * t and s >= 1.5 for (f, s), t in zip(runs, tones))


def signal_ends_the_disc(cue):
    """SIGTERM during CD play, with and without the loop's wait: the player ends by it. Standard
    input is an empty pipe, so no key read waits (and sees the signal) in the loop's stead."""
    for yield_cpu in ("yes", "no"):
        p = rig.Program(ini={("options", "yield_cpu"): yield_cpu})
        proc = subprocess.Popen([p.exe, "-cd"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=p.env({"VORN_CDROM": cue}), cwd=p.dir)
        fd = proc.stdout.fileno()
        got = b""
        end = time.time() + 10
        while time.time() < end and b": CD TRACK 2" not in got:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            got += chunk
        rig.check(b": CD TRACK 2" in got, "no CD status line (yield_cpu = %s): %r" % (yield_cpu, got[-300:]))
        time.sleep(0.3)
        proc.send_signal(signal.SIGTERM)
        try:
            out, err = proc.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            proc.kill()
            rig.fail("SIGTERM did not end the CD mode (yield_cpu = %s)" % yield_cpu)
        # At once, not after the disc (the exit code would be the signal's then too).
        rig.check(b"CD TRACK 4" not in out, "SIGTERM ended the player only after the disc (yield_cpu = %s)" % yield_cpu)
        rig.check(proc.returncode == -signal.SIGTERM,
                  "SIGTERM in CD mode (yield_cpu = %s): exit status %d" % (yield_cpu, proc.returncode))
        rig.check(b"Shutting down Allegro" not in err, "the library's handler ran: %r" % err)


def read_until(proc, got, pattern, seconds):
    """Reads the player's output into `got` (bytes) until `pattern` matches it or the time is up;
    the output so far."""
    fd = proc.stdout.fileno()
    end = time.time() + seconds
    while time.time() < end and not re.search(pattern, got):
        if not select.select([fd], [], [], max(0.0, end - time.time()))[0]:
            break
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        got += chunk
    return got


def stop_keeps_the_clock(cue):
    """Stopped for three seconds at 0:02 and continued, the clock goes on from 0:02 (the disc
    stood still too): a second later it shows 0:03, not the stopped seconds on top."""
    p = rig.Program()
    proc = subprocess.Popen([p.exe, "-cd"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=p.env({"VORN_CDROM": cue}), cwd=p.dir)
    got = read_until(proc, b"", rb" 0:02 : CD TRACK 2", 15)
    rig.check(b" 0:02 : CD TRACK 2" in got, "no CD status line: %r" % got[-300:])
    proc.send_signal(signal.SIGSTOP)
    time.sleep(3.0)
    proc.send_signal(signal.SIGCONT)
    got = read_until(proc, got, rb" 0:04 : CD TRACK 2", 1.3)
    proc.send_signal(signal.SIGTERM)
    proc.communicate(timeout=15)
    shown = re.findall(rb"(\d+:\d\d) : CD TRACK 2", got)
    rig.check(shown and shown[-1] in (b" 0:03", b"0:03"),
              "1.3 s after a stop of 3 s at 0:02 the clock should show 0:03, it shows %s" % shown[-3:])


def main():
    p = rig.Program()
    cue = cdimage.write(p.dir, TONES, 2.0)
    env = {"VORN_CDROM": cue}

    code, out, _ = p.run(["-cd"], env={"VORN_CDROM": p.path("none.cue")})
    rig.check(code == 255, "no drive should end with 255, got %d" % code)
    rig.check("_vorn_cd_init(): Error initialising CD module.\n" in out, "no drive message missing:\n" + out)

    rig.make_mp3(p.path("song.mp3"), 300, 2.0)
    code, out, err = p.run(["-cd", "song.mp3"], timeout=60, env=env)
    # The file ends the last playlist: 255, as after any list played to its end.
    rig.check(code == 255, "-cd song.mp3 should end with 255, got %d\n%s%s" % (code, out, err))
    for n in (2, 3, 4, 5):
        rig.check(" 0:01 : CD TRACK %d " % n in out, "status line of CD track %d missing:\n%s" % (n, out))
    left, right = p.captured()
    runs = tone_runs(left)
    rig.check(matches(runs, TONES + [300]), "expected the four tracks in order, then the file: %s" % runs)
    rig.check(matches(tone_runs(right), TONES + [300]), "the right channel differs: %s" % tone_runs(right))

    os.remove(p.capture_path)
    code, out, err = p.run(["-cd", "-r"], timeout=60, env=env)
    rig.check(code == 0, "-cd -r should end with 0, got %d\n%s%s" % (code, out, err))
    runs = tone_runs(p.captured()[0])
    heard = sorted(min(TONES, key=lambda t: abs(t - f)) for f, _ in runs)
    rig.check(len(runs) == 4 and heard == TONES, "-cd -r should play each track once: %s" % runs)

    signal_ends_the_disc(cue)
    stop_keeps_the_clock(cdimage.write(p.dir, [440], 12.0))
    print("ok")


if __name__ == "__main__":
    main()
