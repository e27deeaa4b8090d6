"""Keys typed in the player's window reach an input script that took the keyboard
(remove_keyboard) and reads it with kbhit and getch, as keys typed in the terminal do: a
character as itself, an extended key as 0 and then its scan code. Both windows: the
visualisation ("-g") and the GUI ("-gui"). The key map stays off: 'q' quits only because the
script says so, and Enter, bound to the next track, changes nothing."""
import re
import time

import rig

SCRIPT = r"""
import int kbhit(void);
import int getch(void);
import int printf(const char *format, ...);
import void remove_keyboard(void);
import int util_quit(void);
int polls;

void input_driver_init(void) { remove_keyboard(); }

void input_driver_poll(void)
{
    int c;
    if (++polls == 20)
        printf("polling\n");
    while (kbhit()) {
        c = getch();
        printf("key %d\n", c);
        if (c == 'q')
            util_quit();
    }
}
"""


def keys_reach_the_script(option):
    prog = rig.Program(ini={("input", "driver"): "keys.c", ("options", "beautify_filenames"): "no"})
    with open(prog.path("keys.c"), "w") as f:
        f.write(SCRIPT)
    rig.make_mp3(prog.path("tone.mp3"), seconds=60)
    proc = prog.start(["tone.mp3", "-indrv", option])
    try:
        win = rig.x_window(proc=proc, timeout=40)
        time.sleep(1)
        for k in ("a", "Return", "Right", "q"):
            rig.x_key(win, k, hold=0.15)
        out, err = proc.communicate(timeout=40)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    text = out.decode("latin-1")
    rig.check(proc.returncode == 0, "%s: 'q' in the window did not quit: exit %d\n%s" % (option, proc.returncode, text[-800:]))
    keys = [int(n) for n in re.findall(r"^key (\d+)$", text, re.M)]
    rig.check(keys == [97, 13, 0, 0x4D, 113], "%s: the keys the script read: %s\n%s" % (option, keys, text[-800:]))
    rig.check("2. " not in text, "%s: Enter went to the key map:\n%s" % (option, text[-800:]))


def main():
    for option in ("-g", "-gui"):
        keys_reach_the_script(option)
    print("ok")


main()
