"""The player in a shell with job control: Ctrl+Z gives the terminal back and stops the sound,
fg goes on with keys that work, bg plays on without them; the status line is cut to the
terminal's width and follows a resize; TERM=dumb and a pipe get no escape sequences."""
import os
import pty
import re
import subprocess
import time

import rig


class Shell(rig.Tmux):
    """An interactive bash in a private tmux server (it has job control, unlike sh -c)."""

    def __init__(self, program, width=100, height=30, env=None):
        self.sock = os.path.join(program.dir, "tmux-%d.sock" % time.monotonic_ns())
        self.program = program
        e = program.env(env)
        e.pop("TMUX", None)
        e["PS1"] = "$ "
        subprocess.run(["tmux", "-S", self.sock, "-f", "/dev/null", "new-session", "-d", "-x", str(width),
                        "-y", str(height), "bash", "--norc", "--noprofile", "-i"], check=True, env=e, cwd=program.dir)
        import atexit
        atexit.register(self.close)

    def run(self, line):
        self.keys(line, literal=True)
        self.keys("Enter")

    def cursor_visible(self):
        out = subprocess.run(["tmux", "-S", self.sock, "display", "-p", "#{cursor_flag}"],
                             capture_output=True, check=True).stdout.decode().strip()
        return out == "1"

    def status_line(self):
        """The last row that shows the player's status line (time and scope bar), or None."""
        rows = [r for r in self.screen().splitlines() if re.match(r"^ ?\d+:\d\d \[", r)]
        return rows[-1] if rows else None


def captured_seconds(prog):
    return os.path.getsize(prog.capture_path) / 4 / rig.RATE if os.path.exists(prog.capture_path) else 0.0


def grows(prog, seconds=1.0):
    """How many seconds of sound were captured over `seconds` of wall time."""
    before = captured_seconds(prog)
    time.sleep(seconds)
    return captured_seconds(prog) - before


def player_running(prog):
    """True while a process runs the program's binary."""
    for pid in os.listdir("/proc"):
        try:
            if pid.isdigit() and os.readlink("/proc/%s/exe" % pid) == prog.exe:
                return True
        except OSError:
            pass
    return False


def wait_exit(sh, timeout=20):
    """The exit code of the player that was in the foreground, once it has ended (the shell is
    asked only then: typed at once after ESC, the text would reach the player as Alt keys)."""
    end = time.time() + timeout
    while time.time() < end and player_running(sh.program):
        time.sleep(0.1)
    sh.run("echo \"[exit $?]\"")
    while time.time() < end:
        m = re.search(r"\[exit (\d+)\]", sh.screen())
        if m:
            return int(m.group(1))
        time.sleep(0.1)
    rig.fail("the player did not end:\n" + sh.screen())


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=40)

    # Ctrl+Z, then fg.
    sh = Shell(prog)
    sh.run("./vorn tone.mp3")
    sh.wait_for("1. tone")
    time.sleep(0.5)
    sh.keys("C-z")
    sh.wait_for("Stopped")
    rig.check(sh.cursor_visible(), "stopped: the cursor is still hidden")
    sh.run("stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo | tr '\\n' ' '; echo")
    screen = sh.wait_for("icanon echo")
    rig.check(grows(prog) < 0.2, "stopped: the sound went on")
    sh.run("fg")
    time.sleep(1.0)
    rig.check(grows(prog) > 0.5, "after fg the sound did not go on")
    first = sh.status_line()
    rig.check(first is not None, "after fg no status line:\n" + sh.screen())
    time.sleep(1.5)
    rig.check(sh.status_line() != first, "after fg the status line stands still:\n" + sh.screen())
    rig.check(not sh.cursor_visible(), "after fg the cursor shows")
    sh.keys("Escape")
    code = wait_exit(sh)
    rig.check(code == 0, "ESC after fg: exit %d\n%s" % (code, sh.screen()))
    sh.close()

    # Ctrl+Z, bg: it plays on in the background, reading no keys; fg brings the keys back.
    sh = Shell(prog)
    sh.run("./vorn tone.mp3")
    sh.wait_for("1. tone")
    sh.keys("C-z")
    sh.wait_for("Stopped")
    sh.run("bg")
    time.sleep(0.5)
    rig.check(grows(prog) > 0.5, "after bg the sound did not go on")
    sh.run("jobs")
    rig.check("Running" in sh.wait_for("Running"), "after bg the job does not run")
    sh.run("fg")
    time.sleep(0.5)
    sh.keys("Escape")
    code = wait_exit(sh)
    rig.check(code == 0, "ESC after bg and fg: exit %d\n%s" % (code, sh.screen()))
    sh.close()

    # A narrow terminal: the status line is cut to its width, on one row; a resize follows.
    sh = Shell(prog, width=40)
    sh.run("clear; ./vorn tone.mp3")
    sh.wait_for("1. tone")
    time.sleep(1.0)
    rows = sh.screen().splitlines()
    line = sh.status_line()
    rig.check(line is not None and len(line) <= 40, "40 columns: status line %r" % line)
    below = rows[rows.index(line) + 1:] if line in rows else []
    rig.check(all(not r.strip() for r in below), "40 columns: the line wrapped:\n" + "\n".join(rows))
    subprocess.run(["tmux", "-S", sh.sock, "resize-window", "-x", "60", "-y", "30"], check=True)
    end = time.time() + 5
    while time.time() < end and len(sh.status_line() or "") <= 40:
        time.sleep(0.1)
    line = sh.status_line() or ""
    rig.check(40 < len(line) <= 60, "after a resize to 60 columns: status line %r" % line)
    sh.keys("Escape")
    sh.close()

    # TERM=dumb on a terminal, and standard output to a pipe: no escape sequence at all.
    short = rig.make_mp3(prog.path("short.mp3"), seconds=1.5)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(prog.dir)
        env = prog.env({"TERM": "dumb"})
        os.execve(prog.exe, [prog.exe, short], env)
    out = rig.read_fd(fd, timeout=20)
    os.waitpid(pid, 0)
    rig.check(b"1. short" in out, "TERM=dumb: no track line: %r" % out[-300:])
    rig.check(b"\x1b" not in out, "TERM=dumb: an escape sequence was written: %r" % out[out.find(b"\x1b") - 20:][:60])
    rc, text, err = prog.run([short])
    rig.check("1. short" in text and "\x1b" not in text, "to a pipe: %r" % text[-300:])
    print("ok")


main()
