#!/usr/bin/env python3
"""Whole-process CPU time of playing a 20-second file with the shipped vorn.ini in text
mode, with the visualisation ("-g"), with the GUI ("-gui") and with both, side by side with
the mpg123 command-line player on the same file and the same ALSA sink. The windows open on
the display in $DISPLAY, or on a private X server (whose own CPU time is not counted).

    python3 bench/cpu_play.py [path/to/vorn]

Then the same figure while vorn plays 20 seconds of a CD image ("-cd", four tracks of 5 seconds
through VORN_CDROM).

Prints each figure with vorn's share of one core over the track, the ratio of text mode to
mpg123, and the ratio of "-gui" to "-g".
"""
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import cdimage  # noqa: E402
import rig  # noqa: E402


def cpu_of(args, env=None, cwd=None):
    """(CPU seconds, wall seconds) of one child process run to its end."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.time()
    subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env, cwd=cwd, check=False)
    wall = time.time() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def main():
    if len(sys.argv) > 1:
        os.environ["VORN_BINARY"] = sys.argv[1]
    prog = rig.Program()
    track = rig.make_mp3(prog.path("bench.mp3"), freq=440, seconds=20.0)
    figures = {}
    for name, options in (("text", []), ("-g", ["-g"]), ("-gui", ["-gui"]), ("-gui -g", ["-gui", "-g"])):
        cpu, wall = cpu_of([prog.exe, track] + options, env=prog.env(), cwd=prog.dir)
        figures[name] = cpu
        print("vorn %-8s: %.3f s CPU over %.1f s (%.2f %% of one core)" %
              (name, cpu, wall, 100.0 * cpu / max(wall, 1e-9)))
    sink = prog.path("mpg123.raw")
    mpg_cpu, mpg_wall = cpu_of(["mpg123", "-q", "-o", "alsa", "-a", "file:%s,raw" % sink, track])
    print("mpg123       : %.3f s CPU over %.1f s" % (mpg_cpu, mpg_wall))
    print("text / mpg123: %.2f x" % (figures["text"] / max(mpg_cpu, 1e-9)))
    print("-gui / -g    : %.2f x" % (figures["-gui"] / max(figures["-g"], 1e-9)))
    cue = cdimage.write(prog.dir, [440, 550, 660, 770], 5.0)
    cd_cpu, cd_wall = cpu_of([prog.exe, "-cd"], env=prog.env({"VORN_CDROM": cue}), cwd=prog.dir)
    print("vorn -cd     : %.3f s CPU over %.1f s (%.2f %% of one core)" %
          (cd_cpu, cd_wall, 100.0 * cd_cpu / max(cd_wall, 1e-9)))


main()
