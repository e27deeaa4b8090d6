"""Hostile files through the real player with either engine: an empty file, random bytes
named .mp3, a truncated file, junk in the middle and an ID3v2 header claiming 200 MB. The
player never crashes or hangs: the open fails and the player shuts down, or it plays what is
decodable (a junk stretch inside a file does not end the track) and goes on."""
import concurrent.futures
import random

import rig


def play(prog, path):
    try:
        rc, out, err = prog.run([path], timeout=30)
    except Exception as e:  # a hang shows as a time-out
        return None, "did not end: %s" % e
    if rc not in (0, 255):
        return None, "exit code %d (a crash is a signal)\n%s" % (rc, out[-500:])
    if err:
        return None, "stderr: %r" % err[:300]
    left, _ = prog.captured()
    first, last = rig.loud_span(left)
    return (0.0 if first is None else (last - first) / rig.RATE), None


def main():
    rig.display()
    fixtures = rig.Program(capture=False)
    good = open(rig.make_mp3(fixtures.path("good.mp3"), freq=440, seconds=2.0), "rb").read()
    rnd = random.Random(7)
    files = {}

    def put(name, data):
        with open(fixtures.path(name), "wb") as f:
            f.write(data)
        files[name] = fixtures.path(name)

    put("empty.mp3", b"")
    put("random.mp3", bytes(rnd.randrange(256) for _ in range(60000)))
    put("truncated.mp3", good[:len(good) // 2 + 7])
    third = len(good) // 3
    put("junk.mp3", good[:third] + bytes(rnd.randrange(256) for _ in range(3000)) + good[third + 3000:])
    put("huge_id3.mp3", b"ID3\x03\x00\x00\x5f\x2f\x04\x00" + good[:3000])

    # Program directories first: a binary copied while another thread starts a process can
    # fail to start ("text file busy").
    runs = [(rig.Program(ini={("audio_engine", "engine"): str(engine)}), engine, name, path)
            for name, path in files.items() for engine in (0, 1)]
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        jobs = {pool.submit(play, prog, path): (engine, name) for prog, engine, name, path in runs}
        failures = []
        for job in concurrent.futures.as_completed(jobs):
            engine, name = jobs[job]
            heard, reason = job.result()
            if not reason and name == "junk.mp3" and heard < 1.5:
                reason = "the junk stretch ended the track: %.2f s heard" % heard
            if not reason and name == "truncated.mp3" and not 0.7 < heard < 1.3:
                reason = "%.2f s heard of the first half" % heard
            if reason:
                failures.append("engine %d, %s: %s" % (engine, name, reason))
    rig.check(not failures, "\n  ".join(sorted(failures)))
    print("ok")


main()
