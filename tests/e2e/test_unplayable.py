"""Files that cannot be played (empty, or bytes that hold no MPEG audio) on the command line
and in playlists: each prints "Error: File '...' could not be played." and play goes on with
the next entry, on both engines. When no entry of a whole round can be played the program
ends as after the last playlist (exit code 255), also with continuous play. A playlist that
gives no track is passed over in the same way."""
import random

import rig


def message(path):
    return "Error: File '%s' could not be played.\n" % path


def main():
    rig.display()
    progs = {engine: rig.Program(ini={("audio_engine", "engine"): str(engine)}) for engine in (0, 1)}
    fx = progs[0]
    good = rig.make_mp3(fx.path("good.mp3"), seconds=0.3)
    empty = fx.path("empty.mp3")
    open(empty, "wb").close()
    noise = fx.path("noise.mp2")
    with open(noise, "wb") as f:
        f.write(bytes(random.Random(3).randrange(256) for _ in range(20000)))
    with open(fx.path("list.m3u"), "w") as f:
        f.write("empty.mp3\nnoise.mp2\ngood.mp3\n")
    with open(fx.path("broken.m3u"), "w") as f:
        f.write("empty.mp3\nnoise.mp2\n")

    for engine, prog in progs.items():
        # Command line: the broken files are passed over, the good one plays.
        rc, out, err = prog.run([empty, noise, good], timeout=30)
        rig.check(rc == 255, "engine %d: exit %d after the last track\n%s" % (engine, rc, out))
        rig.check(message(empty) in out and message(noise) in out,
                  "engine %d: messages missing:\n%s" % (engine, out))
        rig.check("\n3. good\n" in out, "engine %d: the good track did not play:\n%s" % (engine, out))

    # A playlist: the same, the names as the playlist composes them.
    rc, out, err = fx.run(["list.m3u"], timeout=30)
    rig.check(message("empty.mp3") in out and message("noise.mp2") in out and "\n3. good\n" in out,
              "playlist:\n" + out)

    # Nothing playable, continuous play: one round, each file once, then the end.
    for args, entries in ((["-c", empty, noise], 2), (["-c", "broken.m3u"], 2),
                          (["-c", "-r", "broken.m3u", empty], 3)):
        rc, out, err = fx.run(args, timeout=30)
        rig.check(rc == 255, "%s: exit %d\n%s" % (args, rc, out))
        rig.check(out.count("could not be played") == entries,
                  "%s: not one round of messages:\n%s" % (args, out))

    # Playlists that give no track (every file missing, only further playlists, or with
    # -fnfnoquit one that cannot be opened) hand over to the next playlist file, at start and
    # between playlists, also with continuous play.
    with open(fx.path("none.m3u"), "w") as f:
        f.write("gone.mp3\n")
    with open(fx.path("good.m3u"), "w") as f:
        f.write("good.mp3\n")
    with open(fx.path("lists.m3u"), "w") as f:
        f.write("none.m3u\ngood.m3u\n")
    with open(fx.path("nest.m3u"), "w") as f:
        f.write("none.m3u\nnest.m3u\n")
    for args, plays in ((["none.m3u", "good.m3u"], 1), (["good.m3u", "none.m3u", "list.m3u"], 2),
                        (["lists.m3u"], 1), (["-fnfnoquit", "good.m3u", "nosuch.m3u", "list.m3u"], 2),
                        (["-c", "none.m3u"], 0), (["-c", "nest.m3u", "none.m3u"], 0)):
        rc, out, err = fx.run(args, timeout=30)
        rig.check(rc == 255, "%s: exit %d\n%s" % (args, rc, out))
        rig.check(out.count(". good\n") == plays, "%s: not %d plays of good:\n%s" % (args, plays, out))
    proc = fx.start(["-c", "good.m3u", "none.m3u"])
    out = rig.read_fd(proc.stdout.fileno(), b"Reading playlist from none.m3u", timeout=20)
    out += rig.read_fd(proc.stdout.fileno(), b"1. good", timeout=20)
    proc.kill()
    proc.wait()
    rig.check(out.count(b"1. good") >= 2, "-c past an empty playlist did not play on:\n%r" % out)

    # A quit is still exit code 0: a broken file before a good one, ESC during the good one.
    term = rig.Tmux(fx, [empty, good, "-c"])
    term.wait_for("2. good")
    term.keys("Escape")
    rig.check(term.exit_code() == 0, "quit after a skipped file: not exit code 0\n" + term.screen())
    print("ok")


main()
