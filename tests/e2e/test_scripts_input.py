"""Input-driver scripts ("-indrv"), written by the test: a return value left at 1 ends every
track at its first pass; util_next_track ends the track; delay(1500) inside the poll keeps the
music playing without a gap; the shipped example reads keys with kbhit and getch; bytes from a
serial device reach a script that polls it."""
import os
import shutil
import time

import rig

HEADER = """
import int input_driver_return_value;
import char input_driver_name[256];
import float input_driver_version;
import int sprintf(char *, const char *, ...);
import int printf(const char *, ...);
import void delay(int ms);
import int util_next_track(void);
"""


def program(script, **ini):
    """A program directory whose [input] driver is `script` (written as in.c)."""
    settings = {("options", "beautify_filenames"): "no", ("input", "driver"): "in.c"}
    settings.update(ini)
    prog = rig.Program(ini=settings)
    with open(prog.path("in.c"), "w") as f:
        f.write(HEADER + script)
    return prog


def loud_windows(samples, threshold=1500, window=441):
    """The 10 ms windows louder than threshold, by index."""
    return [i // window for i in range(0, len(samples) - window, window)
            if rig.rms(samples, i, i + window) > threshold]


def return_value_ends_every_track():
    prog = program("""
void input_driver_init(void) {
    sprintf(input_driver_name, "ender");
    input_driver_version = 2.5;
    input_driver_return_value = 1;
}
""")
    for name in ("a", "b", "c"):
        rig.make_mp3(prog.path(name + ".mp3"), freq=440, seconds=6)
    with open(prog.path("list.m3u"), "w") as f:
        f.write("a.mp3\nb.mp3\nc.mp3\n")
    rc, out, _ = prog.run(["list.m3u", "-indrv"], timeout=60)
    rig.check(rc == 255, "the end of the last playlist: exit %d\n%s" % (rc, out))
    banner = "=" * 70 + "\nVORN INPUT Driver\n" + "=" * 70 + "\nDriver name        : ender\n" \
        "Driver version     : 2.50\n"
    rig.check(banner in out, "banner:\n" + out)
    for line in ("\n1. a.mp3\n", "\n2. b.mp3\n", "\n3. c.mp3\n"):
        rig.check(line in out, "track line %r missing:\n%s" % (line, out))
    left, _ = prog.captured()
    heard = len(loud_windows(left)) / 100.0
    rig.check(heard < 2.0, "three tracks of 6 s should end at once; %.1f s were heard" % heard)


def next_track_ends_the_track():
    prog = program("""
int polls;
void input_driver_poll(void) {
    if (++polls == 50) util_next_track();
}
""")
    rig.make_mp3(prog.path("long.mp3"), freq=440, seconds=20)
    rig.make_mp3(prog.path("short.mp3"), freq=880, seconds=1.5)
    rc, out, _ = prog.run(["long.mp3", "short.mp3", "-indrv"], timeout=60)
    rig.check(rc == 255, "exit %d\n%s" % (rc, out))
    rig.check("\n2. short.mp3\n" in out, "the second track did not start:\n" + out)
    left, _ = prog.captured()
    loud = loud_windows(left)
    rig.check(loud, "nothing was heard")
    first_880 = None
    for w in loud:
        if abs(rig.frequency(left, w * 441, w * 441 + 4410) - 880) < 10:
            first_880 = w
            break
    rig.check(first_880 is not None, "the second track was not heard")
    rig.check(first_880 < 1000, "the first track played %.1f s of its 20 s" % (first_880 / 100.0))


def delay_keeps_the_music_playing():
    prog = program("""
int polls;
void input_driver_poll(void) {
    if (++polls == 30) {
        printf("delay starts\\n");
        delay(1500);
        printf("delay ends\\n");
    }
}
""")
    rig.make_mp3(prog.path("tone.mp3"), freq=440, seconds=4)
    start = time.time()
    rc, out, _ = prog.run(["tone.mp3", "-indrv"], timeout=60)
    took = time.time() - start
    rig.check(rc == 255, "exit %d\n%s" % (rc, out))
    rig.check("delay starts\ndelay ends\n" in out, "the delay did not run:\n" + out)
    left, _ = prog.captured()
    first, last = rig.loud_span(left, threshold=1500)
    rig.check(first is not None, "nothing was heard")
    quiet = [i for i in range(first, last - 441, 441) if rig.rms(left, i, i + 441) <= 1500]
    rig.check(not quiet, "gaps in the music at %s s (the run took %.1f s)"
              % ([round((i - first) / 44100.0, 2) for i in quiet[:5]], took))
    rig.check((last - first) / 44100.0 > 3.5, "only %.1f s of the 4 s tone were heard" % ((last - first) / 44100.0))


def example_reads_keys():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no",
                            ("input", "driver"): "examples/keys.c"})
    shutil.copytree(os.path.join(os.path.dirname(rig.binary()), "examples"), prog.path("examples"))
    rig.make_mp3(prog.path("one.mp3"), freq=440, seconds=30)
    rig.make_mp3(prog.path("two.mp3"), freq=660, seconds=30)
    t = rig.Tmux(prog, ["one.mp3", "two.mp3", "-indrv"])
    t.wait_for("Driver name        : Keys")
    t.wait_for("1. one.mp3")
    t.keys("n", literal=True)
    t.wait_for("2. two.mp3")
    t.keys("q", literal=True)
    code = t.exit_code()
    rig.check(code == 0, "q should quit with 0, exit %d" % code)
    t.close()


def serial_bytes_reach_the_script():
    """A serial device (a pseudo-terminal named in [serial]) that the script reads one byte a
    poll through bioscom, with the shipped yield_cpu: every byte sent reaches the script, in
    order (the device is one of the wait's sources)."""
    import pty
    import tty
    master, slave = pty.openpty()
    tty.setraw(slave)
    device = os.ttyname(slave)
    prog = rig.Program(ini={("options", "beautify_filenames"): "no", ("input", "driver"): "in.c",
                            ("serial", "com1"): device})
    with open(prog.path("in.c"), "w") as f:
        f.write(HEADER + """
import int bioscom(int cmd, int abyte, int port);
import int util_quit(void);
int got;
int sum;
int said;
void input_driver_poll(void) {
    int s = bioscom(2, 0, 0);
    if (!said) { printf("listening\\n"); said = 1; }
    if (s & 0x8000) return;
    got++;
    sum = sum * 31 + (s & 0xFF);
    if (got == 60) { printf("got 60 sum %d\\n", sum); util_quit(); }
}
""")
    rig.make_mp3(prog.path("tune.mp3"), seconds=60)
    proc = prog.start(["tune.mp3", "-indrv"])
    try:
        line = proc.stdout.readline()
        while line and b"listening" not in line:
            line = proc.stdout.readline()
        data = bytes(range(65, 65 + 60))
        os.write(master, data)
        out, err = proc.communicate(timeout=60)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
        os.close(master)
        os.close(slave)
    expected = 0
    for b in data:
        expected = (expected * 31 + b) & 0xFFFFFFFF
    if expected >= 1 << 31:
        expected -= 1 << 32
    text = out.decode("latin-1")
    rig.check(proc.returncode == 0, "the script's quit after 60 bytes: exit %d\n%s" % (proc.returncode, text[-600:]))
    rig.check("got 60 sum %d\n" % expected in text, "the bytes the script read:\n" + text[-600:])


def main():
    return_value_ends_every_track()
    next_track_ends_the_track()
    delay_keeps_the_music_playing()
    example_reads_keys()
    serial_bytes_reach_the_script()
    print("ok")


main()
