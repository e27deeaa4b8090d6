"""A playlist that never ends (a FIFO fed by `yes`) is read up to the stated limit of
1,000,000 tracks: one line says so, what was read plays, and the memory stays bounded on the
way (it grew without limit before, about 500 bytes an entry)."""
import os
import signal
import subprocess
import time

import rig

LIMIT = 1000000
# Bytes of resident memory the player may reach at most: the entries of 1,000,000 short paths
# take well under 100 MB, the libraries some tens.
MEMORY_BOUND = 600 * 1024 * 1024


def resident(pid):
    """The most resident memory the process has had, in bytes (0 once it is gone)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def main():
    prog = rig.Program()
    rig.make_mp3(prog.path("a.mp3"), seconds=0.5)
    fifo = prog.path("f.m3u")
    os.mkfifo(fifo)
    proc = prog.start(["f.m3u"])
    # The writer opens the FIFO once the player has it open to read.
    feeder = subprocess.Popen("exec yes a.mp3 > f.m3u", shell=True, cwd=prog.dir,
                              stderr=subprocess.DEVNULL)
    out = b""
    peak = 0
    end = time.time() + 180
    try:
        while time.time() < end and b"1. a" not in out and proc.poll() is None:
            out += rig.read_fd(proc.stdout.fileno(), b"1. a", timeout=0.5)
            peak = max(peak, resident(proc.pid))
            if peak > MEMORY_BOUND:
                break
    finally:
        text = out.decode("latin-1")
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
        try:
            proc.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
        feeder.kill()
        feeder.wait()
    rig.check(peak <= MEMORY_BOUND, "the player reached %d MB reading the endless playlist" % (peak >> 20))
    rig.check("1. a" in text, "the first track never played:\n" + text[-2000:])
    warning = "Warning: playlist 'f.m3u' lists more than %d tracks; the first %d are played." % (LIMIT, LIMIT)
    rig.check(text.count(warning) == 1, "no single limit line:\n" + text[-2000:])
    rig.check("Read %d entries." % LIMIT in text, "the playlist's count is not the limit:\n" + text[-2000:])
    print("ok")


main()
