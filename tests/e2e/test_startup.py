"""Start-up: usage, the fatal start-up errors and their exit codes, and bad input files."""
import os

import rig

USAGE = ("Usage: \n\n"
         "vorn song.mp3 {options}    : Play an MP3 file\n"
         "vorn song.mp2 {options}    : Play an MP2 file\n"
         "vorn song.m3u {options}    : Play a WinAmp playlist\n"
         "vorn song.pls {options}    : Play a Sonique playlist\n"
         "\nSee README.TXT for a full list of options.\n")


def main():
    prog = rig.Program()
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=1.0)

    rc, out, err = prog.run([])
    rig.check(rc == 255, "no argument: exit %d" % rc)
    rig.check(out.startswith("\n<------------------------------ V O R N"), "banner missing:\n" + out)
    rig.check(out.endswith(USAGE), "usage text differs:\n" + out)
    for line in out.splitlines()[1:4]:
        rig.check(len(line) == 72, "banner line of %d characters: %r" % (len(line), line))

    # A command line that names nothing to play (a folder, an unknown option, a text file, only
    # options) is answered like no argument at all: the usage text, exit 255.
    os.makedirs(prog.path("Music"), exist_ok=True)
    with open(prog.path("notes.txt"), "w") as f:
        f.write("not music\n")
    for args in ([prog.path("Music")], ["-h"], ["notes.txt"], ["-r", "-c"]):
        rc, out, err = prog.run(args, timeout=30)
        rig.check(rc == 255, "%s: exit %d\n%s" % (args, rc, out))
        rig.check(out.startswith("\n<------------------------------ V O R N") and out.endswith(USAGE),
                  "%s: not the usage text:\n%s" % (args, out))

    rc, out, err = prog.run([tone], env={"DISPLAY": ""})
    rig.check(rc == 255, "no display: exit %d" % rc)
    rig.check("X display" in out and len(out.strip().splitlines()) == 1, "no display message: %r" % out)

    nosound = rig.Program(ini={("sound", "alsa_device"): "hw:97,0"}, capture=False)
    rc, out, err = nosound.run([tone])
    rig.check(rc == 255, "no sound device: exit %d" % rc)
    rig.check("Unable to install Allegro sound driver\n" in out, "no sound device message:\n" + out)

    bad_engine = rig.Program(ini={("audio_engine", "engine"): "2"})
    rc, out, err = bad_engine.run([tone])
    rig.check(rc == 255, "engine 2: exit %d" % rc)
    rig.check("audio_init(): Driver specified is not valid\n" in out, "engine 2 message:\n" + out)

    rc, out, err = prog.run([prog.path("nosuch.mp3")])
    rig.check(rc == 255, "missing track: exit %d" % rc)
    rig.check("Error: File '%s' does not exist.\n" % prog.path("nosuch.mp3") in out,
              "missing track message:\n" + out)

    rc, out, err = prog.run(["nolist.m3u"])
    rig.check(rc == 255, "missing playlist: exit %d" % rc)
    rig.check("\n   vorn_create_playlist(): Cannot open playlist 'nolist.m3u'\n\n" in out,
              "missing playlist message:\n" + out)

    rc, out, err = prog.run(["-fnfnoquit", "nolist.m3u", "tone.mp3"], timeout=30)
    rig.check("Not found, but ignoring due to -fnfnoquit option.\n" in out, "-fnfnoquit:\n" + out)
    rig.check("1. " in out, "-fnfnoquit: the track did not play:\n" + out)
    rig.check(err == "", "something on stderr: %r" % err)

    # The settings file is found beside the program's real path, also when the program is
    # started through PATH by a link with another directory.
    bindir = os.path.join(bad_engine.dir, "bin")
    os.makedirs(bindir)
    os.symlink(bad_engine.exe, os.path.join(bindir, "vorn"))
    p = rig.subprocess.run(["vorn", tone], capture_output=True, timeout=30, cwd="/",
                           env=bad_engine.env({"PATH": bindir + ":" + os.environ["PATH"]}))
    rig.check(b"audio_init(): Driver specified is not valid" in p.stdout,
              "vorn.ini beside the real program was not read:\n%r" % p.stdout)

    # A program directory so deep that the settings file's path takes all 1023 characters
    # it may have: that file is still the one read.
    deep = bad_engine.dir
    while len(deep) < 1023 - len("/vorn.ini"):
        deep = os.path.join(deep, "d" * min(200, 1023 - len("/vorn.ini") - len(deep) - 1))
    os.makedirs(deep)
    rig.check(len(os.path.join(deep, "vorn.ini")) == 1023, "deep directory of the wrong length")
    rig.shutil.copy(bad_engine.exe, os.path.join(deep, "vorn"))
    rig.shutil.copy(bad_engine.ini_path, os.path.join(deep, "vorn.ini"))
    p = rig.subprocess.run([os.path.join(deep, "vorn"), tone], capture_output=True, timeout=30,
                           cwd="/", env=bad_engine.env())
    rig.check(b"audio_init(): Driver specified is not valid" in p.stdout,
              "vorn.ini of a 1023-character path was not read:\n%r" % p.stdout)

    # An empty first playlist ends like an exhausted one.
    open(prog.path("empty.m3u"), "wb").close()
    rc, out, err = prog.run(["empty.m3u"], timeout=30)
    rig.check(rc == 255, "empty playlist: exit %d\n%s" % (rc, out))

    # Files that are no music at all: never a crash or a hang.
    with open(prog.path("random.mp3"), "wb") as f:
        f.write(os.urandom(200000))
    open(prog.path("empty.mp3"), "wb").close()
    with open(tone, "rb") as f:
        data = f.read()
    with open(prog.path("truncated.mp3"), "wb") as f:
        f.write(data[:len(data) // 3])
    with open(prog.path("id3big.mp3"), "wb") as f:
        # An ID3v2 header that claims about 200 MB (syncsafe size), then the tone.
        f.write(b"ID3\x03\x00\x00" + bytes([0x5f, 0x7f, 0x7f, 0x7f]) + data)
    for name in ("random.mp3", "empty.mp3", "truncated.mp3", "id3big.mp3"):
        rc, out, err = prog.run([name], timeout=30)
        rig.check(rc in (0, 255), "%s: exit %d (crash?)\n%s\n%s" % (name, rc, out, err))
    print("ok")


main()
