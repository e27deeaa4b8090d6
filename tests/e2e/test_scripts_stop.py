"""An input script that never returns because it loops on delay, in a real terminal: one
looping on delay(0) from its first poll is ended by SIGTERM, one looping on delay(100) after
ESC asked the player to quit is ended by Ctrl+C; each run ends by its signal with the terminal
given back its own mode and the cursor shown. A script that loops on a host function that does
not wait (strlen) is ended by the script watch, with the line naming it."""
import os
import signal
import subprocess

import rig

# The terminal modes stty shows, one a line, once the program has ended.
TERMINAL_MODE = "stty -a | tr ' ' '\\n' | grep -x -e -icanon -e -echo -e icanon -e echo"

HEADER = "import int printf(const char *format, ...);\nimport void delay(int ms);\n" \
         "import int strlen(const char *text);\nint polls;\n"

# Each case: the script's poll, the text it prints once it loops, the keys that make it loop
# (None: none needed), the signal sent (a tmux key name or a signal number), the exit code,
# and a line the screen must show.
CASES = [
    ("delay0", "void input_driver_poll(void) { printf(\"looping\\n\"); for (;;) delay(0); }\n",
     None, signal.SIGTERM, 128 + signal.SIGTERM, None),
    ("delay100", "void input_driver_poll(void) {\n"
                 "    if (++polls == 3) printf(\"polled\\n\");\n"
                 "    if (polls < 3) return;\n"
                 "    for (;;) delay(100);\n}\n",
     "Escape", "C-c", 128 + signal.SIGINT, None),
    ("strlen", "void input_driver_poll(void) { printf(\"looping\\n\"); for (;;) strlen(\"x\"); }\n",
     None, signal.SIGTERM, 128 + signal.SIGTERM, "strlen.c: the script did not return from input_driver_poll"),
]


def player_pid(t):
    """The player's process id: the child of the shell in the terminal's pane."""
    shell = subprocess.run(["tmux", "-S", t.sock, "display", "-p", "#{pane_pid}"], capture_output=True,
                           check=True).stdout.decode().strip()
    for _ in range(200):
        kids = subprocess.run(["pgrep", "-P", shell], capture_output=True).stdout.decode().split()
        if kids:
            return int(kids[0])
        rig.time.sleep(0.1)
    rig.fail("the player's process was not found")


def stopped_by_signal(name, poll, keys, sig, code, line):
    prog = rig.Program(ini={("input", "driver"): name + ".c"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=30)
    with open(prog.path(name + ".c"), "w") as f:
        f.write(HEADER + poll)
    t = rig.Tmux(prog, [tone, "-indrv"], before="trap : INT", after=TERMINAL_MODE)
    if keys:
        t.wait_for("polled")
        t.keys(keys)
        rig.time.sleep(0.5)  # the quit is asked for; the script goes on looping on delay
    else:
        t.wait_for("looping")
    if isinstance(sig, str):
        t.keys(sig)
    else:
        os.kill(player_pid(t), sig)
    got = t.exit_code(20)
    screen = t.wait_for("echo")
    rig.check(got == code, "%s: exit %d, not %d\n%s" % (name, got, code, screen))
    if line:
        rig.check(line in screen, "%s: no line %r:\n%s" % (name, line, screen))
    mode = screen.split("[exit", 1)[1]
    rig.check("-icanon" not in mode and "-echo" not in mode, "%s: the terminal was left raw:\n%s" % (name, screen))
    rig.check(t.cursor_visible(), "%s: the cursor is still hidden" % name)
    t.close()


def main():
    for case in CASES:
        stopped_by_signal(*case)
    print("ok")


main()
