"""Signals ignored by whoever started the player stay ignored: SIGHUP under nohup, SIGINT and
SIGQUIT for a background job of a shell script. And when the terminal hangs up under a player
that plays on (its SIGHUP ignored), the player no longer reads it: it does not spin on the
hung-up terminal, and SIGTERM still ends it."""
import os
import signal
import subprocess
import time

import rig


def cpu_seconds(pid):
    """User and system CPU time of a process so far, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def ignoring(*sigs):
    """A preexec function that starts the child with `sigs` ignored."""
    def setup():
        for s in sigs:
            signal.signal(s, signal.SIG_IGN)
    return setup


def read_until(fd, text, timeout=15):
    """Reads a descriptor until `text` came; all that came."""
    got = b""
    end = time.time() + timeout
    while time.time() < end and text not in got:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        got += chunk
    return got


def main():
    prog = rig.Program()
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=30)

    # Started with the signals ignored, the player ignores them too; SIGTERM still ends it.
    for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        p = subprocess.Popen([prog.exe, tone], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=prog.env(), cwd=prog.dir,
                             preexec_fn=ignoring(sig))
        out = read_until(p.stdout.fileno(), b"1. tone")
        rig.check(b"1. tone" in out, "%s ignored: no track line: %r" % (sig.name, out[-200:]))
        p.send_signal(sig)
        time.sleep(1)
        rig.check(p.poll() is None, "%s, ignored by the parent, ended the player (%s)" % (sig.name, p.returncode))
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=15)
        rig.check(p.returncode == -signal.SIGTERM, "%s ignored: SIGTERM gave %s" % (sig.name, p.returncode))

    # A terminal of its own that then hangs up; the player, SIGHUP ignored, plays on.
    master, slave = os.openpty()

    def on_terminal():
        os.setsid()
        os.close(master)
        fd = os.open(os.ttyname(slave), os.O_RDWR)  # becomes the controlling terminal
        os.close(fd)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)

    env = prog.env({"TERM": "xterm"})
    p = subprocess.Popen([prog.exe, tone], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                         env=env, cwd=prog.dir, preexec_fn=on_terminal)
    os.close(slave)
    out = read_until(master, b"1. tone")
    rig.check(b"1. tone" in out, "no track line on the terminal: %r" % out[-200:])
    time.sleep(0.5)
    os.close(master)  # the terminal hangs up
    time.sleep(1)
    rig.check(p.poll() is None, "the player ended when the terminal hung up (%s)" % p.returncode)
    before = cpu_seconds(p.pid)
    time.sleep(2)
    used = cpu_seconds(p.pid) - before
    rig.check(used < 1.0, "the player spins on the hung-up terminal: %.2f s of CPU in 2 s" % used)
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=15)
    rig.check(p.returncode == -signal.SIGTERM, "after the hang-up SIGTERM gave %s" % p.returncode)
    print("ok")


main()
