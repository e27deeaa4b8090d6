"""Driver scripts that cannot run: "-indrv" or "-lcd" without a driver key or with a file that is
not there (each says why), a script with a
syntax error, one with an import nobody registered, one that crashes while the music plays,
which must leave the terminal in its own mode with the cursor shown, and one caught in an
endless loop, which Ctrl+C must still end (the terminal restored likewise)."""
import re

import rig


def run(prog, args):
    rc, out, err = prog.run(args, timeout=60)
    return rc, out


def no_driver_key_or_a_missing_file():
    prog = rig.Program(ini={("input", "driver"): None, ("lcd", "driver"): None})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=1)
    for option, label in (("-indrv", "INPUT"), ("-lcd", "LCD")):
        rc, out = run(prog, [tone, option])
        rig.check(rc == 255, "%s without a driver: exit %d\n%s" % (option, rc, out))
        rig.check(out.endswith("Failed to load %s driver: NONE\nNONE: No such file or directory\n" % label),
                  "%s:\n%s" % (option, out))
    # A typo in the driver's name, with the other driver loaded before it.
    prog = rig.Program(ini={("input", "driver"): "good.c", ("lcd", "driver"): "x.c"})
    rig.shutil.copy(tone, prog.path("tone.mp3"))
    with open(prog.path("good.c"), "w") as f:
        f.write("import void delay(int ms);\nvoid input_driver_init(void) { delay(0); }\n")
    rc, out = run(prog, [prog.path("tone.mp3"), "-indrv", "-lcd"])
    rig.check(rc == 255, "a missing LCD script: exit %d\n%s" % (rc, out))
    rig.check(out.endswith("Failed to load LCD driver: x.c\nx.c: No such file or directory\n"),
              "a missing LCD script:\n" + out)


def syntax_error_and_unresolved_import():
    prog = rig.Program(ini={("input", "driver"): "bad.c", ("lcd", "driver"): "lonely.c"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=1)
    with open(prog.path("bad.c"), "w") as f:
        f.write("void input_driver_init(void)\n{\n    int x = ;\n}\n")
    with open(prog.path("lonely.c"), "w") as f:
        f.write("import int nobody_has_this(void);\nvoid lcd_driver_init(void) { nobody_has_this(); }\n")
    rc, out = run(prog, [tone, "-indrv"])
    rig.check(rc == 255, "syntax error: exit %d\n%s" % (rc, out))
    rig.check(re.search(r"Failed to load INPUT driver: bad.c\n(\S*/)?bad.c:[34]: error: ", out),
              "syntax error:\n" + out)
    rc, out = run(prog, [tone, "-lcd"])
    rig.check(rc == 255, "unresolved import: exit %d\n%s" % (rc, out))
    rig.check("Failed to instance LCD driver: lonely.c\n" in out and "nobody_has_this" in out,
              "unresolved import:\n" + out)


# The terminal modes stty shows, one a line, once the program has ended.
TERMINAL_MODE = "stty -a | tr ' ' '\\n' | grep -x -e -icanon -e -echo -e icanon -e echo"


def crash_restores_the_terminal():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no", ("input", "driver"): "crash.c"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=20)
    with open(prog.path("crash.c"), "w") as f:
        f.write("int polls;\nvoid input_driver_poll(void)\n{\n    int *p = 0;\n"
                "    if (++polls == 200) *p = 1;\n}\n")
    t = rig.Tmux(prog, [tone, "-indrv"], after=TERMINAL_MODE)
    code = t.exit_code(30)
    screen = t.wait_for("echo")
    rig.check(code == 255, "a crashed script: exit %d\n%s" % (code, screen))
    rig.check("INPUT driver crashed" in screen and "crash.c: the script crashed in input_driver_poll" in screen,
              "the crash message:\n" + screen)
    mode = screen.split("[exit", 1)[1]
    rig.check("-icanon" not in mode and "-echo" not in mode, "the terminal was left in raw mode:\n" + screen)
    rig.check(t.cursor_visible(), "the cursor is still hidden")
    t.close()


def endless_loop_ends_on_ctrl_c():
    prog = rig.Program(ini={("input", "driver"): "spin.c"})
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=20)
    with open(prog.path("spin.c"), "w") as f:
        f.write("import int printf(const char *format, ...);\nint polls;\nvoid input_driver_poll(void)\n{\n"
                "    if (++polls == 5) {\n        printf(\"spinning\\n\");\n        for (;;)\n            ;\n    }\n}\n")
    t = rig.Tmux(prog, [tone, "-indrv"], before="trap : INT", after=TERMINAL_MODE)
    t.wait_for("spinning")
    t.keys("C-c")
    code = t.exit_code(10)
    screen = t.wait_for("echo")
    rig.check(code == 130, "Ctrl+C in an endless loop: exit %d\n%s" % (code, screen))
    rig.check("spin.c: the script did not return from input_driver_poll" in screen, "the message:\n" + screen)
    mode = screen.split("[exit", 1)[1]
    rig.check("-icanon" not in mode and "-echo" not in mode, "the terminal was left in raw mode:\n" + screen)
    rig.check(t.cursor_visible(), "the cursor is still hidden")
    t.close()


def main():
    no_driver_key_or_a_missing_file()
    syntax_error_and_unresolved_import()
    crash_restores_the_terminal()
    endless_loop_ends_on_ctrl_c()
    print("ok")


main()
