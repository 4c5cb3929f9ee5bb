#!/usr/bin/env python3
"""The asset generator: what it writes from a manifest, and the manifests it refuses.

    make_assets_test.py GENERATOR

Runs the generator on small manifests in a temporary folder: the language file holds key=value lines
with line breaks as "<br>"; every theme.csv line has six fields and the file ends with a line break;
pictures are 32-bit TGA files, the lq ones at half the hq size, a narrow one as wide as it says; a name dropped from the manifest is
removed on the next run; the parts under manifest.d/ are joined and a name given twice is refused; a text holding "=" or "//" and a picture leaving the theme folder are refused.
Prints "N passed, N failed".
"""
import os
import struct
import subprocess
import sys
import tempfile

GOOD = """
[language]
file = "english"
[language.texts]
hello = "Hello<br>there"
two_lines = \"\"\"One
Two\"\"\"
[theme]
name = "black"
qualities = ["hq", "lq"]
[[theme.styles]]
name = "small"
size = 9
[[theme.styles]]
name = "body"
size = 10.5
colour = "color.red"
align = "centre"
italic = true
font = "[app_theme]/fonts/body.ttf"
[[theme.pictures]]
name = "elements/blank"
drawing = "album_blank"
size = 32
"""

results = []


def check(name, got, expected):
    results.append(got == expected)
    print(("ok " if got == expected else "FAIL ") + name + ("" if got == expected else f": got {got!r}, expected {expected!r}"))


def run(generator, folder, manifest):
    path = os.path.join(folder, "manifest.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(manifest)
    return subprocess.run([sys.executable, generator, path, os.path.join(folder, "bin"), os.path.join(folder, "stamp")],
                          capture_output=True, text=True)


def read(folder, name, mode="r"):
    with open(os.path.join(folder, "bin", name), mode) as f:
        return f.read()


def main():
    generator = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        check("good manifest runs", run(generator, folder, GOOD).returncode, 0)
        check("language lines", read(folder, "language/english.lang"), "hello=Hello<br>there\ntwo_lines=One<br>Two\n")
        csv = read(folder, "theme/black/theme.csv")
        check("style lines, six fields, final line break", csv,
              "small,9,0xffffffff,left,0,\nbody,10.5,color.red,centre,1,[app_theme]/fonts/body.ttf\n")
        check("quality folders hold the styles", read(folder, "theme/black/lq/theme.csv"), csv)
        hq = read(folder, "theme/black/hq/elements/blank.tga", "rb")
        lq = read(folder, "theme/black/lq/elements/blank.tga", "rb")
        check("hq picture: 32-bit true colour 32x32", struct.unpack("<2xB9xHHB", hq[:17]), (2, 32, 32, 32))
        check("lq picture: half the size", struct.unpack("<12xHH", lq[:16]), (16, 16))
        check("picture size in bytes", len(hq), 18 + 32 * 32 * 4)
        # A picture may be narrower than it is high: the width is given beside the size.
        narrow = GOOD + '[[theme.pictures]]\nname = "bar/divider"\ndrawing = "toolbar_divider"\nsize = 40\nwidth = 6\n'
        check("narrow picture runs", run(generator, folder, narrow).returncode, 0)
        check("narrow picture: hq 6x40, lq 3x20",
              (struct.unpack("<12xHH", read(folder, "theme/black/hq/bar/divider.tga", "rb")[:16]),
               struct.unpack("<12xHH", read(folder, "theme/black/lq/bar/divider.tga", "rb")[:16]),
               len(read(folder, "theme/black/hq/bar/divider.tga", "rb"))), ((6, 40), (3, 20), 18 + 6 * 40 * 4))
        run(generator, folder, GOOD.replace('[[theme.pictures]]\nname = "elements/blank"\ndrawing = "album_blank"\nsize = 32\n', ""))
        check("dropped picture removed", os.path.exists(os.path.join(folder, "bin/theme/black/hq/elements/blank.tga")), False)
    for name, bad in (("text with =", 'a = "x=y"'), ("text with //", 'a = "http://x"')):
        with tempfile.TemporaryDirectory() as folder:
            done = run(generator, folder, f'[language]\nfile = "english"\n[language.texts]\n{bad}\n')
            check(f"refused: {name}", (done.returncode, "cannot be written" in done.stderr), (1, True))
    with tempfile.TemporaryDirectory() as folder:
        done = run(generator, folder, '[theme]\nname = "black"\n[[theme.pictures]]\nname = "../../x"\ndrawing = "toggle"\n')
        check("refused: picture outside the theme", (done.returncode, os.path.exists(os.path.join(folder, "x.tga"))), (1, False))
    # Parts under manifest.d/ join the main file; a name given twice anywhere is refused.
    part = '[language.texts]\nbye = "Bye"\n[[theme.styles]]\nname = "big"\nsize = 30\n'
    for name, extra, expected in (("part joined", part, 0), ("refused: text named twice", '[language.texts]\nhello = "x"\n', 1),
                                  ("refused: style named twice", '[[theme.styles]]\nname = "small"\nsize = 3\n', 1)):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "manifest.d"))
            with open(os.path.join(folder, "manifest.d", "area.toml"), "w", encoding="utf-8") as f:
                f.write(extra)
            done = run(generator, folder, GOOD)
            check(name, done.returncode, expected)
            if expected == 0:
                check("part's text and style written", ("bye=Bye" in read(folder, "language/english.lang"),
                                                       "big,30," in read(folder, "theme/black/theme.csv")), (True, True))
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
