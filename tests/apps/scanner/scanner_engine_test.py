#!/usr/bin/env python3
"""The scanner program end to end: orvellescanner scans a library generated at test time in a fake
HOME while a stand-in peer listens as the user interface; the database it filled is read with sqlite3.

    scanner_engine_test.py --lib DIR --scanner PROGRAM --peer PROGRAM GROUP

Groups (one ctest each, so they run side by side):
  first_scan  the fixture library into a copy: exit 0, the active file untouched, tracks, albums,
              artists and pictures as the library's tags give them, links not followed, rising
              progress ending at 1, one completion
  rescans     unchanged rescans read no tag and keep every row; playlists keep their pairs through
              three rescans; a renamed folder changes only its own rows
  quit        a second scanner while one scans ends at once (status 5); the quit file during a scan: no
              completion, the file gone, the program gone soon after; SIGTERM during a scan: the
              same, status 0 and no journal left behind
  failures    a library folder missing (and unreadable, unless run as root): its rows stay, the scan
              fails (non-zero exit, no completion)
  mutated     hundreds of damaged music files: the scanner completes, neither crashing nor hanging
  arguments   bad arguments and databases: non-zero exit, why in the log, no file made or changed,
              no message sent; without a copy the active file itself is scanned
"""
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import library_model  # noqa: E402
import scanner_home  # noqa: E402
from library_model import fold  # noqa: E402
from scanner_home import file_hash, make_database, query  # noqa: E402
from peers import check, results  # noqa: E402
import protocol as P  # noqa: E402


def scan_args(home, cdb="library.db", mdb="active.db"):
    return [f"dir={home.cache}", f"mdb={mdb}", f"cdb={cdb}"]


def completed(name, scan):
    """The checks every completed scan passes."""
    check(f"{name}: exit status", scan.status, 0)
    check(f"{name}: one completion", scan.finished, 1)
    check(f"{name}: no failure logged", scan.failures(), [])
    values = [float(v) for v in scan.progress]
    check(f"{name}: progress never falls", all(a <= b for a, b in zip(values, values[1:])), True)
    check(f"{name}: progress starts at 0.01 and ends at 1", (scan.progress[:1], scan.progress[-1:]), (["0.01"], ["1"]))


def failed(name, scan, status=None):
    """The checks every scan that could not complete passes."""
    if status is None:
        check(f"{name}: exit status is not 0", scan.status not in (0, None) and scan.status > 0, True)
    else:
        check(f"{name}: exit status", scan.status, status)
    check(f"{name}: no completion", scan.finished, 0)
    check(f"{name}: why is logged", len(scan.failures()) > 0, True)


def track_rows(db, music):
    """{path below the library: row dict} of the tracks table (folder and file name joined)."""
    rows = query(db, "SELECT t.id, t.folder, t.filename, t.title, t.track_no, t.genre, t.album_id, t.artist_id, "
                     "t.delflag, ar.name, al.title, al.year, al.album_artist FROM tracks t "
                     "LEFT JOIN artist ar ON ar.id = t.artist_id LEFT JOIN album al ON al.id = t.album_id")
    found = {}
    for (tid, folder, filename, title, track_no, genre, album_id, artist_id, delflag, artist, album, year,
         album_artist) in rows:
        path = os.path.relpath(os.path.join(folder, filename), music)
        found[path] = {"id": tid, "folder": folder, "title": title, "track_no": track_no, "genre": genre,
                       "album_id": album_id, "artist_id": artist_id, "delflag": delflag, "artist": artist,
                       "album": album, "year": year, "album_artist": album_artist}
    return found


def genres(db):
    return dict(query(db, "SELECT id, genre FROM genre_lookup"))


def run_first_scan(home):
    manifest = home.make_library(None, "--outside", os.path.join(home.root, "outside"))
    os.makedirs(home.cache, exist_ok=True)
    active = os.path.join(home.cache, "active.db")
    make_database(active)
    before = (file_hash(active), os.stat(active).st_mtime_ns)
    scan = home.scan(scan_args(home))
    completed("first scan", scan)
    check("first scan: the active database is untouched", (file_hash(active), os.stat(active).st_mtime_ns), before)
    db = os.path.join(home.cache, "library.db")
    tracks = track_rows(db, home.music)
    model = library_model.expected_tracks(manifest, genres(db))

    # Tracks: every known file once, with the texts its tags give.
    check("tracks: every music file the model knows has a row", sorted(p for p in model if p not in tracks), [])
    for what in ("title", "track_no", "year"):
        check(f"tracks: {what} as tagged",
              {p: tracks[p][what] for p in model if p in tracks},
              {p: model[p][what] for p in model if p in tracks})
    check("tracks: artist as tagged", {p: fold(tracks[p]["artist"] or "") for p in model if p in tracks},
          {p: fold(model[p]["artist"]) for p in model if p in tracks})
    check("tracks: album as tagged", {p: fold(tracks[p]["album"] or "") for p in model if p in tracks},
          {p: fold(model[p]["album"]) for p in model if p in tracks})
    check("tracks: genre, numbered genres by name",
          {p: tracks[p]["genre"] for p in model if p in tracks and model[p]["genre"] is not None},
          {p: model[p]["genre"] for p in model if p in tracks and model[p]["genre"] is not None})
    others = sorted(p for p in tracks if p not in model and not p.startswith("Broken/"))
    check("tracks: nothing else (no link followed, no other file type, nothing outside)", others, [])
    check("tracks: zero-byte files have no row", [p for p in tracks if p in ("Broken/empty.mp3", "Broken/empty.m4a")], [])
    check("tracks: every row was read and is live",
          [p for p, t in tracks.items() if t["title"] is None or t["delflag"] != 0 or t["album_id"] in (None, -1)], [])

    # Albums: one per title and year, the compilation rule, the album keys.
    albums = query(db, "SELECT id, album_id, album_artist, title, year, album_art FROM album")
    by_key = {}
    for row in albums:
        by_key.setdefault((fold(row[3] or ""), row[4]), []).append(row)
    expected = library_model.expected_albums(model)
    check("albums: one row per title and year", sorted(k for k in expected if len(by_key.get(k, [])) != 1), [])
    check("albums: album artists (compilations, and compilations given back to their main artist)",
          {k: fold(by_key[k][0][2]) for k in expected if len(by_key.get(k, [])) == 1},
          {k: fold(v[0]) for k, v in expected.items() if len(by_key.get(k, [])) == 1})
    check("albums: keys from the first album artist, title and year",
          sorted(k for k, v in expected.items() if len(by_key.get(k, [])) == 1 and int(by_key[k][0][1]) not in v[1]), [])
    for k, (_, _, paths) in expected.items():
        if len(by_key.get(k, [])) == 1:
            wrong = [p for p in paths if p in tracks and tracks[p]["album_id"] != by_key[k][0][0]]
            if wrong:
                check(f"albums: the tracks of {k} are on it", wrong, [])
    extra = [row for row in albums if (fold(row[3] or ""), row[4]) not in expected]
    stray = [row for row in extra if any(t["album_id"] == row[0] and not p.startswith("Broken/")
                                         for p, t in tracks.items())]
    check("albums: no other album holds a known file", stray, [])
    check("albums: every album has tracks",
          [row for row in albums if not any(t["album_id"] == row[0] for t in tracks.values())], [])

    # Artists: each track artist once, none without tracks.
    artists = query(db, "SELECT id, name FROM artist")
    names = [fold(n) for _, n in artists]
    check("artists: every track artist once", sorted(a for a in {fold(t["artist"]) for t in model.values()}
                                                     if names.count(a) != 1), [])
    check("artists: every artist has tracks",
          [n for i, n in artists if not any(t["artist_id"] == i for t in tracks.values())], [])

    # Album pictures.
    pictures = {}
    for k, rows in by_key.items():
        if len(rows) == 1:
            pictures[rows[0][3]] = rows[0][5] or ""
    for title, (_, names_allowed) in library_model.FIXTURE_PICTURES.items():
        art = pictures.get(title, "")
        check(f"album art: {title} has its picture", (os.path.basename(art) in names_allowed, os.path.isfile(art)),
              (True, True))
    blank = sorted(t for t, art in pictures.items() if t not in library_model.FIXTURE_PICTURES
                   and "album_blank" not in art)
    check("album art: albums without a picture get the blank image", blank, [])
    return manifest, scan


def group_first_scan(home):
    run_first_scan(home)


def snapshot(db):
    return (query(db, "SELECT * FROM tracks ORDER BY id"), query(db, "SELECT * FROM album ORDER BY id"),
            query(db, "SELECT * FROM artist ORDER BY id"))


# The playlists' pairs as their files name them (entries that name no library file are dropped).
GOLDEN_PLAYLISTS = {
    ("Playlists", "mix.m3u", "M3U"): [
        "The Examples/First Light (2001)/01 Morning.mp3", "Café Müller/Été/01 Crème brûlée.mp3",
        "Playlists/local song.mp3", "東京バンド/夜明け/01 桜.m4a", "O'Brien/Don't Stop/01 It's 100% _real_.mp3"],
    ("Playlists", "party.wpl", "WPL"): [
        "Various Artists/Hits 2005/02 Second Hit.mp3", "Compilations/Summer Mix/01 Sun.mp3",
        "Playlists/local song.mp3", "50%/Half%/01 Half.mp3"],
}


def add_playlists(db, music, tracks):
    """Records the golden playlists and their pairs as the playlist reader leaves them."""
    import sqlite3
    with sqlite3.connect(db) as conn:
        for (folder, filename, kind), entries in GOLDEN_PLAYLISTS.items():
            cursor = conn.execute("INSERT INTO playlist (folder, filename, type, title, last_updated, delflag, visible) "
                                  "VALUES (?, ?, ?, ?, ?, 0, 1)",
                                  (os.path.join(music, folder), filename, kind, filename, 1700000000))
            for path in entries:
                conn.execute("INSERT INTO playlist_track (playlist_id, track_id, delflag) VALUES (?, ?, 0)",
                             (cursor.lastrowid, tracks[path]["id"]))


def playlist_pairs(db, music):
    rows = query(db, "SELECT p.filename, t.folder, t.filename FROM playlist p JOIN playlist_track pt "
                     "ON pt.playlist_id = p.id LEFT JOIN tracks t ON t.id = pt.track_id ORDER BY pt.id")
    pairs = {}
    for playlist, folder, filename in rows:
        pairs.setdefault(playlist, []).append(os.path.relpath(os.path.join(folder, filename), music)
                                              if folder else None)
    return pairs


def group_rescans(home):
    manifest, first = run_first_scan(home)
    db = os.path.join(home.cache, "library.db")
    music_files = {e["path"] for e in manifest if e["kind"] in ("tagged", "short", "untagged")}
    check("first scan: tags read of every known music file",
          sorted(p for p in music_files if os.path.join(home.music, p) not in first.tags_read()), [])
    add_playlists(db, home.music, track_rows(db, home.music))
    golden = {filename: entries for (_, filename, _), entries in GOLDEN_PLAYLISTS.items()}
    before = snapshot(db)
    for n in (1, 2, 3):
        scan = home.scan(scan_args(home))
        completed(f"rescan {n}", scan)
        # A file without a length loses its row at every scan, so it is read again each time; every
        # file with a row keeps it and its tags without a read.
        kept = track_rows(db, home.music)
        check(f"rescan {n}: no tag read of a file with a row",
              [p for p in scan.tags_read() if os.path.relpath(p, home.music) in kept], [])
        check(f"rescan {n}: tracks, albums and artists unchanged", snapshot(db) == before, True)
        check(f"rescan {n}: the playlists keep their pairs", playlist_pairs(db, home.music), golden)

    # A renamed folder: its files are new rows, read again; every other row stays as it was.
    old, new = "Mixed Folder", "Mixed Folder Renamed"
    tracks_before = track_rows(db, home.music)
    os.rename(os.path.join(home.music, old), os.path.join(home.music, new))
    scan = home.scan(scan_args(home))
    completed("after a rename", scan)
    tracks_after = track_rows(db, home.music)
    moved = sorted(p for p in tracks_before if p.startswith(old + "/"))
    check("after a rename: the tags read of files with rows are those of the renamed folder's files",
          sorted(p for p in (os.path.relpath(p, home.music) for p in scan.tags_read()) if p in tracks_after),
          sorted(new + p[len(old):] for p in moved))
    check("after a rename: the old paths are gone", [p for p in tracks_after if p.startswith(old + "/")], [])
    check("after a rename: the new paths have rows with the same titles",
          sorted((p, t["title"]) for p, t in tracks_after.items() if p.startswith(new + "/")),
          sorted((new + p[len(old):], tracks_before[p]["title"]) for p in moved))
    unchanged = {p: t for p, t in tracks_before.items() if not p.startswith(old + "/")}
    check("after a rename: every other track row is unchanged",
          {p: t for p, t in tracks_after.items() if p in unchanged}, unchanged)
    moved_albums = {tracks_before[p]["album_id"] for p in moved}
    albums_before = [r for r in before[1] if r[0] not in moved_albums]
    albums_after = query(db, "SELECT * FROM album ORDER BY id")
    check("after a rename: every other album row is unchanged", [r for r in albums_after if r in albums_before],
          albums_before)
    check("after a rename: the playlists keep their pairs", playlist_pairs(db, home.music), golden)


def group_quit(home):
    # Large enough that the scan is still reading when the quit file comes, after a second scanner
    # was started and refused, on a loaded machine too (3,000 tracks are read in about a second).
    home.make_library(None, "--count", "12000")
    quit_file = os.path.join(home.cache, "quit.txt")
    timing = {}

    def stop_while_reading(process, listener):
        # Wait until the scan reads tags (progress past 0.1); a second scanner then ends at once,
        # and the first is asked to stop.
        while True:
            line = listener.expect(f"^{P.packet_key_value}=")
            if float(line.split("=", 1)[1]) > 0.1:
                break
        second = home.start_scanner(scan_args(home, cdb="second.db"))
        output, _ = second.communicate(timeout=scanner_home.HANG)
        timing["second"] = (second.returncode, P.log_reading_tags in output,
                            os.path.exists(os.path.join(home.cache, "second.db")))
        with open(quit_file, "w") as f:
            f.write("")
        timing["asked"] = time.monotonic()
        process.wait(timeout=scanner_home.HANG)
        timing["gone"] = time.monotonic()

    scan = home.scan(scan_args(home), during=stop_while_reading)
    check("a second scanner: ends at once with status 5 (refused), reading nothing and making no database",
          timing["second"], (5, False, False))
    check("quit: exit status", scan.status, 0)
    check("quit: no completion", scan.finished, 0)
    check("quit: no progress 1", "1" in scan.progress, False)
    check("quit: the quit file is removed", os.path.exists(quit_file), False)
    # The scan looks for the file about once a second, then the program lingers 5 s for its messages.
    gone = timing["gone"] - timing["asked"]
    check(f"quit: the program is gone within 5 s and a margin (took {gone:.1f} s)", gone < 15, True)

    # The session's end stops a scan as the quit file does, at the scan's next check.
    def terminate_while_reading(process, listener):
        while float(listener.expect(f"^{P.packet_key_value}=").split("=", 1)[1]) <= 0.1:
            pass
        timing["asked"] = time.monotonic()
        process.terminate()
        process.wait(timeout=scanner_home.HANG)
        timing["gone"] = time.monotonic()

    scan = home.scan(scan_args(home, cdb="signalled.db"), during=terminate_while_reading)
    journal = os.path.join(home.cache, "signalled.db-journal")
    check("SIGTERM: exit status, no completion, no progress 1, no journal left",
          (scan.status, scan.finished, "1" in scan.progress, os.path.exists(journal) and os.path.getsize(journal) > 0),
          (0, 0, False, False))
    gone = timing["gone"] - timing["asked"]
    check(f"SIGTERM: the program is gone within 5 s and a margin (took {gone:.1f} s)", gone < 15, True)


def group_failures(home):
    # A second library folder, named in the music database's scan_directory table.
    extra = os.path.join(home.root, "extra")
    home.make_library(extra, "--count", "20")
    home.make_library(None, "--count", "30")
    db = os.path.join(home.cache, "library.db")
    completed("first scan", home.scan(scan_args(home)))
    import sqlite3
    with sqlite3.connect(db) as conn:
        conn.execute("INSERT INTO scan_directory (path) VALUES (?)", (extra,))
    completed("with the second folder", home.scan(scan_args(home)))
    before = snapshot(db)
    check("with the second folder: its tracks are in", len([r for r in before[0] if extra in str(r)]), 20)

    cases = [("a library folder missing", lambda: os.rename(extra, extra + ".away"),
              lambda: os.rename(extra + ".away", extra)),
             ("the music folder missing", lambda: os.rename(home.music, home.music + ".away"),
              lambda: os.rename(home.music + ".away", home.music))]
    if os.geteuid() != 0:
        cases.append(("a library folder unreadable", lambda: os.chmod(extra, 0), lambda: os.chmod(extra, 0o755)))
    else:
        print("skipped: a library folder unreadable (root reads every folder)")
    for name, damage, repair in cases:
        damage()
        try:
            scan = home.scan(scan_args(home))
        finally:
            repair()
        failed(name, scan, status=4)
        check(f"{name}: every row stays", snapshot(db) == before, True)
    completed("all folders back", home.scan(scan_args(home)))
    check("all folders back: every row stays", snapshot(db) == before, True)


def group_mutated(home):
    manifest = home.make_library(None, "--mutate", "300")
    scan = home.scan(scan_args(home))
    completed("damaged files", scan)
    db = os.path.join(home.cache, "library.db")
    tracks = track_rows(db, home.music)
    check("damaged files: only files of the library have rows",
          sorted(p for p in tracks if p not in {e["path"] for e in manifest}), [])
    check("damaged files: every row was read", [p for p, t in tracks.items() if t["title"] is None], [])


def group_arguments(home):
    os.makedirs(home.music, exist_ok=True)
    with open(os.path.join(home.root, "not-a-folder"), "w") as f:
        f.write("x")
    # Made by a first run, which also makes the data folder.
    direct = home.scan([f"dir={home.cache}", "mdb=direct.db"])
    completed("no copy named", direct)
    check("no copy named: the active file is scanned", ("tracks",) in query(os.path.join(home.cache, "direct.db"),
          "SELECT name FROM sqlite_master WHERE type = 'table'"), True)
    active = os.path.join(home.cache, "active.db")
    make_database(active)
    with open(os.path.join(home.cache, "junk.db"), "w") as f:
        f.write("this is not a database, and it is long enough to be read as one: " * 20)
    junk_hash = file_hash(os.path.join(home.cache, "junk.db"))
    before = file_hash(active)
    table = [
        ("no arguments", [], 2),
        ("no folder", ["mdb=active.db", "cdb=copy.db"], 2),
        ("a folder that does not exist", [f"dir={home.root}/nowhere", "mdb=active.db", "cdb=copy.db"], 2),
        ("a file as the folder", [f"dir={home.root}/not-a-folder", "mdb=active.db", "cdb=copy.db"], 2),
        ("no active database", [f"dir={home.cache}", "cdb=copy.db"], 2),
        ("an active database with a folder", [f"dir={home.cache}", "mdb=sub/active.db", "cdb=copy.db"], 2),
        ("the parent as active database", [f"dir={home.cache}", "mdb=..", "cdb=copy.db"], 2),
        ("a copy outside the folder", [f"dir={home.cache}", "mdb=active.db", "cdb=../copy.db"], 2),
        ("an absolute copy", [f"dir={home.cache}", "mdb=active.db", f"cdb={home.root}/copy.db"], 2),
        ("the copy is the active database", [f"dir={home.cache}", "mdb=active.db", "cdb=active.db"], 2),
        ("a copy that is no database", [f"dir={home.cache}", "mdb=active.db", "cdb=junk.db"], 3),
    ]
    for name, args, status in table:
        listener = home.start(home.options.peer, "music_gui", ["service=music_gui"])
        listener.expect("^registered music_gui$")
        process = home.start_scanner(args)
        output, _ = process.communicate(timeout=scanner_home.HANG)
        listener.send("quit")
        listener.expect("^quitting$")
        listener.stop()
        scan = scanner_home.Scan(process.returncode, output, listener.lines, 0)
        failed(name, scan, status)
        check(f"{name}: nothing sent", scan.progress, [])
    check("arguments: the active database is untouched", file_hash(active), before)
    check("arguments: the file that is no database is untouched", file_hash(os.path.join(home.cache, "junk.db")),
          junk_hash)
    check("arguments: no copy was made anywhere",
          [p for p in (os.path.join(home.cache, "copy.db"), os.path.join(home.data, "copy.db"),
                       os.path.join(home.root, "copy.db")) if os.path.exists(p)], [])


GROUPS = {"first_scan": group_first_scan, "rescans": group_rescans, "quit": group_quit,
          "failures": group_failures, "mutated": group_mutated, "arguments": group_arguments}


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("group", choices=sorted(GROUPS))
    options = parser.parse_args()
    home = scanner_home.ScannerHome(options)
    try:
        GROUPS[options.group](home)
    except AssertionError as failure:
        print(f"FAIL {failure}")
        results.append(False)
    finally:
        if os.environ.get("QUOREL_KEEP_TEST_HOME") and not all(results):
            print(f"kept {home.root}")
            home.root = os.path.join(home.root, "-kept")  # close() then removes nothing that exists
        home.close()
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
