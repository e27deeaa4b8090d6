"""ID3v1 tags: a tagged generated file prints the tag block exactly (marker in mixed case,
trailing blanks kept, control bytes shown as '?'), a file without a tag prints none, and
"-noid3" prints no block at all."""
import rig


def tag(marker, title, artist, album, year, comment, track, genre, pad=b" "):
    """The 128 bytes of an ID3v1 tag, each field padded to its length."""
    def field(s, n):
        return s[:n] + pad * (n - len(s[:n]))
    return (marker + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
            field(comment, 29) + bytes([track, genre]))


def block(title, artist, album, year, comment, genre):
    return ("\n==== id3 tag info ====\n"
            "Title  : %s\nArtist : %s\nAlbum  : %s\nYear   : %s\nComment: %s\nGenre  : %s\n\n"
            % (title, artist, album, year, comment, genre))


def main():
    prog = rig.Program(ini={("options", "beautify_filenames"): "no"})
    tagged = rig.make_mp3(prog.path("tagged.mp3"), seconds=0.5)
    with open(tagged, "ab") as f:
        f.write(tag(b"TaG", b"Night \x1b[2J Drive", b"The Testers", b"Fixtures", b"2026",
                    b"made by sox", 3, 52))
    odd = rig.make_mp3(prog.path("odd.mp3"), seconds=0.5)
    with open(odd, "ab") as f:
        # Zero padding, a genre without a name, a Latin-1 letter.
        f.write(tag(b"tag", b"Caf\xe9", b"Solo", b"", b"", b"", 0, 200, pad=b"\0"))
    plain = rig.make_mp3(prog.path("plain.mp3"), seconds=0.5)

    rc, out, err = prog.run([tagged, odd, plain], timeout=40)
    rig.check(rc == 255, "end of the tracks: exit %d\n%s" % (rc, out))
    want = block("Night ?[2J Drive" + " " * 14, "The Testers" + " " * 19, "Fixtures" + " " * 22,
                 "2026", "made by sox" + " " * 18, "Electronic")
    rig.check(want in out, "tag block of tagged.mp3 differs; expected\n%r\nin\n%r" % (want, out))
    rig.check("\x1b" not in out, "an escape byte from the tag reached the terminal")
    want = block("Caf\xe9", "Solo", "", "", "", "NONE")
    rig.check(want in out, "tag block of odd.mp3 differs; expected\n%r\nin\n%r" % (want, out))
    rig.check(out.count("==== id3 tag info ====") == 2, "plain.mp3 has no tag but printed a block:\n" + out)
    rig.check("\n3. plain.mp3\n" in out, "the third track did not play:\n" + out)
    # The block comes before the track line of its file.
    rig.check(out.index("Title  : Caf") < out.index("\n2. odd.mp3\n"), "block after its track line:\n" + out)

    rc, out, err = prog.run(["-noid3", tagged], timeout=30)
    rig.check(rc == 255, "-noid3: exit %d\n%s" % (rc, out))
    rig.check("id3 tag info" not in out and "Title  :" not in out, "-noid3 printed a block:\n" + out)
    rig.check("\n1. tagged.mp3\n" in out, "-noid3: the track did not play:\n" + out)
    rig.check(err == "", "stderr: %r" % err)
    print("ok")


main()
