"""The GUI's Playlist window lists the playlist that plays: after the previous-playlist key
and after a playlist chosen by its typed number (Alt+digit in the terminal), the list holds
that playlist's entries, numbered from 001."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

# The Playlist window's list area in the window: the window stands at (320, 140), its list
# box at (10, 10) of the client area, which starts 4 pixels in and below the 12-pixel title
# bar; line n is drawn from (lx + 2, ly + 2 + 10 n), 8 pixels high.
LX, LY = 320 + 4 + 10, 140 + 4 + 12 + 10
TEXT = (0, 0, 0)  # palette entry 253, the texts' colour


def lines_shown(px):
    """How many of the list's 18 lines hold text."""
    count = 0
    for n in range(18):
        top = LY + 2 + 10 * n
        if any(px[y][x] == TEXT for y in range(top, top + 8) for x in range(LX + 2, LX + 2 + 40)):
            count += 1
    return count


def main():
    p = rig.Program()
    lists = {"three.m3u": ["a1.mp3", "a2.mp3", "a3.mp3"], "four.m3u": ["b1.mp3", "b2.mp3", "b3.mp3", "b4.mp3"]}
    for name, entries in lists.items():
        for entry in entries:
            rig.make_mp3(p.path(entry), rig.TONES[entry[0]], 30)
        with open(p.path(name), "w") as f:
            f.write("\n".join(entries) + "\n")
    t = rig.Tmux(p, ["-gui", "three.m3u", "four.m3u"])
    win = rig.x_window("vorn")
    rig.x_wait_picture(win, lambda px: lines_shown(px) == 3, "the first playlist's 3 lines")
    for keys, count, what in (("x", 4, "the next playlist (key x)"), ("z", 3, "the previous playlist (key z)"),
                              ("M-2", 4, "the playlist chosen by Alt+2")):
        t.keys(keys)
        rig.x_wait_picture(win, lambda px: lines_shown(px) == count, "%d lines after %s" % (count, what))
    t.keys("Escape")
    code = t.exit_code()
    rig.check(code == 0, "exit code %d after ESC:\n%s" % (code, t.screen()))
    print("ok")


if __name__ == "__main__":
    main()
