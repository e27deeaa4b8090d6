"""vorn.ini is the user's text: the start-up save of the settings (the joystick data) changes
only the value that changed, in its own line, and keeps every other byte (a byte-order mark,
CR LF line ends, Latin-1 and UTF-8 bytes, lines with no '#' and no '='). A file with nothing
to change is not rewritten at all. A save goes through a temporary file that is flushed and
renamed over vorn.ini: a write that fails (a full disk, injected with strace) leaves the old
file whole and prints one warning line; a kill during a slowed write leaves the old file
whole."""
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
    # A settings file full of lines the library's own writer would alter. Without a
    # joystick the start-up writes "joytype = 0": a file that holds it has nothing to save.
    text = open(prog.ini_path, "rb").read()
    rig.check(b"[joystick]\n" in text, "the test's vorn.ini has no [joystick] section")
    text = text.replace(b"[joystick]\n", b"[joystick]\n; keep me\njustakey\njoytype = 0\n")
    text = text + b"\n[notes]\nsong = caf\xe9.mp3\n# \xc3\xa9t\xc3\xa9 in UTF-8, no line end"
    text = b"\xef\xbb\xbf" + text.replace(b"\n", b"\r\n")
    with open(prog.ini_path, "wb") as f:
        f.write(text)
    before = stamp(prog.ini_path)
    rc, out, err = prog.run([track])
    rig.check(rc == 255 and "1. a" in out, "the track did not play (%d):\n%s" % (rc, out))
    rig.check(open(prog.ini_path, "rb").read() == text, "vorn.ini changed though no setting did")
    rig.check(stamp(prog.ini_path) == before, "an unchanged vorn.ini was rewritten")

    # A joystick type that is not there is saved as "joytype = 0": that value, nothing else.
    old = text.replace(b"joytype = 0", b"joytype = 1")
    want = text
    with open(prog.ini_path, "wb") as f:
        f.write(old)
    rc, out, err = prog.run([track])
    rig.check(rc == 255 and "1. a" in out, "the track did not play (%d):\n%s" % (rc, out))
    rig.check(open(prog.ini_path, "rb").read() == want, "the save changed more than the joystick type")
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
    rig.check(open(prog.ini_path, "rb").read() == want, "the save did not happen, or changed more")
    rig.check(not os.path.exists(prog.ini_path + ".tmp"), "the temporary file was left behind")
    # ... and the one after it has nothing to write.
    before = stamp(prog.ini_path)
    rc, out, err = prog.run([track])
    rig.check(stamp(prog.ini_path) == before, "vorn.ini was rewritten with the same text")
    print("ok")


main()
