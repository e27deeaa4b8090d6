"""Signals and the standard streams: SIGTERM, SIGINT and SIGHUP end the player by the same
signal (never by an abort inside the library), with what it printed delivered; output to a pipe
arrives line by line; closed standard streams are opened on /dev/null; a lost X server gives one
line and exit code 255."""
import os
import signal
import subprocess
import time

import rig


def read_until(proc, text, timeout=10):
    """Reads the player's standard output (a pipe) until `text` came; all that came."""
    return rig.read_fd(proc.stdout.fileno(), text, timeout)


def signalled(prog, args, sig, settle=0.4):
    """Starts the player, waits for its track line on the pipe (line buffered: it comes while
    the track plays) or, with the window, for the window; sends `sig`; (exit status, all
    output, stderr)."""
    p = prog.start(args)
    if "-g" in args:
        rig.x_window("vorn", proc=p)
        early = read_until(p, b"disabled.\n")
    else:
        early = read_until(p, b"1. tone")
        rig.check(b"1. tone" in early, "no track line on the pipe while playing: %r" % early[-300:])
    time.sleep(settle)
    p.send_signal(sig)
    try:
        out, err = p.communicate(timeout=15)
    except subprocess.TimeoutExpired:
        p.kill()
        rig.fail("%s did not end the player" % sig)
    return p.returncode, early + out, err


def main():
    prog = rig.Program()
    tone = rig.make_mp3(prog.path("tone.mp3"), seconds=20)

    # Each ends the player by that very signal, in text mode and with the window, and the
    # lines printed before it are all there. Several SIGTERMs with the window: the library's
    # own handler used to abort now and then while its X thread was in a round trip.
    for args, sig in (([tone], signal.SIGTERM), ([tone], signal.SIGINT), ([tone], signal.SIGHUP),
                      (["-g", tone], signal.SIGINT)) + tuple((["-g", tone], signal.SIGTERM) for _ in range(6)):
        rc, out, err = signalled(prog, args, sig, settle=0.2)
        rig.check(rc == -sig, "%s %s: exit status %d, not the signal" % (sig.name, args[0], rc))
        rig.check(out.startswith(b"\n<------------------------------ V O R N"), "%s: the banner is lost" % sig.name)
        rig.check(b"Shutting down Allegro" not in err, "%s: the library's handler ran: %r" % (sig.name, err))

    # Playlists that are no plain files: a FIFO nobody writes to reads as empty (open() used
    # to wait for a writer, deaf to every signal), and a playlist that never ends (/dev/zero)
    # is still left at SIGTERM.
    os.mkfifo(prog.path("fifo.m3u"))
    os.symlink("/dev/zero", prog.path("zero.m3u"))
    rc, out, err = prog.run(["fifo.m3u", tone, "-skip", "1"], timeout=20)
    rig.check(rc == 255 and "Reading playlist from fifo.m3u" in out, "FIFO playlist: exit %d\n%s" % (rc, out))
    p = prog.start(["zero.m3u"])
    read_until(p, b"Reading playlist from zero.m3u")
    p.send_signal(signal.SIGTERM)
    try:
        p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        rig.fail("SIGTERM did not end the reading of an endless playlist")
    rig.check(p.returncode == -signal.SIGTERM, "endless playlist: exit status %d" % p.returncode)

    # A closed pipe ends the player quietly, by SIGPIPE, as soon as it writes again.
    p = subprocess.Popen("%s %s | head -c 1 >/dev/null; echo ${PIPESTATUS[0]}" % (prog.exe, tone), shell=True,
                         executable="/bin/bash", stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=prog.env(), cwd=prog.dir)
    try:
        out, err = p.communicate(timeout=15)
    except subprocess.TimeoutExpired:
        p.kill()
        rig.fail("the player went on playing into a closed pipe")
    rig.check(out.strip() == b"%d" % (128 + signal.SIGPIPE), "closed pipe: status %r" % out)
    rig.check(err == b"", "closed pipe: something on stderr: %r" % err)

    # Closed standard streams: 0, 1 and 2 are /dev/null while it plays (with -keypadhack the
    # key reader reads descriptor 0: never the X socket or a file).
    p = subprocess.Popen("exec %s -keypadhack %s <&- >&- 2>&-" % (prog.exe, tone), shell=True,
                         env=prog.env(), cwd=prog.dir)
    time.sleep(1.5)
    targets = [os.readlink("/proc/%d/fd/%d" % (p.pid, fd)) for fd in (0, 1, 2)]
    rig.check(p.poll() is None, "with its standard streams closed the player ended (%s)" % p.returncode)
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=15)
    rig.check(targets == ["/dev/null"] * 3, "standard streams while playing: %s" % targets)
    rig.check(p.returncode == -signal.SIGTERM, "closed streams: exit status %d" % p.returncode)

    # The X server goes away: one clear line, exit code 255; with the window and in text mode.
    for args in (["-g", tone], [tone]):
        xvfb, display = rig._start_xvfb(30000 + os.getpid() % 9000)
        rig.check(xvfb is not None, "no second X server")
        p = prog.start(args, env={"DISPLAY": display})
        read_until(p, b"1. tone" if "-g" not in args else b"disabled.\n")
        time.sleep(0.5)
        xvfb.kill()
        xvfb.wait()
        try:
            out, err = p.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            p.kill()
            rig.fail("%s: the player did not notice the X server going away" % args[0])
        lines = [l for l in (out + err).decode("latin-1").splitlines() if "X server" in l]
        rig.check(p.returncode == 255, "X server gone (%s): exit %d\n%s" % (args[0], p.returncode, out[-300:]))
        rig.check(len(lines) == 1 and "lost" in lines[0], "X server gone: %r" % (out + err)[-300:])
    print("ok")


main()
