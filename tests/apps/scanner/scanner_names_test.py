#!/usr/bin/env python3
"""The scanner on file and folder names a Linux file system allows and Windows does not: a name is
any bytes but "/" and NUL, so it may hold "\\" or bytes that are not UTF-8. Every such music file is
indexed with its length and tags, under the name the runtime lists it by, and a rescan keeps its row.

    scanner_names_test.py --lib DIR --assets DIR --scanner PROGRAM --peer PROGRAM
"""
import os
import sqlite3
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree
_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, _HERE)
sys.path.insert(0, os.path.join(_HERE, "..", "fixtures"))
import make_library  # noqa: E402
import scanner_home  # noqa: E402
from peers import check, results  # noqa: E402
from scanner_home import make_database, query  # noqa: E402

NO_DURATION = "removing file track due to no duration"

# The files below the music folder (bytes, as the file system holds them) and their titles.
ODD_FILES = {
    b"plain.mp3": "Plain",
    b"back\\slash.mp3": "Back Slash",
    b"a\\b/inner.mp3": "Inner",
    b"caf\xe9.mp3": "Cafe Latin",               # Latin-1, not UTF-8
    b"d\xe9j\xe0 vu/deep.mp3": "Deep",          # a folder named in Latin-1
    b"caf\xc3\xa9 utf8.mp3": "Cafe Utf8",       # UTF-8, for comparison
}


def listed(name):
    """The text the runtime lists a name by: UTF-8 decoded, and each byte outside a well-formed
    UTF-8 sequence as the character U+EF00 + byte."""
    text = name.decode("utf-8", "surrogateescape")
    return "".join(chr(0xEF00 + ord(c) - 0xDC00) if 0xDC80 <= ord(c) <= 0xDCFF else c for c in text)


def tracks(db, music):
    """{path below the music folder (listed form): (title, duration, delflag, id)}."""
    rows = query(db, "SELECT folder, filename, title, duration, delflag, id FROM tracks")
    return {os.path.relpath(os.path.join(folder, filename), music): (title, duration, delflag, tid)
            for folder, filename, title, duration, delflag, tid in rows}


def main():
    options = scanner_home.argument_parser().parse_args()
    home = scanner_home.ScannerHome(options)
    try:
        music = os.fsencode(home.music)
        for name, title in ODD_FILES.items():
            path = os.path.join(music, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            make_library.encode(path.decode("utf-8", "surrogateescape"), {"title": title}, seconds=2.5)
        os.makedirs(home.cache, exist_ok=True)
        make_database(os.path.join(home.cache, "active.db"))
        args = [f"dir={home.cache}", "mdb=active.db", "cdb=library.db"]
        db = os.path.join(home.cache, "library.db")
        expected = {listed(name): title for name, title in ODD_FILES.items()}

        first = home.scan(args)
        check("first scan: exit status", first.status, 0)
        check("first scan: one completion", first.finished, 1)
        check("first scan: no file dropped for want of a length",
              [line for line in first.output if NO_DURATION in line], [])
        rows = tracks(db, home.music)
        check("first scan: every file has a row with its title",
              {path: row[0] for path, row in rows.items()}, expected)
        check("first scan: every row has a length and is live",
              sorted(path for path, row in rows.items() if not row[1] or row[2] != 0), [])

        again = home.scan(args)
        check("rescan: exit status", again.status, 0)
        check("rescan: no tag read again", again.tags_read(), [])
        check("rescan: every row kept, ids included", tracks(db, home.music), rows)
    except AssertionError as failure:
        print(f"FAIL {failure}")
        results.append(False)
    finally:
        home.close()
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
