"""Both audio engines play MPEG-1, MPEG-2 and MPEG-2.5 audio of layer II and III, mono and
stereo, CBR and VBR, at every sample rate, at the right pitch: a 440 Hz tone is heard at
440 Hz within 0.1 % in the captured mixer output."""
import concurrent.futures
import os

import rig

TONE = 440.0
SECONDS = 2.0

# (rate, layer, channels, vbr): layer III at every MPEG-1/2/2.5 rate, layer II at every rate
# twolame supports, each in both modes.
CASES = []
for rate in (16000, 22050, 24000, 32000, 44100, 48000):
    CASES += [(rate, 3, 2, False), (rate, 3, 1, True), (rate, 2, 2, False), (rate, 2, 1, False)]
CASES += [(8000, 3, 2, False), (11025, 3, 1, True), (12000, 3, 2, True)]


def name(case):
    rate, layer, channels, vbr = case
    return "%d Hz layer %d %s %s" % (rate, layer, "stereo" if channels == 2 else "mono", "VBR" if vbr else "CBR")


def make(fixtures, case):
    rate, layer, channels, vbr = case
    ext = "mp2" if layer == 2 else "mp3"
    path = os.path.join(fixtures.dir, "tone_%d_l%d_c%d_%s.%s" % (rate, layer, channels, "v" if vbr else "c", ext))
    rig.make_mp3(path, freq=TONE, seconds=SECONDS, rate=rate, channels=channels, vbr=vbr, layer=layer)
    return path


def play(prog, path):
    """Plays one file in a program directory; None when all is well, else the reason."""
    rc, out, err = prog.run([path], timeout=40)
    if err:
        return "stderr: %r" % err[:300]
    left, right = prog.captured()
    first, last = rig.loud_span(left)
    if first is None or last - first < rig.RATE * SECONDS * 0.8:
        return "too little heard: %s" % (None if first is None else (last - first) / rig.RATE)
    # A steady stretch in the middle, well away from the start and the end, measured in
    # 100 ms windows: the median is not moved by one window disturbed by a busy machine.
    margin = rig.RATE // 4
    for ch_name, ch in (("left", left), ("right", right)):
        windows = [rig.frequency(ch, i, i + 4410) for i in range(first + margin, last - margin - 4410, 4410)]
        if len(windows) < 5:
            return "too few windows to measure"
        f = sorted(windows)[len(windows) // 2]
        if abs(f - TONE) > TONE * 0.001:
            return "%s channel heard at %.3f Hz (windows %s)" % (ch_name, f, ["%.2f" % w for w in windows])
    return None


def main():
    rig.display()  # one X server for all runs, started before the threads
    fixtures = rig.Program(capture=False)
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        paths = list(pool.map(lambda c: make(fixtures, c), CASES))
        # The program directories are made here, one after the other: a binary copied while
        # another thread starts a process can fail to start ("text file busy").
        runs = [(rig.Program(ini={("audio_engine", "engine"): str(engine)}), engine, case, path)
                for case, path in zip(CASES, paths) for engine in (0, 1)]
        jobs = {pool.submit(play, prog, path): (engine, case) for prog, engine, case, path in runs}
        failures = []
        for job in concurrent.futures.as_completed(jobs):
            engine, case = jobs[job]
            reason = job.result()
            if reason:
                failures.append("engine %d, %s: %s" % (engine, name(case), reason))
    rig.check(not failures, "%d of %d runs off pitch:\n  %s" % (len(failures), len(jobs), "\n  ".join(sorted(failures))))
    print("ok")


main()
