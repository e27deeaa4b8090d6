#!/usr/bin/env python3
"""What a playing track costs, side by side with other players, on one paced sink.

    python3 bench/cpu_play.py [path/to/vorn] [--seconds N] [--runs N] [--no-gaps] [--no-keys]
                              [--no-start] [--drivers PULS,ALSA]

Starts a PulseAudio daemon of its own with a null sink (paced at real time like a sound
card), then plays the same file with vorn in text mode, vorn -g, vorn -gui, vorn -gui -g,
vorn -cd (a CD image of four tones through VORN_CDROM), each on both sound drivers (the
shipped vorn.ini with `[sound] digi_card = PULS`, vorn's own PulseAudio driver, and with
`ALSA`, Allegro's ALSA driver on ALSA's "pulse" device), and, where installed, mpg123 and
cmus; the runs are interleaved. The
windows open on a private X server, whose own CPU time is not counted.
For each it prints the median over the runs of the whole process's CPU time (all threads) as a
share of one core, its wake-ups (voluntary context switches of all threads) per second, the
sound daemon's CPU share meanwhile, and the ratio to mpg123. The figures are taken between 2 s
after the start and 2 s before the end, so start-up and shutdown are left out.

Then three checks of vorn in text mode, on each driver:
  - gaps: the sink's monitor records a 30 s tone; every discontinuity of the sine is counted,
    once on an idle machine and once with a busy loop on every core;
  - start: the time from starting vorn to the first sound recorded from the monitor (the
    recording's own delay is in both drivers' figures alike), median of three;
  - keys: a digit is typed into the terminal (a pseudo-terminal) and the time until the status
    line shows it is taken, ten times; the median is printed.

Needs pulseaudio (and pulseaudio-utils' parecord for the gap check) and libasound2-plugins (the
ALSA "pulse" device). Nothing here is asserted: it prints.
"""
import argparse
import math
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import cdimage  # noqa: E402
import rig  # noqa: E402

# ---------------------------------------------------------------- the sink

class Sink:
    """A PulseAudio daemon of the bench's own with one null sink, "bench"."""

    def __init__(self, where):
        self.dir = where
        self.socket = os.path.join(where, "native")
        conf = os.path.join(where, "pa.conf")
        with open(conf, "w") as f:
            f.write("load-module module-null-sink sink_name=bench rate=44100\n")
            f.write("load-module module-native-protocol-unix socket=%s auth-anonymous=1\n" % self.socket)
            f.write("set-default-sink bench\n")
        self.env = dict(os.environ, PULSE_SERVER="unix:" + self.socket,
                        PULSE_RUNTIME_PATH=os.path.join(where, "run"), HOME=where)
        self.proc = subprocess.Popen(["pulseaudio", "-n", "-F", conf, "--daemonize=no",
                                      "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        end = time.time() + 10
        while time.time() < end:
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        raise SystemExit("the PulseAudio daemon did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


# ---------------------------------------------------------------- measuring a process

def sample(pid):
    """(CPU seconds, voluntary context switches) of all threads of a process, from the
    scheduler's nanosecond counts (a thread that ended meanwhile drops out of both)."""
    cpu, switches = 0.0, 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                cpu += int(f.read().split()[0]) / 1e9
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
        except OSError:
            pass
    return cpu, switches


def measure(pid, daemon_pid, seconds):
    """CPU share of one core, wake-ups per second and the daemon's CPU share, from 2 s after now
    to 2 s before `seconds` have passed."""
    time.sleep(2)
    t0, (c0, s0), (d0, _) = time.time(), sample(pid), sample(daemon_pid)
    time.sleep(max(1.0, seconds - 4))
    t1, (c1, s1), (d1, _) = time.time(), sample(pid), sample(daemon_pid)
    wall = t1 - t0
    return 100.0 * (c1 - c0) / wall, (s1 - s0) / wall, 100.0 * (d1 - d0) / wall


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# ---------------------------------------------------------------- the players

def vorn_program(sink, driver):
    """A program directory with the shipped vorn.ini on sound driver `driver` (PULS or ALSA),
    whose output reaches the bench's sink (ALSA through its "pulse" device)."""
    prog = rig.Program(capture=False, ini={("sound", "alsa_device"): "pulse",
                                           ("sound", "digi_card"): driver})
    return prog


def run_vorn(prog, sink, track, seconds, extra, env_extra=None):
    env = prog.env(dict(sink.env, **(env_extra or {})))
    p = subprocess.Popen([prog.exe] + extra + ([track] if track else []), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=env, cwd=prog.dir)
    try:
        return measure(p.pid, sink.proc.pid, seconds)
    finally:
        stop(p)


def run_mpg123(prog, sink, track, seconds):
    p = subprocess.Popen(["mpg123", "-q", "-o", "pulse", track], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=sink.env)
    try:
        return measure(p.pid, sink.proc.pid, seconds)
    finally:
        stop(p)


def run_cmus(prog, sink, track, seconds):
    """cmus in a tmux window of its own, told to play the file through cmus-remote."""
    home = tempfile.mkdtemp(dir=prog.dir)
    sock = os.path.join(home, "tmux.sock")
    env = dict(sink.env, CMUS_HOME=home, HOME=home, TERM="xterm")
    env.pop("TMUX", None)
    subprocess.run(["tmux", "-S", sock, "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
                    "cmus"], check=True, env=env)
    try:
        cmus_sock = os.path.join(home, "socket")
        end = time.time() + 10
        while time.time() < end and not os.path.exists(cmus_sock):
            time.sleep(0.1)
        # cmus may stop at a start-up message (no D-Bus for MPRIS here) until Enter is pressed
        time.sleep(1)
        subprocess.run(["tmux", "-S", sock, "send-keys", "Enter"], env=env, capture_output=True)
        remote = ["cmus-remote", "--server", cmus_sock]
        subprocess.run(remote + ["-C", "set output_plugin=pulse"], env=env, capture_output=True, timeout=10)
        subprocess.run(remote + ["-C", "player-play %s" % track], env=env, capture_output=True, timeout=10)
        status = subprocess.run(remote + ["-Q"], env=env, capture_output=True, timeout=10).stdout.decode()
        if "status playing" not in status:
            print("cmus does not play: %s" % status.splitlines()[:1])
        pid = int(subprocess.run(["tmux", "-S", sock, "display", "-p", "#{pane_pid}"], env=env,
                                 capture_output=True, check=True).stdout.decode().strip())
        return measure(pid, sink.proc.pid, seconds)
    finally:
        subprocess.run(["tmux", "-S", sock, "kill-server"], capture_output=True)


# ---------------------------------------------------------------- checks

def discontinuities(path, freq, rate=44100):
    """Clicks in a recorded sine (signed 16-bit little-endian stereo): samples where the sine's
    recurrence x[n+1] = 2 cos(w) x[n] - x[n-1] misses by far, in the left channel, counted once
    per 10 ms."""
    import array
    data = array.array("h")
    with open(path, "rb") as f:
        raw = f.read()
    data.frombytes(raw[:len(raw) // 4 * 4])
    left = data[0::2]
    k = 2 * math.cos(2 * math.pi * freq / rate)
    loud = [i for i in range(0, len(left) - 441, 441) if max(abs(v) for v in left[i:i + 441]) > 4000]
    if not loud:
        return -1
    first, last = loud[0] + 4410, loud[-1] - 4410
    count, last_at = 0, -rate
    for n in range(first, last):
        miss = left[n + 1] - k * left[n] + left[n - 1]
        if abs(miss) > 600 and n - last_at > 441:
            count += 1
            last_at = n
    return count


def gap_check(prog, sink, seconds, busy):
    """Discontinuities heard while vorn plays a tone, with `busy` busy loops beside it."""
    tone = rig.make_mp3(prog.path("gap-tone.mp3"), freq=441, seconds=seconds, gain_db=-3)
    rec_path = prog.path("gap.raw")
    rec = subprocess.Popen(["parecord", "--raw", "--device=bench.monitor", "--format=s16le",
                            "--rate=44100", "--channels=2", rec_path], env=sink.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(busy)]
    try:
        time.sleep(0.5)
        subprocess.run([prog.exe, tone], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=prog.env(sink.env), cwd=prog.dir, timeout=seconds + 30)
        time.sleep(0.5)
    finally:
        for p in loops:
            p.kill()
            p.wait()
        rec.terminate()
        rec.wait()
    return discontinuities(rec_path, 441)


def start_check(prog, sink, runs=3):
    """Seconds from vorn's start to its first sound on the sink's monitor, median of `runs`."""
    tone = rig.make_mp3(prog.path("start-tone.mp3"), freq=441, seconds=3)
    delays = []
    for _ in range(runs):
        rec_path = prog.path("start.raw")
        rec = subprocess.Popen(["parecord", "--raw", "--device=bench.monitor", "--format=s16le",
                                "--rate=44100", "--channels=2", "--latency-msec=10", rec_path],
                               env=sink.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1.0)
            at_start = os.path.getsize(rec_path) // 4
            subprocess.run([prog.exe, tone], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=prog.env(sink.env), cwd=prog.dir, timeout=40)
        finally:
            rec.terminate()
            rec.wait()
        left, _ = rig.read_signed_capture(rec_path)
        first = next((i for i in range(at_start, len(left)) if abs(left[i]) > 2000), None)
        if first is not None:
            delays.append((first - at_start) / 44100.0)
    return statistics.median(delays) if delays else -1.0


def key_check(prog, sink, samples=10):
    """Milliseconds from a digit typed into vorn's terminal to the status line showing it."""
    track = rig.make_mp3(prog.path("key-tone.mp3"), freq=440, seconds=samples * 3 + 10)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(prog.dir)
        env = prog.env(sink.env)
        env["TERM"] = "xterm"
        os.execve(prog.exe, [prog.exe, track], env)
    out = b""

    def read_for(t):
        nonlocal out
        end = time.time() + t
        while time.time() < end:
            r, _, _ = select.select([fd], [], [], max(0.0, end - time.time()))
            if r:
                try:
                    out += os.read(fd, 65536)
                except OSError:
                    return

    times = []
    try:
        read_for(3)
        for _ in range(samples):
            out = b""
            sent = time.perf_counter()
            os.write(fd, b"9")
            while time.perf_counter() - sent < 2:
                r, _, _ = select.select([fd], [], [], 0.5)
                if r:
                    out += os.read(fd, 65536)
                    if b"] 9" in out:
                        times.append(1000.0 * (time.perf_counter() - sent))
                        break
            read_for(2.6)  # the typed number times out (no track 9) and is cleared
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    return times


# ---------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("vorn", nargs="?")
    ap.add_argument("--seconds", type=float, default=30.0)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--no-gaps", action="store_true")
    ap.add_argument("--no-keys", action="store_true")
    ap.add_argument("--no-start", action="store_true")
    ap.add_argument("--drivers", default="PULS,ALSA")
    args = ap.parse_args()
    if args.vorn:
        os.environ["VORN_BINARY"] = args.vorn
    for tool in ("pulseaudio", "pactl"):
        if not shutil.which(tool):
            raise SystemExit("%s is needed (apt-get install pulseaudio)" % tool)

    work = tempfile.mkdtemp(prefix="vorn-bench-")
    sink = Sink(work)
    try:
        drivers = [d.strip() for d in args.drivers.split(",") if d.strip()]
        progs = {d: vorn_program(sink, d) for d in drivers}
        prog = progs[drivers[0]]
        track = rig.make_mp3(prog.path("bench.mp3"), freq=440, seconds=args.seconds)
        cue = cdimage.write(prog.dir, [440, 550, 660, 770], args.seconds / 4)
        players = []
        for extra in ([], ["-g"], ["-gui"], ["-gui", "-g"], ["-cd"]):
            for d in drivers:
                name = " ".join(["vorn"] + extra + [d])
                if extra == ["-cd"]:
                    players.append((name, lambda p=progs[d]: run_vorn(p, sink, None, args.seconds, ["-cd"],
                                                                       {"VORN_CDROM": cue})))
                else:
                    players.append((name, lambda p=progs[d], e=extra: run_vorn(p, sink, track, args.seconds, e)))
        if shutil.which("mpg123"):
            players.append(("mpg123", lambda: run_mpg123(prog, sink, track, args.seconds)))
        if shutil.which("cmus") and shutil.which("cmus-remote"):
            players.append(("cmus", lambda: run_cmus(prog, sink, track, args.seconds)))
        results = {name: [] for name, _ in players}
        for run in range(args.runs):
            for name, play in players:
                results[name].append(play())
        med = {name: tuple(statistics.median(r[i] for r in rs) for i in range(3)) for name, rs in results.items()}
        base = med.get("mpg123")
        print("%-18s %12s %14s %14s %10s" % ("player", "CPU % core", "wake-ups / s", "daemon CPU %", "x mpg123"))
        for name, (cpu, wakes, daemon) in med.items():
            ratio = "%.2f" % (cpu / base[0]) if base and base[0] > 0 else "-"
            print("%-18s %12.2f %14.0f %14.2f %10s" % (name, cpu, wakes, daemon, ratio))

        for d in drivers:
            if not args.no_gaps:
                if shutil.which("parecord"):
                    print("%s: gaps in a 30 s tone, idle machine: %d" % (d, gap_check(progs[d], sink, 30, 0)))
                    print("%s: gaps in a 30 s tone, %d busy loops: %d"
                          % (d, os.cpu_count(), gap_check(progs[d], sink, 30, os.cpu_count())))
                else:
                    print("gap check left out: parecord (pulseaudio-utils) is not installed")
            if not args.no_start and shutil.which("parecord"):
                print("%s: first sound %.3f s after the start" % (d, start_check(progs[d], sink)))
            if not args.no_keys:
                times = key_check(progs[d], sink)
                if times:
                    print("%s: key to status line: median %.1f ms (%.1f to %.1f, %d of 10 seen)"
                          % (d, statistics.median(times), min(times), max(times), len(times)))
                else:
                    print("%s: key to status line: the digit never showed" % d)
    finally:
        sink.close()
        shutil.rmtree(work, True)


main()
