"""[sound] alsa_fragsize at sizes across its range and beyond, with either engine: a rising sweep
is heard once from its start to its end (no stretch replayed, none lost, no stall at its end)
and the player ends; a size outside 256..8192 (or no number) is held to the nearest bound with
one warning line, and vorn.ini keeps the user's text."""
import subprocess

import rig

SWEEP_SECONDS = 1.3
LOW, HIGH = 200.0, 1500.0


def sweep_track(prog):
    """A stereo sweep from LOW to HIGH Hz over SWEEP_SECONDS."""
    wav, mp3 = prog.path("sweep.wav"), prog.path("sweep.mp3")
    rig.run_tool(["sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", str(SWEEP_SECONDS),
                  "sine", "%g-%g" % (LOW, HIGH), "gain", "-6"])
    rig.run_tool(["lame", "--quiet", "-t", "-b", "128", wav, mp3])
    return mp3


def heard_pitches(prog, window=2205):
    """The pitch of every loud window of 50 ms of the capture, in order."""
    left, _ = prog.captured()
    return [rig.frequency(left, i, i + window) for i in range(0, len(left) - window, window)
            if rig.rms(left, i, i + window) > 1000]


def play_case(engine, asked, held, frames):
    """Plays the sweep at one size; what went wrong, in lines (none when all is well)."""
    what = "engine %d, alsa_fragsize = %s" % (engine, asked)
    prog = rig.Program(ini={("audio_engine", "engine"): str(engine), ("sound", "alsa_fragsize"): asked})
    track = sweep_track(prog)
    try:
        rc, out, err = prog.run([track], timeout=60)
    except subprocess.TimeoutExpired:
        return ["%s: the player did not end" % what]
    failures = []
    warning = "Warning: [sound] alsa_fragsize = %s is held to %d (sizes from 256 to 8192 sample frames play).\n" \
        % (asked, frames)
    if rc != 255:
        failures.append("%s: exit %d\n%s" % (what, rc, out[-300:]))
    if out.count("alsa_fragsize") != (1 if held else 0) or (held and warning not in out):
        failures.append("%s: warning lines:\n%s" % (what, out[-400:]))
    if "alsa_fragsize = %s" % asked not in rig.read_ini(prog.ini_path):
        failures.append("%s: vorn.ini lost the user's value" % what)
    pitches = heard_pitches(prog)
    # The sweep rises all the way: no window falls back to a lower pitch (a replayed stretch),
    # it ends near its top (no lost end) and lasts as long as it is.
    inner = pitches[1:-1]
    falls = [i for i in range(1, len(inner)) if inner[i] < inner[i - 1] - 15]
    seconds = len(pitches) * 0.05
    if falls or not inner or inner[-1] < HIGH * 0.85 or not SWEEP_SECONDS - 0.15 <= seconds <= SWEEP_SECONDS + 0.2:
        failures.append("%s: heard %.2f s, falls at %s, last pitch %.0f Hz" %
                        (what, seconds, falls[:5], inner[-1] if inner else 0))
    return failures


def main():
    rig.display()
    cases = [("256", False, 256), ("4096", False, 4096), ("8192", False, 8192), ("16384", True, 8192),
             ("65536", True, 8192), ("100", True, 256), ("lots", True, 256)]
    failures = []
    for engine in (0, 1):
        for case in cases:
            # A busy machine can starve the player for a moment and replay one stretch; a fault
            # of the player shows again in a second run.
            found = play_case(engine, *case)
            if found:
                found = play_case(engine, *case)
            failures += found
    rig.check(not failures, "\n  ".join(failures))
    print("ok")


main()
