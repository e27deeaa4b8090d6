"""Large files without MPEG audio, with either engine: 50 MB of zeros, 50 MB of noise (with no
frame sync in it) and a 3 GB sparse file are each reported as "could not be played" and the
player goes on; SIGTERM ends the player by that signal wherever in the search or the play it
comes; 64 KB of junk in the middle of a file and a 10 MB ID3v2 tag (cover art) in front of it
are passed over and the whole file plays."""
import os
import random
import signal
import subprocess
import time

import rig

RUNS = 100


def heard_seconds(prog):
    """Seconds of the capture louder than a quiet tone's tail, in windows of 100 ms."""
    left, _ = prog.captured()
    return sum(1 for v in rig.window_levels(left) if v > 2000) / 10.0


def id3v2(size):
    """An ID3v2.3 tag of `size` bytes after its header (an APIC-sized body of noise)."""
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + syncsafe + os.urandom(size)


def main():
    rig.display()
    progs = {e: rig.Program(ini={("audio_engine", "engine"): str(e)}) for e in (0, 1)}
    fixtures = progs[0]
    tone = open(rig.make_mp3(fixtures.path("tone.mp3"), seconds=2.0), "rb").read()
    after = rig.make_mp3(fixtures.path("after.mp3"), seconds=20.0, freq=660)

    def put(name, data=None, size=None):
        path = fixtures.path(name)
        with open(path, "wb") as f:
            if data is not None:
                f.write(data)
            else:
                f.truncate(size)
        return path

    # Noise without a 0xFF byte holds no frame sync (random bytes may hold a run of frames).
    noise = os.urandom(50 << 20).translate(bytes(range(255)) + b"\xfe")
    nothing = {"zeros": put("zeros.mp3", size=50 << 20), "noise": put("noise.mp3", noise),
               "sparse": put("sparse.mp3", size=3 << 30)}
    whole = {"junk in the middle": (put("middle.mp3", tone + bytes(64 << 10) + tone), 4.0),
             "noise in the middle": (put("noisy.mp3", tone + os.urandom(64 << 10) + tone), 4.0),
             "10 MB ID3v2 tag": (put("cover.mp3", id3v2(10 << 20) + tone), 2.0)}

    # A file with no frame in its first megabytes is reported, and the next file still plays.
    short = rig.make_mp3(fixtures.path("short.mp3"), seconds=0.5)
    for engine, prog in progs.items():
        for name, path in nothing.items():
            try:
                rc, out, err = prog.run([path, short], timeout=60)
            except subprocess.TimeoutExpired:
                rig.fail("engine %d, %s: the search for a frame did not end" % (engine, name))
            rig.check("Error: File '%s' could not be played." % path in out,
                      "engine %d, %s: not reported (exit %d)\n%s" % (engine, name, rc, out[-400:]))
            rig.check(rc == 255 and ". short" in out,
                      "engine %d, %s: the next file did not play (exit %d)\n%s" % (engine, name, rc, out[-400:]))

    # Junk inside a file and a large tag in front of it are passed over: the whole file is heard.
    for engine, prog in progs.items():
        for name, (path, seconds) in whole.items():
            if os.path.exists(prog.capture_path):
                os.remove(prog.capture_path)
            rc, out, err = prog.run([path], timeout=60)
            rig.check(rc == 255 and "could not be played" not in out,
                      "engine %d, %s: exit %d\n%s" % (engine, name, rc, out[-400:]))
            heard = heard_seconds(prog)
            rig.check(heard >= seconds - 0.3, "engine %d, %s: %.1f s heard of %.1f" % (engine, name, heard, seconds))

    # SIGTERM at random moments of the search through 3 GB and of the play after it: every run
    # ends by the signal, with both engines.
    rng = random.Random()
    wrong = []
    for i in range(RUNS):
        engine = i % 2
        prog = progs[engine]
        p = subprocess.Popen([prog.exe, nothing["sparse"], after], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=prog.env(), cwd=prog.dir)
        time.sleep(rng.random() * 0.05)
        p.send_signal(signal.SIGTERM)
        try:
            rc = p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
            rc = "no end"
        if rc != -signal.SIGTERM:
            wrong.append("engine %d: %s" % (engine, rc))
    rig.check(not wrong, "runs that did not end by SIGTERM: %s" % wrong)
    print("ok")


main()
