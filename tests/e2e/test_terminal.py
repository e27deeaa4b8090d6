"""The terminal during play and after it: the cursor is hidden while a track plays and shown
again, with the terminal's own mode, after a normal end, a fatal error and Ctrl+C."""
import os
import subprocess
import time

import rig


class Terminal(rig.Tmux):
    """A tmux window that runs the player and then reports the terminal's mode."""

    def __init__(self, program, args):
        self.sock = os.path.join(program.dir, "tmux-%d.sock" % time.monotonic_ns())
        self.program = program
        e = program.env()
        e.pop("TMUX", None)
        cmd = " ".join(rig._quote(a) for a in [program.exe] + list(args))
        cmd = ("trap : INT; cd %s && %s; echo \"[exit $?]\"; stty -a | tr ' ' '\\n' | grep -x -e -icanon -e -echo"
               " -e icanon -e echo; sleep 600" % (rig._quote(program.dir), cmd))
        subprocess.run(["tmux", "-S", self.sock, "-f", "/dev/null", "new-session", "-d", "-x", "100",
                        "-y", "30", "sh", "-c", cmd], check=True, env=e)
        import atexit
        atexit.register(self.close)

    def cursor_visible(self):
        out = subprocess.run(["tmux", "-S", self.sock, "display", "-p", "#{cursor_flag}"],
                             capture_output=True, check=True).stdout.decode().strip()
        return out == "1"


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=6.0)

    def after_exit(t, what):
        code = t.exit_code(30)
        screen = t.wait_for("echo")
        mode = screen.split("[exit", 1)[1]
        rig.check("-icanon" not in mode and "-echo" not in mode,
                  "%s: the terminal was left in raw mode:\n%s" % (what, screen))
        rig.check(t.cursor_visible(), "%s: the cursor is still hidden" % what)
        return code

    # Ctrl+C while a track plays.
    t = Terminal(prog, [tone])
    t.wait_for("1. tone")
    time.sleep(0.5)
    rig.check(not t.cursor_visible(), "the cursor shows while the track plays")
    t.keys("C-c")
    after_exit(t, "Ctrl+C")
    t.close()

    # A fatal error after the cursor was hidden.
    t = Terminal(prog, [tone, "nosuch.mp3"])
    code = after_exit(t, "missing file")
    rig.check(code == 255, "missing file: exit %d" % code)
    t.close()

    # The natural end of play.
    short = rig.make_mp3(prog.path("short.mp3"), seconds=0.5)
    t = Terminal(prog, [short])
    code = after_exit(t, "end of play")
    rig.check(code == 255, "end of the last playlist: exit %d" % code)
    t.close()
    print("ok")


main()
