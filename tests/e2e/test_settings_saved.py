"""vorn.ini is never lost: the start-up rewrite of the settings (the joystick data) goes
through a temporary file that is flushed and renamed over vorn.ini. A write that fails (a
full disk, injected with strace) leaves the old file whole and prints one warning line; a
kill during a slowed write leaves the old file whole; a file whose text would not change is
not rewritten at all."""
import os
import signal
import subprocess
import time

import rig


def strace(prog, args, fault, **kw):
    """Starts the program under strace, with `fault` injected into the writes to the
    temporary settings file only (-P)."""
    tmp = prog.ini_path + ".tmp"
    cmd = ["strace", "-f", "-qq", "-o", "/dev/null", "-P", tmp, "-e", "trace=write",
           "-e", "inject=write:" + fault, prog.exe] + list(args)
    return subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=prog.env(), cwd=prog.dir, **kw)


def tracee(proc):
    """The process id of the program that strace started."""
    end = time.time() + 10
    while time.time() < end:
        try:
            with open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)) as f:
                kids = f.read().split()
            if kids:
                return int(kids[0])
        except OSError:
            pass
        time.sleep(0.02)
    rig.fail("strace started no program")


def stamp(path):
    st = os.stat(path)
    return st.st_ino, st.st_mtime_ns, st.st_size


def main():
    prog = rig.Program()
    track = rig.make_mp3(prog.path("a.mp3"), seconds=0.3)
    # The shipped file is already in the form the library writes: a start changes nothing.
    before = stamp(prog.ini_path)
    rc, out, err = prog.run([track])
    rig.check(rc == 255 and "1. a" in out, "the track did not play (%d):\n%s" % (rc, out))
    rig.check(stamp(prog.ini_path) == before, "an unchanged vorn.ini was rewritten")

    # A settings file in another spelling ("key=value") is rewritten in the library's form.
    with open(prog.ini_path, encoding="latin-1") as f:
        text = f.read()
    rig.check("engine = 0\n" in text, "the shipped vorn.ini has no 'engine = 0' line")
    old = text.replace("engine = 0\n", "engine=0\n").encode("latin-1")
    with open(prog.ini_path, "wb") as f:
        f.write(old)

    # A full disk: the write fails, the file stays whole, one warning names the error.
    p = strace(prog, [track], "error=ENOSPC")
    out, err = p.communicate(timeout=60)
    out = out.decode("latin-1")
    rig.check(open(prog.ini_path, "rb").read() == old, "vorn.ini changed after a failed write")
    warnings = [l for l in out.splitlines() if l.startswith("Warning: the settings")]
    rig.check(len(warnings) == 1 and "No space left on device" in warnings[0] and prog.ini_path in warnings[0],
              "warning lines: %r" % warnings)
    rig.check("1. a" in out, "play did not go on after the failed save:\n" + out)
    rig.check(not os.path.exists(prog.ini_path + ".tmp"), "the temporary file was left behind")

    # A kill while the write is slowed down: the old file stays whole.
    p = strace(prog, [track], "delay_enter=5000000")
    pid = tracee(p)
    end = time.time() + 20
    while not os.path.exists(prog.ini_path + ".tmp") and time.time() < end:
        time.sleep(0.02)
    rig.check(os.path.exists(prog.ini_path + ".tmp"), "the temporary file never appeared")
    time.sleep(0.3)
    os.kill(pid, signal.SIGKILL)
    p.communicate(timeout=30)
    rig.check(open(prog.ini_path, "rb").read() == old, "vorn.ini changed after a kill during the write")

    # The next start writes the new text (reusing the temporary file left by the kill) ...
    rc, out, err = prog.run([track])
    new = open(prog.ini_path, "rb").read()
    rig.check(b"engine = 0\n" in new and b"engine=0" not in new, "the rewrite did not happen")
    rig.check(new.replace(b"engine = 0\n", b"engine=0\n") == old, "the rewrite changed more than the spelling")
    rig.check(not os.path.exists(prog.ini_path + ".tmp"), "the temporary file was left behind")
    # ... and the one after it has nothing to write.
    before = stamp(prog.ini_path)
    rc, out, err = prog.run([track])
    rig.check(stamp(prog.ini_path) == before, "vorn.ini was rewritten with the same text")
    print("ok")


main()
