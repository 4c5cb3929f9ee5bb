#!/usr/bin/env python3
"""The library on file and folder names a Linux file system allows and Windows does not: a name is
any bytes but "/" and NUL, so it may hold "\\" or bytes that are not UTF-8.

    scanner_names_test.py --lib DIR --scanner PROGRAM --peer PROGRAM [--engine ENGINE] GROUP

Groups (one ctest each):
  scan    the scanner alone: every such music file is indexed with its length and tags, under the
          name the runtime lists it by, and a rescan reads no tag again and keeps every row
  engine  the engine with the real scanner beside it: an album in a folder named with "\\" and one
          named in Latin-1 play, and a track dropped into the "\\" folder while the engine runs is
          scanned in by the folder watch
"""
import os
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree
_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, _HERE)
sys.path.insert(0, os.path.join(_HERE, "..", "engine"))
sys.path.insert(0, os.path.join(_HERE, "..", "fixtures"))
import make_library  # noqa: E402
import scanner_home  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
from scanner_home import make_database, query  # noqa: E402
from engine_library_test import packet_index, packet_with, send, setting, shut_down, start_engine  # noqa: E402


# The files below the music folder (bytes, as the file system holds them) and their titles.
ODD_FILES = {
    b"plain.mp3": "Plain",
    b"back\\slash.mp3": "Back Slash",
    b"a\\b/inner.mp3": "Inner",
    b"caf\xe9.mp3": "Cafe Latin",               # Latin-1, not UTF-8
    b"d\xe9j\xe0 vu/deep.mp3": "Deep",          # a folder named in Latin-1
    b"caf\xc3\xa9 utf8.mp3": "Cafe Utf8",       # UTF-8, for comparison
}
# The folders of the engine group's two albums, below the music folder.
SLASH_FOLDER = b"Slash \\ Band"
LATIN_FOLDER = b"Caf\xe9 Band"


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


def group_scan(home):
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
          [line for line in first.output if P.log_no_duration in line], [])
    rows = tracks(db, home.music)
    check("first scan: every file has a row with its title",
          {path: row[0] for path, row in rows.items()}, expected)
    check("first scan: every row has a length and is live",
          sorted(path for path, row in rows.items() if not row[1] or row[2] != 0), [])

    again = home.scan(args)
    check("rescan: exit status", again.status, 0)
    check("rescan: no tag read again", again.tags_read(), [])
    check("rescan: every row kept, ids included", tracks(db, home.music), rows)


def track(folder, name, title, album, number):
    """Encodes a tagged track at folder/name (bytes below the music folder is fine)."""
    path = os.path.join(folder, name).decode("utf-8", "surrogateescape")
    make_library.encode(path, make_library.full_tags(title, "Odd Names", album, 2020, number, "(17)"))


def play_album(ui, db, album, title):
    """Plays the album; the play mode it reports, once it names the first track."""
    albums = query(db, "SELECT [id] FROM [album] WHERE [title] = ?", (album,))
    if not albums:
        return "no album " + album
    start = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=albums[0][0]))
    return packet_with(ui, P.ack(P.ack_changed_play_mode, title=title), start).get(P.packet_key_state)


def group_engine(home):
    engine_program, peer_program = home.options.engine, home.options.peer
    music = os.fsencode(home.music)
    slash, latin = os.path.join(music, SLASH_FOLDER), os.path.join(music, LATIN_FOLDER)
    os.makedirs(slash)
    os.makedirs(latin)
    track(slash, b"01 One\\Two.mp3", "Slash One", "Slash Album", "1/2")
    track(latin, b"01 Caf\xe9.mp3", "Latin One", "Latin Album", "1/1")
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = start_engine(home, engine_program, ui, "engine", "1")
    db = setting(home, "active_db")
    check("both tracks are in the library",
          sorted(t for (t,) in query(db, "SELECT [title] FROM [tracks] WHERE [duration] > 0")),
          ["Latin One", "Slash One"])
    check("the album in the folder named with a backslash plays", play_album(ui, db, "Slash Album", "Slash One"),
          P.play_mode_play)
    check("the album named in Latin-1 plays", play_album(ui, db, "Latin Album", "Latin One"),
          P.play_mode_play)

    # A track dropped into the folder named with a backslash is scanned in by the folder's rescan.
    made = os.path.join(os.fsencode(home.root), b"02 Late.mp3")
    track(os.path.dirname(made), os.path.basename(made), "Late", "Slash Album", "2/2")
    start = len(ui.packets())
    os.rename(made, os.path.join(slash, b"02 Late.mp3"))
    found = []
    for _ in range(5):
        start = packet_index(ui, P.eng(P.eng_local_scan_done), start) + 1
        found = query(db, "SELECT [title] FROM [tracks] WHERE [filename] = '02 Late.mp3'")
        if found:
            break
    check("a track dropped into the folder named with a backslash is scanned in", found, [("Late",)])
    shut_down(ui, engine, "engine")


GROUPS = {"scan": group_scan, "engine": group_engine}


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("--engine")
    parser.add_argument("group", choices=sorted(GROUPS))
    options = parser.parse_args()
    peers.run_scenario(scanner_home.ScannerHome(options), GROUPS[options.group])
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
