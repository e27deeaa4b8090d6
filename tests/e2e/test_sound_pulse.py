"""Sound through a PulseAudio server: with a private daemon running, vorn's autodetection
takes the PulseAudio driver; two tracks recorded from the server's null sink are heard whole,
at their pitch, without a gap or a jump inside and without old audio replayed at the track
change. A click in the GUI still acts, and a server that goes away during play ends vorn with
one line and exit code 255."""
import concurrent.futures
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def jumps(samples, first, last, freq):
    """Sample steps inside [first, last) steeper than the tone itself can make: a cut, a
    repeated or a missing piece of the stream."""
    peak = max(abs(v) for v in samples[first:last])
    limit = 1.5 * peak * 2 * math.pi * freq / rig.RATE
    return [i for i in range(first + 1, last) if abs(samples[i] - samples[i - 1]) > limit]


def pulse_program(ini=None):
    """A program directory whose vorn.ini leaves the choice of the driver to autodetection."""
    return rig.Program(ini={("sound", "digi_card"): None, **(ini or {})}, capture=False)


def two_tracks(server, prog, a, b):
    recording = prog.path("heard.raw")
    rec = server.record(recording)
    time.sleep(0.5)  # parec connects while this waits; silence before the tracks is allowed
    try:
        rc, out, err = prog.run(["-developer", a, b], timeout=60, env=server.env())
    finally:
        time.sleep(0.5)
        rec.terminate()
        rec.wait()
    if "name        : PulseAudio" not in out:
        return "the PulseAudio driver was not chosen:\n%s" % out[-1500:]
    if err:
        return "stderr: %r" % err[:300]
    left, right = rig.read_signed_capture(recording)
    seq = rig.tone_sequence(left)
    if seq != ["a", "b"]:
        return "tones heard: %s (want a, then b)" % seq
    s = rig.loud_spans(left)
    if len(s) != 2:
        return "expected two tracks heard, got stretches %s" % [(x / rig.RATE, y / rig.RATE) for x, y in s]
    for (first, last), name in zip(s, "ab"):
        length = (last - first) / rig.RATE
        # 1.5 s of tone: audio replayed behind the end would make it longer, a gap shorter.
        if not 1.35 <= length <= 1.6:
            return "track %s heard for %.3f s" % (name, length)
        f = rig.frequency(left, first + 4410, last - 4410)
        if abs(f - rig.TONES[name]) > 1:
            return "track %s heard at %.1f Hz" % (name, f)
        bad = jumps(left, first + 882, last - 882, rig.TONES[name])
        if bad:
            return "track %s jumps %d times, first at %.3f s" % (name, len(bad), bad[0] / rig.RATE)
    return None


def gui_click(server, prog, a):
    """The GUI's "x" button quits: the click is seen although the background sleeps while the
    PulseAudio driver mixes."""
    proc = prog.start(["-gui", a], env=server.env())
    try:
        win = rig.x_window("vorn", proc=proc)
        rig.x_wait_picture(win, lambda px: px[8][300] == rig.GUI_TITLEBAR, "the main title bar")
        time.sleep(1.0)
        rig.x_press(win, 24 + 2 + 32 * 7 + 16, 436 + 2 + 8)
        rig.x_release()
        out, _ = proc.communicate(timeout=30)
    except Exception as e:  # the click was lost: the program plays on
        return "no end after the click on \"x\": %s" % e
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    if proc.returncode != 0:
        return "exit code %d after \"x\"" % proc.returncode
    return None


def server_lost(server, prog, long_tone):
    """The daemon is killed while a track plays: one line, exit code 255, no hang."""
    recording = prog.path("heard.raw")
    rec = server.record(recording)
    proc = prog.start([long_tone], env=server.env())
    try:
        end = time.time() + 30
        heard = False
        while time.time() < end and not heard and proc.poll() is None:
            time.sleep(0.2)
            left, _ = rig.read_signed_capture(recording)
            heard = len(left) > 4410 and rig.rms(left, len(left) - 4410) > 2000
        rec.terminate()
        rec.wait()
        if not heard:
            return "the track was never heard"
        server.stop()
        try:
            out, err = proc.communicate(timeout=30)
        except Exception:
            return "vorn hangs after the server went away"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    out = out.decode("latin-1")
    message = "The connection to the PulseAudio sound server was lost: vorn stops."
    if proc.returncode != 255:
        return "exit code %d after the server went away\n%s" % (proc.returncode, out[-600:])
    if out.count(message) != 1 or not out.rstrip().endswith(message):
        return "the last line is not the lost server's, once:\n%r" % out[-600:]
    return None


def main():
    rig.display()
    fixtures = rig.Program(capture=False)
    a = rig.make_mp3(fixtures.path("a.mp3"), freq=rig.TONES["a"], seconds=1.5)
    b = rig.make_mp3(fixtures.path("b.mp3"), freq=rig.TONES["b"], seconds=1.5)
    long_tone = rig.make_mp3(fixtures.path("long.mp3"), freq=rig.TONES["a"], seconds=60)
    servers = [rig.PulseServer() for _ in range(3)]
    progs = [pulse_program() for _ in range(3)]
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        jobs = {pool.submit(two_tracks, servers[0], progs[0], a, b): "two tracks",
                pool.submit(gui_click, servers[1], progs[1], long_tone): "GUI click",
                pool.submit(server_lost, servers[2], progs[2], long_tone): "server lost"}
        failures = ["%s: %s" % (jobs[j], j.result()) for j in concurrent.futures.as_completed(jobs) if j.result()]
    rig.check(not failures, "\n  ".join(sorted(failures)))
    print("ok")


if __name__ == "__main__":
    main()
