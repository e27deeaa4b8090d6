"""Both engines, what is heard around the tracks: every track after the first is heard at the
same level (Allegro leaves a voice silent after set_volume(0)), the end of a track does not
replay the last stream buffers, and "-surround" phase-inverts one channel."""
import concurrent.futures
import os

import rig


def two_tracks(prog, a, b):
    rc, out, err = prog.run([a, b], timeout=40)
    if err:
        return "stderr: %r" % err[:300]
    left, _ = prog.captured()
    s = rig.loud_spans(left)
    if len(s) != 2:
        return "expected two tracks heard, got stretches %s" % [(x / 44100, y / 44100) for x, y in s]
    for n, (first, last) in enumerate(s, 1):
        length = (last - first) / rig.RATE
        # 1.5 s of tone: a replayed stream buffer after the end would make it longer.
        if not 1.35 <= length <= 1.6:
            return "track %d heard for %.3f s" % (n, length)
    l1 = rig.rms(left, s[0][0] + 4410, s[0][1] - 4410)
    l2 = rig.rms(left, s[1][0] + 4410, s[1][1] - 4410)
    if not 0.9 < l2 / l1 < 1.1:
        return "second track at %.0f, first at %.0f" % (l2, l1)
    f2 = rig.frequency(left, s[1][0] + 4410, s[1][1] - 4410)
    if abs(f2 - 660) > 1:
        return "second track heard at %.1f Hz" % f2
    return None


def surround(progs, path):
    results = []
    for prog, args in zip(progs, ([path], [path, "-surround"])):
        rc, out, err = prog.run(args, timeout=40)
        if err:
            return "stderr: %r" % err[:300]
        left, right = prog.captured()
        first, last = rig.loud_span(left)
        if first is None:
            return "nothing heard"
        lo, hi = first + 4410, last - 4410
        dot = sum(left[i] * right[i] for i in range(lo, hi))
        norm = (sum(v * v for v in left[lo:hi]) * sum(v * v for v in right[lo:hi])) ** 0.5
        results.append(dot / norm)
    plain, inverted = results
    if plain < 0.99:
        return "without surround the channels differ (correlation %.3f)" % plain
    if inverted > -0.99:
        return "with -surround one channel should be inverted (correlation %.3f)" % inverted
    return None


def main():
    rig.display()
    fixtures = rig.Program(capture=False)
    a = rig.make_mp3(fixtures.path("first.mp3"), freq=440, seconds=1.5, rate=32000)
    b = rig.make_mp3(fixtures.path("second.mp2"), freq=660, seconds=1.5, rate=48000, layer=2)
    c = rig.make_mp3(fixtures.path("both.mp3"), freq=440, seconds=1.5, rate=44100)
    # Program directories are made before any thread starts a process: a binary copied while
    # another process starts can fail to start ("text file busy").
    progs = {}
    for engine in (0, 1):
        ini = {("audio_engine", "engine"): str(engine)}
        progs[engine] = (rig.Program(ini={**ini, ("sound", "digi_volume"): "200"}),
                         [rig.Program(ini=ini), rig.Program(ini=ini)])
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = {}
        for engine in (0, 1):
            jobs[pool.submit(two_tracks, progs[engine][0], a, b)] = "engine %d, two tracks" % engine
            jobs[pool.submit(surround, progs[engine][1], c)] = "engine %d, surround" % engine
        failures = ["%s: %s" % (jobs[j], j.result()) for j in concurrent.futures.as_completed(jobs) if j.result()]
    rig.check(not failures, "\n  ".join(sorted(failures)))
    print("ok")


main()
