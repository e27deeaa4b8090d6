"""Test rig for end-to-end tests of the real vorn binary.

Each test copies the built binary and its vorn.ini into a temporary program directory,
points Allegro's ALSA driver at a capture file (the mixer's output, unsigned 16-bit stereo
at 44100 Hz, paced at real time by one 10 ms fragment), runs the program under a private X display
(an Xvfb started here for each test) and reads back what was heard.
Fixtures are generated with sox, lame and twolame; nothing is downloaded.
"""
import array
import atexit
import errno
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("VORN_SOURCE", os.path.dirname(os.path.dirname(HERE)))


def binary():
    """Path of the vorn binary under test ($VORN_BINARY or the usual build folders)."""
    b = os.environ.get("VORN_BINARY")
    if b:
        return b
    for d in ("build", "build-lead"):
        p = os.path.join(SOURCE, d, "vorn")
        if os.path.exists(p):
            return p
        p = os.path.join(os.path.dirname(SOURCE), d, "vorn")
        if os.path.exists(p):
            return p
    raise SystemExit("vorn binary not found: set VORN_BINARY")


_xvfb = None
_display = None
_display_lock = threading.Lock()


def _start_xvfb(number):
    """Starts Xvfb on display `number`; (process, ":N"), or (None, None) when it did not come
    up (the number is taken). Callers spread the numbers by process id, so that tests started
    side by side rarely try the same one. The server never resets (-noreset): by default it resets when its last client leaves, and a
    program that connects during the reset has its connection reset."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(w), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    num = b""
    while not num.endswith(b"\n"):
        c = os.read(r, 1)
        if not c:
            break
        num += c
    os.close(r)
    if not num.strip().isdigit():
        proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + num.decode().strip()


def display():
    """The X display of this test: a private Xvfb, started once per test process, so that
    tests running side by side never see (or type into) each other's windows.
    $VORN_E2E_DISPLAY names a display to use instead."""
    global _xvfb, _display
    with _display_lock:
        if _display is None:
            if os.environ.get("VORN_E2E_DISPLAY"):
                _display = os.environ["VORN_E2E_DISPLAY"]
            else:
                for attempt in range(10):
                    _xvfb, _display = _start_xvfb(100 + (os.getpid() * 31 + attempt * 977) % 20000)
                    if _display:
                        break
                    time.sleep(0.2)
                if not _display:
                    fail("Xvfb did not start")
                atexit.register(lambda: (_xvfb.terminate(), _xvfb.wait()))
            os.environ["DISPLAY"] = _display
        return _display


def fail(msg):
    """Ends the test with a clear reason."""
    print("FAIL: " + msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)


# ---------------------------------------------------------------- settings files

def read_ini(path):
    """A settings file as a list of lines."""
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines()


def set_ini(lines, section, key, value):
    """Sets key = value in [section] of a list of settings lines (adds what is missing).
    value None removes the key."""
    want = "[" + section + "]"
    out, in_sec, done, seen = [], False, False, False
    for line in lines:
        s = line.strip()
        if s.startswith("["):
            if in_sec and not done and value is not None:
                out.append("%s = %s" % (key, value))
                done = True
            in_sec = s.lower() == want.lower()
            seen = seen or in_sec
        elif in_sec and not s.startswith("#") and "=" in s and s.split("=", 1)[0].strip() == key:
            if not done and value is not None:
                out.append("%s = %s" % (key, value))
            done = True
            continue
        out.append(line)
    if not done and value is not None:
        if not seen:
            out.append(want)
        elif not in_sec:
            # the section exists but is closed: insert after its header
            idx = [i for i, l in enumerate(out) if l.strip().lower() == want.lower()][0]
            out.insert(idx + 1, "%s = %s" % (key, value))
            return out
        out.append("%s = %s" % (key, value))
    return out


class Program:
    """A private program directory: the binary, its vorn.ini and a capture file."""

    def __init__(self, ini=None, capture=True):
        self.dir = tempfile.mkdtemp(prefix="vorn-e2e-")
        atexit.register(shutil.rmtree, self.dir, True)
        self.exe = os.path.join(self.dir, "vorn")
        shutil.copy(binary(), self.exe)
        self.capture_path = os.path.join(self.dir, "capture.raw")
        lines = read_ini(os.path.join(SOURCE, "vorn.ini"))
        if capture:
            lines = set_ini(lines, "sound", "digi_card", "ALSA")
            lines = set_ini(lines, "sound", "alsa_device", "file:%s,raw" % self.capture_path)
            lines = set_ini(lines, "sound", "alsa_fragsize", "441")
        for (section, key), value in (ini or {}).items():
            lines = set_ini(lines, section, key, value)
        self.ini_path = os.path.join(self.dir, "vorn.ini")
        with open(self.ini_path, "w", encoding="latin-1") as f:
            f.write("\n".join(lines) + "\n")

    def path(self, name):
        """A path inside the program directory."""
        return os.path.join(self.dir, name)

    def env(self, extra=None):
        e = dict(os.environ)
        e["DISPLAY"] = display()
        e.setdefault("LANG", "C.UTF-8")
        e.update(extra or {})
        return e

    def run(self, args, timeout=60, stdin=subprocess.DEVNULL, env=None, cwd=None):
        """Runs the program to its end: (exit code, stdout text, stderr text)."""
        p = _retry_busy(lambda: subprocess.run([self.exe] + list(args), stdin=stdin,
                                               capture_output=True, timeout=timeout,
                                               env=self.env(env), cwd=cwd or self.dir))
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")

    def start(self, args, env=None, cwd=None):
        """Starts the program in the background (a Popen with pipes)."""
        return _retry_busy(lambda: subprocess.Popen([self.exe] + list(args), stdin=subprocess.DEVNULL,
                                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                                    env=self.env(env), cwd=cwd or self.dir))

    def captured(self):
        """What was heard: (left, right) arrays of signed sample values."""
        return read_capture(self.capture_path)


def _retry_busy(start):
    """Runs start(); again, a few times, while exec says "Text file busy" (a process forked by
    another thread can briefly hold the copied binary open for writing)."""
    for attempt in range(20):
        try:
            return start()
        except OSError as e:
            if e.errno != errno.ETXTBSY or attempt == 19:
                raise
            time.sleep(0.1)


def read_capture(path):
    """Reads an unsigned 16-bit little-endian stereo capture into signed (left, right)."""
    data = array.array("H")
    with open(path, "rb") as f:
        raw = f.read()
    raw = raw[:len(raw) // 4 * 4]
    data.frombytes(raw)
    if sys.byteorder != "little":
        data.byteswap()
    left = array.array("i", (v - 32768 for v in data[0::2]))
    right = array.array("i", (v - 32768 for v in data[1::2]))
    return left, right


# ---------------------------------------------------------------- a private sound server

class PulseServer:
    """A private PulseAudio daemon started for one test (as root too), with one null sink and
    its own socket; what is played into it is recorded from the sink's monitor. `env()` gives
    what a client needs to reach it and only it."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="vorn-pulse-")
        atexit.register(shutil.rmtree, self.dir, True)
        self.socket = os.path.join(self.dir, "native")
        runtime = os.path.join(self.dir, "run")
        os.makedirs(runtime)
        self._env = {"PULSE_SERVER": "unix:" + self.socket, "PULSE_RUNTIME_PATH": runtime}
        env = dict(os.environ, HOME=self.dir, XDG_CONFIG_HOME=self.dir, PULSE_STATE_PATH=self.dir,
                   **self._env)
        env.pop("DISPLAY", None)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "--log-level=error",
             "-L", "module-null-sink sink_name=vorn_rec rate=%d channels=2" % RATE,
             "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        atexit.register(self.stop)
        end = time.time() + 30
        while subprocess.run(["pactl", "info"], env=self.env(), capture_output=True).returncode != 0:
            if self.proc.poll() is not None:
                fail("pulseaudio did not start: %s" % self.proc.stderr.read().decode("latin-1")[-400:])
            if time.time() > end:
                fail("pulseaudio did not answer within 30 s")
            time.sleep(0.1)

    def env(self, extra=None):
        """os.environ with the variables that lead a client to this server."""
        e = dict(os.environ, **self._env)
        e.update(extra or {})
        return e

    def record(self, path):
        """Starts recording the sink's monitor into `path` (signed 16-bit stereo); the Popen."""
        f = open(path, "wb")
        p = subprocess.Popen(["parec", "-d", "vorn_rec.monitor", "--format=s16le", "--rate=%d" % RATE,
                              "--channels=2", "--raw"], env=self.env(), stdout=f,
                             stderr=subprocess.DEVNULL)
        f.close()
        return p

    def stop(self):
        """Ends the daemon (at once: as a server that goes away does)."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def read_signed_capture(path):
    """Reads a signed 16-bit little-endian stereo recording into (left, right)."""
    data = array.array("h")
    with open(path, "rb") as f:
        raw = f.read()
    data.frombytes(raw[:len(raw) // 4 * 4])
    if sys.byteorder != "little":
        data.byteswap()
    return array.array("i", data[0::2]), array.array("i", data[1::2])


# ---------------------------------------------------------------- fixtures

def read_fd(fd, until=None, timeout=15):
    """Reads a descriptor (a pipe or a pseudo-terminal) until `until` (bytes) came, it ended or
    `timeout` seconds passed; all that came."""
    import select
    got = b""
    end = time.time() + timeout
    while time.time() < end and (until is None or until not in got):
        r, _, _ = select.select([fd], [], [], max(0.0, min(0.5, end - time.time())))
        if not r:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        got += chunk
    return got


def run_tool(args):
    p = subprocess.run(args, capture_output=True)
    if p.returncode != 0:
        fail("%s failed: %s" % (args[0], p.stderr.decode("latin-1", "replace")[-400:]))


def make_wav(path, freq=440.0, seconds=2.0, rate=44100, channels=2, gain_db=-6, silence=False):
    """A sine tone (or silence) as a 16-bit WAV file."""
    synth = ["synth", str(seconds), "sine", str(freq)] if not silence else \
        ["trim", "0", str(seconds)]
    src = ["-n"] if not silence else ["-n"]
    args = ["sox", "-q"] + src + ["-r", str(rate), "-c", str(channels), "-b", "16", path] + synth
    if not silence:
        args += ["gain", str(gain_db)]
    run_tool(args)
    return path


def make_mp3(path, freq=440.0, seconds=2.0, rate=44100, channels=2, vbr=False, silence=False,
             layer=3, gain_db=-6):
    """A tone encoded as MPEG layer III (lame) or layer II (twolame)."""
    wav = path + ".wav"
    make_wav(wav, freq, seconds, rate, channels, gain_db, silence)
    if layer == 3:
        args = ["lame", "--quiet", "--noreplaygain", "-t"]
        args += ["-V", "4"] if vbr else ["-b", "64" if rate < 32000 else "128"]
        if channels == 1:
            args += ["-m", "m"]
        run_tool(args + [wav, path])
    else:
        args = ["twolame", "--quiet"]
        if channels == 1:
            args += ["-m", "m"]
        args += ["-b", "64" if rate < 32000 else "192"]
        run_tool(args + [wav, path])
    os.remove(wav)
    return path


# ---------------------------------------------------------------- analysis

def rms(samples, start=0, end=None):
    """Root mean square of samples[start:end]."""
    seg = samples[start:end]
    if not seg:
        return 0.0
    return math.sqrt(sum(v * v for v in seg) / len(seg))


def frequency(samples, start=0, end=None, rate=RATE):
    """Frequency of a steady tone from its rising zero crossings, interpolated."""
    seg = samples[start:end]
    crossings = []
    for i in range(1, len(seg)):
        a, b = seg[i - 1], seg[i]
        if a < 0 <= b:
            crossings.append(i - 1 + (-a) / (b - a))
    if len(crossings) < 3:
        return 0.0
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def loud_span(samples, threshold=1000, window=441):
    """(first, last) sample index of the stretch whose 10 ms windows are louder than threshold."""
    first = last = None
    for i in range(0, len(samples) - window, window):
        if rms(samples, i, i + window) > threshold:
            if first is None:
                first = i
            last = i + window
    return first, last


def loud_spans(samples, threshold=2000, window=441):
    """The loud stretches of a channel: [(first, last)] sample indexes, 10 ms windows."""
    out = []
    for i in range(0, len(samples) - window, window):
        if rms(samples, i, i + window) > threshold:
            if out and i - out[-1][1] <= window:
                out[-1][1] = i + window
            else:
                out.append([i, i + window])
    return out


def check_heard_whole(samples, at_least):
    """Checks that a tone was heard for at least `at_least` windows of 100 ms, without a
    quiet window between its first and its last; the indexes of the loud windows."""
    levels = window_levels(samples)
    loud = [i for i, v in enumerate(levels) if v > 2000]
    check(len(loud) >= at_least, "only %d loud windows of 100 ms, not %d" % (len(loud), at_least))
    gaps = [i for i in range(loud[0], loud[-1]) if levels[i] < 2000]
    check(not gaps, "the tone breaks off in %d windows of 100 ms" % len(gaps))
    return loud


# Three tones that tracks made by the tests play, by name.
TONES = {"a": 440.0, "b": 660.0, "c": 880.0}


def tone_sequence(samples, window=11025, steady=3, tones=TONES):
    """The tones of `tones` heard, in order, one entry per change: a tone counts once it held
    for `steady` quarter-second windows in a row (glitches at a start or a switch are passed
    over)."""
    names = []
    for i in range(0, len(samples) - window, window):
        name = None
        if rms(samples, i, i + window) >= 1000:
            f = frequency(samples, i, i + window)
            near = min(tones, key=lambda n: abs(tones[n] - f))
            if abs(tones[near] - f) <= 15:
                name = near
        names.append(name)
    seq = []
    for i in range(len(names) - steady + 1):
        run = names[i:i + steady]
        if run[0] and all(n == run[0] for n in run) and (not seq or seq[-1] != run[0]):
            seq.append(run[0])
    return seq


def window_levels(samples, window=4410):
    """RMS level of each 100 ms window."""
    return [rms(samples, i, i + window) for i in range(0, len(samples) - window + 1, window)]


# ---------------------------------------------------------------- terminal

class Tmux:
    """The program in a real terminal: a private tmux server with one window."""

    def __init__(self, program, args, width=100, height=30, env=None, before="", after=""):
        """`before`: a shell command run in the terminal before the program, such as
        "trap : INT" (so that Ctrl+C ends only the program) or "stty -g > file" to keep the
        terminal's mode. `after`: one run once the program has ended (after the "[exit N]"
        line), such as "stty -a" to see the mode the program left."""
        self.sock = os.path.join(program.dir, "tmux-%d.sock" % time.monotonic_ns())
        self.program = program
        e = program.env(env)
        e.pop("TMUX", None)
        cmd = " ".join(_quote(a) for a in [program.exe] + list(args))
        cmd = "%s%scd %s && %s; echo \"[exit $?]\"; %s%ssleep 600" % (
            before, "; " if before else "", _quote(program.dir), cmd, after, "; " if after else "")
        subprocess.run(["tmux", "-S", self.sock, "-f", "/dev/null", "new-session", "-d", "-x", str(width),
                        "-y", str(height), "sh", "-c", cmd], check=True, env=e)
        atexit.register(self.close)

    def keys(self, *keys, literal=False):
        """Sends keys (tmux key names, or literal text)."""
        args = ["tmux", "-S", self.sock, "send-keys"] + (["-l"] if literal else []) + list(keys)
        subprocess.run(args, check=True)

    def screen(self):
        """The visible text of the terminal."""
        return subprocess.run(["tmux", "-S", self.sock, "capture-pane", "-p"], check=True,
                              capture_output=True).stdout.decode("utf-8", "replace")

    def wait_for(self, text, timeout=20):
        """Waits until text shows on the screen; the screen, or a failure."""
        end = time.time() + timeout
        while time.time() < end:
            s = self.screen()
            if text in s:
                return s
            time.sleep(0.1)
        fail("%r did not appear; screen:\n%s" % (text, self.screen()))

    def exit_code(self, timeout=30):
        """Waits for the program to end; its exit code."""
        import re
        end = time.time() + timeout
        while time.time() < end:
            m = re.search(r"\[exit (\d+)\]", self.screen())
            if m:
                return int(m.group(1))
            time.sleep(0.1)
        fail("program did not end; screen:\n" + self.screen())

    def cursor_visible(self):
        """True when the terminal shows its cursor."""
        out = subprocess.run(["tmux", "-S", self.sock, "display", "-p", "#{cursor_flag}"],
                             capture_output=True, check=True).stdout.decode().strip()
        return out == "1"

    def close(self):
        subprocess.run(["tmux", "-S", self.sock, "kill-server"], capture_output=True)


def _quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


# ---------------------------------------------------------------- X windows (vis tests)

def x_window(name="vorn", timeout=20, proc=None):
    """Waits until a visible X window named exactly `name` exists; its id (a string).
    Fails early when `proc` (a Popen) has ended."""
    end = time.time() + timeout
    while time.time() < end:
        p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                           capture_output=True, env=dict(os.environ, DISPLAY=display()))
        ids = p.stdout.decode().split()
        if ids:
            return ids[0]
        if proc is not None and proc.poll() is not None:
            out, err = proc.communicate()
            fail("the program ended (%d) before its window showed:\n%s%s"
                 % (proc.returncode, (out or b"").decode("latin-1"), (err or b"").decode("latin-1")))
        time.sleep(0.1)
    fail("no window named %r appeared" % name)


def x_window_exists(win):
    """True while the X window `win` exists and is mapped."""
    p = subprocess.run(["xdotool", "getwindowname", win], capture_output=True,
                       env=dict(os.environ, DISPLAY=display()))
    if p.returncode != 0:
        return False
    p = subprocess.run(["xwininfo", "-id", win], capture_output=True,
                       env=dict(os.environ, DISPLAY=display()))
    return p.returncode == 0 and b"IsViewable" in p.stdout


def xwd_picture(win):
    """The window's picture through xwd: (width, height, pixels), pixels a list of rows,
    each a list of (r, g, b) tuples of 8-bit components."""
    raw = subprocess.run(["xwd", "-silent", "-id", win], capture_output=True, check=True,
                         env=dict(os.environ, DISPLAY=display())).stdout
    import struct
    head = struct.unpack(">25I", raw[:100])
    header_size, width, height = head[0], head[4], head[5]
    byte_order, bpp, bpl = head[7], head[11], head[12]
    masks, ncolors = head[14:17], head[19]
    data = raw[header_size + ncolors * 12:]
    step = bpp // 8
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(height):
        row = []
        base = y * bpl
        for x in range(width):
            b = data[base + x * step: base + x * step + step]
            v = int.from_bytes(b, "little" if byte_order == 0 else "big")
            row.append(tuple(((v & m) >> s) * 255 // ((m >> s) or 1) for m, s in zip(masks, shifts)))
        rows.append(row)
    return width, height, rows


# The GUI's colours in the shipped vorn.ini, as xwd reads them (8-bit components).
GUI_TITLEBAR = (255, 0, 0)        # palette entry 252: 63, 0, 0
GUI_HIGHLIGHT = (255, 255, 255)   # 254: the list area
GUI_BACKGROUND = (130, 130, 130)  # 255: 32, 32, 32


def check_pictures_move(pictures):
    """Checks that a series of pictures (rows of pixels) moves: each differs from the one
    before, and the last has at least four colours."""
    changed = sum(1 for a, b in zip(pictures, pictures[1:]) if a != b)
    check(changed == len(pictures) - 1,
          "the picture stood still between %d of %d shots" % (len(pictures) - 1 - changed, len(pictures) - 1))
    colours = set(px for row in pictures[-1] for px in row)
    check(len(colours) >= 4, "the picture has only %d colours" % len(colours))


def x_key(win, *keynames, hold=0.1):
    """Presses keys in the window together: focus first, then each key down, a short hold
    (a quick tap falls between two passes), and the keys up in the reverse order."""
    env = dict(os.environ, DISPLAY=display())
    subprocess.run(["xdotool", "windowfocus", "--sync", win], capture_output=True, env=env)
    for k in keynames:
        subprocess.run(["xdotool", "keydown", k], check=True, env=env)
    time.sleep(hold)
    for k in reversed(keynames):
        subprocess.run(["xdotool", "keyup", k], check=True, env=env)


def x_mouse(*args):
    """Runs an xdotool mouse command (mousemove, mousedown, mouseup) on the test's display."""
    subprocess.run(["xdotool"] + list(args), check=True, capture_output=True,
                   env=dict(os.environ, DISPLAY=display()))


def x_press(win, x, y):
    """Moves the pointer to (x, y) of the window and holds the left button down."""
    x_mouse("mousemove", "--window", win, str(x), str(y))
    time.sleep(0.05)
    x_mouse("mousedown", "1")
    time.sleep(0.15)


def x_release():
    """Lets the left mouse button go."""
    x_mouse("mouseup", "1")
    time.sleep(0.15)


def x_wait_picture(win, test, what, timeout=15):
    """Takes pictures of the window (xwd_picture) until test(pixels) holds; the last
    picture. Fails, naming `what`, when it does not hold within `timeout` seconds."""
    end = time.time() + timeout
    while True:
        w, h, px = xwd_picture(win)
        if test(px):
            return w, h, px
        if time.time() > end:
            fail("%s: not seen within %d s" % (what, timeout))
        time.sleep(0.2)


def quit_window(win, proc):
    """Presses Escape in the window (QUIT in the test's key map) and waits for the program to
    end with 0; its standard output."""
    x_key(win, "Escape")
    try:
        out, _ = proc.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("ESC did not end the program")
    out = (out or b"").decode("latin-1")
    check(proc.returncode == 0, "exit code %d after quit\n%s" % (proc.returncode, out))
    return out


def read_bmp8(path):
    """An 8-bit BMP: (width, height, palette of (r, g, b), rows of indexes, top row first)."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", "%s is not a BMP file" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    hsize, width, height, _, bpp = struct.unpack_from("<IiiHH", data, 14)
    check(bpp == 8, "%s has %d bits per pixel, not 8" % (path, bpp))
    used = struct.unpack_from("<I", data, 46)[0] or 256
    pal = []
    for i in range(used):
        b, g, r, _ = data[14 + hsize + 4 * i: 18 + hsize + 4 * i]
        pal.append((r, g, b))
    stride = (width + 3) // 4 * 4
    rows = [list(data[offset + y * stride: offset + y * stride + width]) for y in range(abs(height))]
    if height > 0:
        rows.reverse()
    return width, abs(height), pal, rows
