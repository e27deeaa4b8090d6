"""The terminal during play and after it: the cursor is hidden while a track plays and shown
again, with the terminal's own mode, after a normal end, a fatal error, Ctrl+C and the signals
that end the player."""
import os
import signal
import time

import rig


# Run after the program: the terminal's mode words that tell raw from cooked.
MODE = "stty -a | tr ' ' '\\n' | grep -x -e -icanon -e -echo -e icanon -e echo"


def terminal(program, args):
    """The player in tmux, with Ctrl+C ending only the player; the terminal's mode follows
    its "[exit N]" line."""
    return rig.Tmux(program, args, before="trap : INT", after=MODE)


def player_pid(prog):
    """The process running the program's binary."""
    for pid in os.listdir("/proc"):
        try:
            if pid.isdigit() and os.readlink("/proc/%s/exe" % pid) == prog.exe:
                return int(pid)
        except OSError:
            pass
    rig.fail("the player does not run")


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=6.0)

    def after_exit(t, what, line_ended=True):
        code = t.exit_code(30)
        screen = t.wait_for("echo")
        mode = screen.split("[exit", 1)[1]
        rig.check("-icanon" not in mode and "-echo" not in mode,
                  "%s: the terminal was left in raw mode:\n%s" % (what, screen))
        rig.check(t.cursor_visible(), "%s: the cursor is still hidden" % what)
        # What the shell writes next starts a row of its own: the status line was ended, not
        # left under the cursor to be overwritten.
        if line_ended:
            row = next(r for r in screen.splitlines() if "[exit" in r)
            rig.check(row.rstrip() == "[exit %d]" % code, "%s: the status line was left open:\n%s" % (what, screen))
        return code

    # Ctrl+C while a track plays.
    t = terminal(prog, [tone])
    t.wait_for("1. tone")
    time.sleep(0.5)
    rig.check(not t.cursor_visible(), "the cursor shows while the track plays")
    t.keys("C-c")
    after_exit(t, "Ctrl+C")
    t.close()

    # ESC: the normal shutdown.
    t = terminal(prog, [tone])
    t.wait_for("1. tone")
    t.wait_for(" 0:01 ")
    t.keys("Escape")
    code = after_exit(t, "ESC")
    rig.check(code == 0, "ESC: exit %d" % code)
    t.close()

    # Signals from outside: those that ask the player to end, and the fatal ones. Each leaves
    # the terminal in its own mode with the cursor shown, and the exit status names the signal.
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGALRM, signal.SIGPIPE,
                signal.SIGBUS, signal.SIGFPE):
        t = terminal(prog, [tone])
        t.wait_for("1. tone")
        time.sleep(0.3)
        os.kill(player_pid(prog), sig)
        code = after_exit(t, sig.name, line_ended=sig not in (signal.SIGBUS, signal.SIGFPE))
        rig.check(code == 128 + sig, "%s: exit %d" % (sig.name, code))
        t.close()

    # A fatal error after the cursor was hidden.
    t = terminal(prog, [tone, "nosuch.mp3"])
    code = after_exit(t, "missing file")
    rig.check(code == 255, "missing file: exit %d" % code)
    t.close()

    # The natural end of play.
    short = rig.make_mp3(prog.path("short.mp3"), seconds=0.5)
    t = terminal(prog, [short])
    code = after_exit(t, "end of play")
    rig.check(code == 255, "end of the last playlist: exit %d" % code)
    t.close()
    print("ok")


main()
