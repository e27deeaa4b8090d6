#!/usr/bin/env python3
"""Whole-process CPU time of playing a 20-second file in text mode with the shipped vorn.ini,
side by side with the mpg123 command-line player on the same file and the same ALSA sink.

    python3 bench/cpu_play.py [path/to/vorn]

Prints both figures, vorn's share of one core over the track, and the ratio of the two.
"""
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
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
    vorn_cpu, vorn_wall = cpu_of([prog.exe, track], env=prog.env(), cwd=prog.dir)
    sink = prog.path("mpg123.raw")
    mpg_cpu, mpg_wall = cpu_of(["mpg123", "-q", "-o", "alsa", "-a", "file:%s,raw" % sink, track])
    print("vorn   : %.3f s CPU over %.1f s (%.2f %% of one core)" %
          (vorn_cpu, vorn_wall, 100.0 * vorn_cpu / max(vorn_wall, 1e-9)))
    print("mpg123 : %.3f s CPU over %.1f s" % (mpg_cpu, mpg_wall))
    print("ratio  : %.2f x" % (vorn_cpu / max(mpg_cpu, 1e-9)))


main()
