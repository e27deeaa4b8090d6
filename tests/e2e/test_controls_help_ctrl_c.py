"""F1 in the terminal shows the help screen with its fixed text and the current track;
Ctrl+C then ends the player and leaves the terminal in the mode it had before."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

HELP = [
    "Standard keys:",
    "ESC     = Quit VORN                          F1 = Display this help",
    "ENTER   = Next track                  BACKSPACE = Previous track",
    "RIGHT   = Forward several tracks           LEFT = back several tracks",
    "X       = Next playlist                       Z = Previous playlist",
    "[       = Rewind                              ] = Fast-forward",
    "+       = Increase Volume                     - = Decrease volume",
    "S       = Surround on/off                     G = Graphics on/off",
    "NUMLOCK = Random on/off                       C = Continuous on/off",
    "V       = Toggle time elapsed/remaining       P = Pause/Unpause",
    "",
    "Keypad:",
    "Use numbers to select a track.",
    "/       = Surround on/off                     * = Pause/Unpause",
    "+       = Increase volume                     - = Decrease volume",
    "ENTER   = Next track                          . = Previous track",
    "",
    "Whilst in graphics mode:",
    "T       = Scroll track title once             B = Sync to beats on/off",
    "TAB     = Save screenshot",
    "",
    "",
    "1. Quiet Song",
]


def main():
    p = rig.Program()
    rig.make_mp3(p.path("Quiet_Song.mp3"), 440, 20)
    before, after = p.path("before.stty"), p.path("after.stty")
    # Ctrl+C ends only the player; the terminal's mode is kept before and after it runs.
    t = rig.Tmux(p, ["Quiet_Song.mp3"], height=40, before="trap true INT; stty -g > %s" % rig._quote(before),
                 after="stty -g > %s" % rig._quote(after))
    t.wait_for("1. Quiet Song")
    time.sleep(1)
    t.keys("F1")
    screen = t.wait_for("TAB     = Save screenshot")
    time.sleep(0.5)
    screen = t.screen()
    lines = [l.rstrip() for l in screen.splitlines()]
    rig.check(HELP[0] in lines, "no help heading:\n" + screen)
    start = lines.index(HELP[0])
    got = lines[start:start + len(HELP)]
    # the status line follows the track line on the same row as its last character
    got[-1] = got[-1][:len(HELP[-1])]
    rig.check(got == HELP, "help screen differs:\n%s\nwanted:\n%s" % ("\n".join(got), "\n".join(HELP)))

    t.keys("C-c")
    code = t.exit_code()
    rig.check(code != 0, "Ctrl+C ended with 0")
    end = time.time() + 5
    while time.time() < end and not os.path.exists(after):
        time.sleep(0.1)
    time.sleep(0.2)
    with open(before) as f:
        b = f.read().strip()
    with open(after) as f:
        a = f.read().strip()
    rig.check(b == a, "terminal mode not restored after Ctrl+C:\nbefore %s\nafter  %s" % (b, a))
    print("ok")


if __name__ == "__main__":
    main()
