"""A signal sent in the player's first milliseconds, while the library starts, ends the player by
that very signal: TERM, INT, HUP and QUIT, over and over at random moments, never an abort, a
crash or a hang. INT sent to a player started with INT ignored changes nothing."""
import collections
import random
import signal
import subprocess
import time

import rig

RUNS = 100


def run_signalled(prog, args, sig, delay, ignore_int=False):
    """Starts the player, sends `sig` after `delay` seconds; its exit status, or "hang" when it
    did not end within a generous deadline."""
    pre = (lambda: signal.signal(signal.SIGINT, signal.SIG_IGN)) if ignore_int else None
    p = subprocess.Popen([prog.exe] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=prog.env(), cwd=prog.dir, preexec_fn=pre)
    time.sleep(delay)
    p.send_signal(sig)
    try:
        return p.wait(timeout=30)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        return "hang"


def main():
    prog = rig.Program()
    tone = rig.make_mp3(prog.path("t.mp3"), seconds=20)
    rng = random.Random()
    sigs = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT)

    # Each run ends by the signal it was sent, whenever in the start-up it came.
    wrong = collections.Counter()
    for i in range(RUNS):
        sig = sigs[i % len(sigs)]
        rc = run_signalled(prog, [tone], sig, rng.random() * 0.009)
        if rc != -sig:
            wrong[(sig.name, rc)] += 1
    rig.check(not wrong, "runs that did not end by their signal (signal, status): %s" % dict(wrong))

    # With INT ignored at start, an early INT is dropped: a short track plays to its end, and the
    # player ends as after the last track (255).
    short = rig.make_mp3(prog.path("short.mp3"), seconds=0.5)
    for _ in range(5):
        rc = run_signalled(prog, [short], signal.SIGINT, rng.random() * 0.009, ignore_int=True)
        rig.check(rc == 255, "INT ignored at start, an early INT: exit status %s, not the track's end" % rc)
    print("ok")


main()
