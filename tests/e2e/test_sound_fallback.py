"""Without a PulseAudio server, autodetection falls back to ALSA: no socket at all, and a
socket whose server never answers (the driver gives up after a few seconds; ALSA's own pulse
plugin, which opens the default mixer, waits for it 30 s before it gives up too). The track is then
heard on the ALSA device at its pitch. `[sound] digi_card = PULS` without a server is refused
with the sound driver's error line and exit code 255."""
import concurrent.futures
import os
import socket
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def no_server_env(server):
    """Points libpulse at `server` and at an empty runtime folder (no other server is found)."""
    runtime = tempfile.mkdtemp(prefix="vorn-noserver-")
    return {"PULSE_SERVER": server, "PULSE_RUNTIME_PATH": runtime, "XDG_RUNTIME_DIR": runtime,
            "HOME": runtime}


def falls_back(prog, track, server):
    rc, out, err = prog.run(["-developer", track], timeout=60, env=no_server_env(server))
    if "name        : PulseAudio" in out or "SOUND DRIVER:" not in out:
        return "not the ALSA driver:\n%s" % out[-1200:]
    if err:
        return "stderr: %r" % err[:300]
    left, _ = prog.captured()
    first, last = rig.loud_span(left)
    if first is None:
        return "nothing heard on the ALSA device"
    length = (last - first) / rig.RATE
    if not 1.35 <= length <= 1.6:
        return "heard for %.3f s" % length
    f = rig.frequency(left, first + 4410, last - 4410)
    if abs(f - rig.TONES["a"]) > 1:
        return "heard at %.1f Hz" % f
    return None


def named_without_server(prog, track):
    rc, out, err = prog.run([track], timeout=60, env=no_server_env("unix:/nonexistent/vorn-socket"))
    lines = out.rstrip().splitlines()
    if rc != 255:
        return "exit code %d" % rc
    if lines[-2:] != ["Unable to install Allegro sound driver", "No PulseAudio sound server answers"]:
        return "last lines %r" % lines[-2:]
    return None


def main():
    rig.display()
    fixtures = rig.Program(capture=False)
    a = rig.make_mp3(fixtures.path("a.mp3"), freq=rig.TONES["a"], seconds=1.5)
    # A socket that takes connections and never answers them.
    silent_path = os.path.join(fixtures.dir, "silent")
    silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    silent.bind(silent_path)
    silent.listen(8)
    auto = {("sound", "digi_card"): None}
    progs = [rig.Program(ini=auto), rig.Program(ini=auto),
             rig.Program(ini={("sound", "digi_card"): "PULS"}, capture=False)]
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        jobs = {pool.submit(falls_back, progs[0], a, "unix:/nonexistent/vorn-socket"): "no socket",
                pool.submit(falls_back, progs[1], a, "unix:" + silent_path): "a server that never answers",
                pool.submit(named_without_server, progs[2], a): "digi_card = PULS without a server"}
        failures = ["%s: %s" % (jobs[j], j.result()) for j in concurrent.futures.as_completed(jobs) if j.result()]
    silent.close()
    rig.check(not failures, "\n  ".join(sorted(failures)))
    print("ok")


if __name__ == "__main__":
    main()
