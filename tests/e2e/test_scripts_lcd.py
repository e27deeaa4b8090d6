"""LCD-driver scripts ("-lcd"), written by the test: the rows handed to the script at width 16
(the time, the status with the script's play symbol, "vorn", the scrolling name), the sizes
reading 0 during the script's init, lcd_clear at the end, the input script's shared int read
by the LCD script (and a shared float the other way, which makes the input script quit), and
the shipped example drawing its panel in the terminal, over itself where the terminal can move
the cursor and as plain lines where it cannot (TERM=dumb, a pipe)."""
import os
import re
import shutil

import rig

LCD = r"""
import int printf(const char *, ...);
import char lcd_line[2][41];
import char lcd_play_symbol;
import int lcd_display_width;
import int lcd_display_lines;
import int vorn_shared_int;
import float vorn_shared_float;
import char lcd_driver_name[256];
import int sprintf(char *, const char *, ...);

void lcd_driver_init(void) {
    lcd_play_symbol = '>';
    sprintf(lcd_driver_name, "rows");
    printf("init sizes %d %d\n", lcd_display_width, lcd_display_lines);
    lcd_display_width = 33;  /* replaced by the setting after the init */
}
void lcd_driver_home(void) { printf("home "); }
void lcd_driver_printf(void) {
    printf("[%s][%s] shared=%d width=%d\n", lcd_line[0], lcd_line[1], vorn_shared_int, lcd_display_width);
    if (lcd_line[1][3] == '0' && lcd_line[1][4] == '3')
        vorn_shared_float = 1.5;  /* the input script quits at 0:03 */
}
void lcd_clear(void) { printf("clear\n"); }
"""

INPUT = r"""
import int vorn_shared_int;
import float vorn_shared_float;
import int util_quit(void);
void input_driver_init(void) { vorn_shared_int = 4242; }
void input_driver_poll(void) { if (vorn_shared_float > 1.0) util_quit(); }
"""


def rows_and_shared_int():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no", ("lcd", "driver"): "lcd.c",
                            ("input", "driver"): "in.c", ("lcd", "scroll_speed"): "8"})
    with open(prog.path("lcd.c"), "w") as f:
        f.write(LCD)
    with open(prog.path("in.c"), "w") as f:
        f.write(INPUT)
    rig.make_mp3(prog.path("tune.mp3"), freq=440, seconds=8)
    rc, out, _ = prog.run(["tune.mp3", "-indrv", "-lcd"], timeout=60)
    rig.check(rc == 0, "the input script's quit at 0:03: exit %d\n%s" % (rc, out))
    rig.check("init sizes 0 0\n" in out, "the sizes during lcd_driver_init:\n" + out)
    rig.check("VORN LCD Driver\n" in out and "Driver name        : rows\n" in out, "banner:\n" + out)
    rows = re.findall(r"home \[(.*?)\]\[(.*?)\] shared=(-?\d+) width=(\d+)\n", out)
    rig.check(len(rows) >= 10, "too few refreshes (%d):\n%s" % (len(rows), out))
    rig.check(all(s == "4242" for _, _, s, _ in rows), "the input script's shared int: %s" % rows[:3])
    rig.check(all(w == "16" for _, _, _, w in rows), "the width after the start: %s" % rows[:3])
    rig.check(all(len(r0) == 16 and len(r1) == 16 for r0, r1, _, _ in rows), "rows of 16: %s" % rows[:3])
    second = [r1 for _, r1, _, _ in rows]
    rig.check(" 0:01 PLAY> vorn" in second, "no ' 0:01 PLAY> vorn' among %s" % sorted(set(second)))
    # The name enters at the window's right end and moves left one column per tick.
    columns = [r0.find("t") for r0, _, _, _ in rows if r0.find("t") >= 0]
    rig.check(len(columns) >= 8, "the name did not scroll: %s" % [r0 for r0, _, _, _ in rows[:12]])
    # (A tick that falls before the loop's next pass is shown at that pass, and a refresh with
    # no tick since the last one shows the same column again: on a busy machine a column may be
    # passed over or shown twice, never shown out of order.)
    moving = columns[:columns.index(0) + 1] if 0 in columns else columns
    rig.check(moving[0] <= 12 and all(a >= b for a, b in zip(moving, moving[1:])) and moving[-1] == 0
              and len(set(moving)) >= 4,
              "the name's column over the ticks: %s" % columns[:16])
    rig.check(any("tune.mp3" in r0 for r0, _, _, _ in rows), "the whole name never showed")
    rig.check(out.rstrip().endswith("clear"), "lcd_clear did not run last:\n" + out[-300:])


def example_draws_in_the_terminal():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no",
                            ("lcd", "driver"): "examples/lcd_terminal.c"})
    shutil.copytree(os.path.join(os.path.dirname(rig.binary()), "examples"), prog.path("examples"))
    rig.make_mp3(prog.path("tune.mp3"), freq=440, seconds=30)
    t = rig.Tmux(prog, ["tune.mp3", "-lcd"])
    screen = t.wait_for("| 0:01 PLAY> vorn|")
    panels = [l for l in screen.splitlines() if l.startswith("|")]
    rig.check(len(panels) == 2, "the panel is drawn over itself in two lines:\n" + screen)
    t.keys("Escape")
    code = t.exit_code()
    rig.check(code == 0, "ESC: exit %d" % code)
    t.close()


def example_keeps_to_plain_lines():
    """Where the terminal cannot move the cursor (TERM=dumb on a terminal, or a pipe), the
    shipped example writes no escape sequence: its panels follow one another as plain lines."""
    import pty
    import subprocess
    prog = rig.Program(ini={("options", "beautify_filenames"): "no",
                            ("lcd", "driver"): "examples/lcd_terminal.c"})
    shutil.copytree(os.path.join(os.path.dirname(rig.binary()), "examples"), prog.path("examples"))
    rig.make_mp3(prog.path("tune.mp3"), freq=440, seconds=3)

    _, piped, _ = prog.run(["tune.mp3", "-lcd"], timeout=60)
    master, slave = pty.openpty()
    proc = subprocess.Popen([prog.exe, "tune.mp3", "-lcd"], stdin=slave, stdout=slave, stderr=slave,
                            cwd=prog.dir, env=prog.env({"TERM": "dumb"}))
    os.close(slave)
    raw = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the player ended and closed the terminal's last writer
            break
        if not chunk:
            break
        raw += chunk
    proc.wait(timeout=60)
    os.close(master)
    for what, text in (("a pipe", piped), ("TERM=dumb", raw.decode("latin-1"))):
        rig.check("\033" not in text, "%s: an escape sequence was written:\n%r" % (what, text[-600:]))
        panels = re.findall(r"^\|.{16}\|\r?$", text, re.M)
        rig.check(len(panels) >= 4, "%s: the panel's lines did not follow one another:\n%s" % (what, text[-600:]))


def main():
    rows_and_shared_int()
    example_draws_in_the_terminal()
    example_keeps_to_plain_lines()
    print("ok")


main()
