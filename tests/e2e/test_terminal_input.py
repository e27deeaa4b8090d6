"""Signals ignored by whoever started the player stay ignored: SIGHUP under nohup, SIGINT and
SIGQUIT for a background job of a shell script. Terminal input that cannot or will not be read
never makes the player spin: a terminal that hangs up under a player that plays on (its SIGHUP
ignored) is read no more, and keys typed while an input script holds the keyboard and reads
none wake the player once, not on every pass; SIGTERM still ends it in both cases."""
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


# An input driver that takes the keyboard away from the player and reads no key itself.
DEAF_SCRIPT = """
import void remove_keyboard(void);
void input_driver_init(void) { remove_keyboard(); }
void input_driver_poll(void) { }
"""


def on_terminal(prog, args, ignore_hup=False):
    """Starts the player on a pseudo-terminal of its own (its controlling terminal); (process,
    master descriptor), once its track line has come."""
    master, slave = os.openpty()

    def setup():
        os.setsid()
        os.close(master)
        fd = os.open(os.ttyname(slave), os.O_RDWR)  # becomes the controlling terminal
        os.close(fd)
        if ignore_hup:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)

    p = subprocess.Popen([prog.exe] + args, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                         env=prog.env({"TERM": "xterm"}), cwd=prog.dir, preexec_fn=setup)
    os.close(slave)
    out = rig.read_fd(master, b"1. tone")
    rig.check(b"1. tone" in out, "no track line on the terminal: %r" % out[-200:])
    return p, master


def check_calm(p, what):
    """The player uses well under a core over two seconds (it does not spin)."""
    before = cpu_seconds(p.pid)
    time.sleep(2)
    used = cpu_seconds(p.pid) - before
    rig.check(used < 1.0, "%s: the player spins, %.2f s of CPU in 2 s" % (what, used))


def end_by_sigterm(p, what):
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=15)
    rig.check(p.returncode == -signal.SIGTERM, "%s: SIGTERM gave %s" % (what, p.returncode))


def main():
    prog = rig.Program(ini={("input", "driver"): "deaf.c"})
    with open(prog.path("deaf.c"), "w") as f:
        f.write(DEAF_SCRIPT)
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=30)

    # Started with the signals ignored, the player ignores them too; SIGTERM still ends it.
    for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        p = subprocess.Popen([prog.exe, tone], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=prog.env(), cwd=prog.dir,
                             preexec_fn=ignoring(sig))
        out = rig.read_fd(p.stdout.fileno(), b"1. tone")
        rig.check(b"1. tone" in out, "%s ignored: no track line: %r" % (sig.name, out[-200:]))
        p.send_signal(sig)
        time.sleep(1)
        rig.check(p.poll() is None, "%s, ignored by the parent, ended the player (%s)" % (sig.name, p.returncode))
        end_by_sigterm(p, "%s ignored" % sig.name)

    # A terminal of its own that then hangs up; the player, SIGHUP ignored, plays on.
    p, master = on_terminal(prog, [tone], ignore_hup=True)
    time.sleep(0.5)
    os.close(master)  # the terminal hangs up
    time.sleep(1)
    rig.check(p.poll() is None, "the player ended when the terminal hung up (%s)" % p.returncode)
    check_calm(p, "hung-up terminal")
    end_by_sigterm(p, "hung-up terminal")

    # Keys typed while the input script holds the keyboard and reads none.
    p, master = on_terminal(prog, [tone, "-indrv"])
    time.sleep(0.5)
    os.write(master, b"x")
    time.sleep(0.3)
    check_calm(p, "a key nobody reads")
    os.write(master, b"yz")
    time.sleep(0.3)
    check_calm(p, "more keys nobody reads")
    end_by_sigterm(p, "keys nobody reads")
    os.close(master)
    print("ok")


main()
