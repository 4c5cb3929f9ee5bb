#!/usr/bin/env python3
"""The upgrader program on an earlier release's data folder generated in a fake HOME.

    schemalift_test.py --lib DIR --scanner SCANNER --peer PEER --engine ENGINE SCHEMALIFT migrate|failures

migrate: a library scanned by the real scanner becomes the earlier release's music database
(earlier_data.py), named by the earlier store as a Windows path. The upgrader carries it over: the
new settings (mode 0600) name a new database in the cache folder, the window's place is gone and the
password is scrambled with the user's own key; the new database (mode 0600) has album_id = id, a
queue with play_order, no earlier store, radio or scan table, and the pending downloads with their
track, album and artist, quotes intact, the album picture copied and the picture on a network share
kept as written and logged. No file of the earlier release changes. A second run changes nothing
(checksums), one with /force carries the data over again beside the first, and the engine then starts on the result and plays a migrated album. The settings of a
previous version are copied when there is no earlier store.

failures: a table of earlier data the upgrader cannot carry over (none, a damaged store, a damaged
or locked music database, a full disk: a tmpfs of its own in a mount namespace, as root): each run
says why, ends non-zero, leaves no settings file or half-made database, and changes no earlier file.
"""
import argparse
import glob
import os
import re
import shutil
import sqlite3
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scanner"))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.path.insert(0, os.path.join(HERE, "..", "engine"))
import scanner_home  # noqa: E402
from scanner_home import query  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
import engine_library_test as library  # noqa: E402
import earlier_data as E  # noqa: E402

HANG = 300  # seconds after which a run of the upgrader counts as hung
LOG = "[SCHEMALIFT] - "


class Run:
    def __init__(self, process):
        self.status = process.returncode
        self.lines = [line[line.index(LOG) + len(LOG):] for line in process.stdout.splitlines() if LOG in line]
        self.output = process.stdout


def upgrade(home, *args):
    process = subprocess.run([home.options.schemalift, "--renderer", "none", "--output", "stdout"] + list(args),
                             cwd=home.work, env=home.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, encoding="utf-8", errors="replace", timeout=HANG)
    return Run(process)


def checksums(folder, skip=()):
    """{path below folder: sha256} of every file, folders in skip left out."""
    found = {}
    for root, folders, files in os.walk(folder):
        folders[:] = [f for f in folders if os.path.join(root, f) not in skip]
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = scanner_home.file_hash(path)
    return found


def earlier_files(home):
    """Checksums of the earlier release's files: its folder without this version's data folder and
    the files every program of this release keeps beside it."""
    found = checksums(E.earlier_folder(home.env), skip=(home.data,))
    for own in ("version.txt", "scramble.key"):
        found.pop(own, None)
    return found


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def made_files(home):
    """What the upgrader left in this version's data folder."""
    return sorted(os.path.relpath(p, home.data) for p in glob.glob(os.path.join(home.data, "**"), recursive=True)
                  if os.path.isfile(p))


def settings_of(path):
    return dict(query(path, "SELECT [name], [value] FROM [settings]"))


def scanned_earlier_folder(home):
    """A library scanned into a database, made the earlier release's folder; this version's data
    made by the scan goes, so the upgrader starts on the earlier folder alone."""
    home.make_library(os.path.join(home.music, "library"))
    scratch = os.path.join(home.root, "scanned")
    os.makedirs(scratch)
    scan = home.scan([f"dir={scratch}", "mdb=scanned.db"])
    check("the scanner builds the database the earlier folder is made of", scan.status, 0)
    shutil.rmtree(home.data)
    for own in ("version.txt", "scramble.key"):
        path = os.path.join(E.earlier_folder(home.env), own)
        if os.path.exists(path):
            os.remove(path)
    return E.make_earlier_folder(home.env, os.path.join(scratch, "scanned.db"))


def migrate(home):
    scanned_earlier_folder(home)
    before = earlier_files(home)
    run = upgrade(home)
    check("the upgrader ends with status 0", run.status, 0)
    settings_path = os.path.join(home.data, "settings.db")
    settings = settings_of(settings_path)
    active = settings.get("active_db", "")
    check("the new settings name a new database of digits in the cache folder",
          (os.path.dirname(active), bool(re.fullmatch(r"\d+(_\d+)?\.db", os.path.basename(active)))), (home.cache, True))
    check("the settings file and the database are private to the user", (mode(settings_path), mode(active)),
          (0o600, 0o600))
    check("the window's place is gone, the other settings are kept",
          ("window_x" in settings, "window_y" in settings, settings.get("volume"), settings.get("napster_username")),
          (False, False, "0.5", "o'brien"))
    with open(os.path.join(E.earlier_folder(home.env), "scramble.key"), encoding="utf-8") as f:
        key = f.read()
    check("the password is scrambled again with the user's own key",
          (E.unscramble(settings["napster_password"], key), settings["napster_password"] != E.scramble(
              E.PASSWORD, E.RELEASE["earlier_scramble_key"])), (E.PASSWORD, True))
    check("the upgrade says what it carried over", any("Carried the earlier release's settings" in line
                                                       for line in run.lines), True)
    check("nothing half-made is left", [f for f in made_files(home) if f.endswith(".upgrading") or "journal" in f], [])

    check("every album's album_id is its id", query(active, "SELECT COUNT(*) FROM [album] WHERE [album_id] IS NOT [id]"),
          [(0,)])
    queue_columns = [row[1] for row in query(active, "PRAGMA table_info([track_queue])")]
    check("the queue has the columns of this release, play_order too",
          queue_columns, ["id", "track_id", "source", "playing", "play_order"])
    tables = {row[0] for row in query(active, "SELECT [name] FROM [sqlite_master] WHERE [type] = 'table'")}
    check("the earlier store, radio and scan tables are gone",
          sorted(tables & {"online_genre", "online_track", "online_album", "online_artist", "online_download",
                           "online_links", "radio_genre", "radio_locations", "radio_stations", "scan_directory",
                           "tmp_folder"}), [])
    # The first download's file lies in the user's music folder; the others' are kept as written.
    files = [os.path.join(home.music, "O'Brien", "Don't Stop.mp3")] + [d[2] for d in E.DOWNLOADS[1:]]
    check("the pending downloads are migrated inactive, quotes intact, their files mapped where they can be",
          query(active, "SELECT [track_id], [url], [filename], [title], [time_started], [active] FROM "
                        "[napster_download] ORDER BY [id]"),
          [(d[0], d[1], f, d[3], int(d[4]), 0) for d, f in zip(E.DOWNLOADS, files)])
    check("the files no known folder holds are logged as kept",
          sorted(d[2] for d in E.DOWNLOADS[1:] if any("Kept the download's file \"%s\"" % d[2] in line
                                                      for line in run.lines)), sorted(files[1:]))
    check("the tracks found in the earlier store come with them",
          query(active, "SELECT [online_id], [album_id], [artist_id] FROM [napster_track] ORDER BY [id]"),
          [tuple(int(v) for v in t) for t in E.ONLINE_TRACKS])
    picture = os.path.join(home.data, "album_images", E.PICTURE_NAME)
    check("their albums name the copied picture, or the one no folder maps as written",
          query(active, "SELECT [online_id], [name], [album_art] FROM [napster_album] ORDER BY [id]"),
          [(71, "Don't Look Back", picture), (73, "Far 'n' Wide", E.SHARE_PICTURE)])
    check("and their artists", query(active, "SELECT [online_id], [name] FROM [napster_artist] ORDER BY [id]"),
          [(int(a), n) for a, n in E.ONLINE_ARTISTS])
    with open(picture, "rb") as f:
        check("the album picture is copied", f.read(), E.PICTURE_BYTES)
    check("the picture on a network share is logged as kept",
          any("Kept the album picture" in line and "far away.jpg" in line for line in run.lines), True)
    check("no file of the earlier release changed", earlier_files(home), before)

    made = checksums(home.data)
    again = upgrade(home)
    check("a second run ends with status 0 and says why it did nothing",
          (again.status, any("exists already" in line for line in again.lines)), (0, True))
    check("and changes nothing", checksums(home.data), made)

    forced = upgrade(home, "/force")
    again_active = settings_of(settings_path).get("active_db", "")
    check("/force carries the earlier data over again, into a database of a name of its own",
          (forced.status, again_active != active, os.path.isfile(again_active), os.path.isfile(active)),
          (0, True, True, True))
    check("and still changes no file of the earlier release", earlier_files(home), before)

    ui = home.start(home.options.peer, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = library.start_engine(home, home.options.engine, ui, "engine on the migrated data", "0")
    active = library.setting(home, "active_db")
    album = query(active, "SELECT [id] FROM [album] WHERE [title] = 'First Light'")[0][0]
    start = library.send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album))
    played = library.packet_with(ui, P.ack(P.ack_changed_play_mode), start)
    check("the engine plays a migrated album", (played.get(P.packet_key_state), played.get(P.packet_key_title)),
          (P.play_mode_play, "Morning"))
    library.shut_down(ui, engine, "engine")


def previous_version(home):
    previous = os.path.join(E.earlier_folder(home.env), "1_4_100_0")
    os.makedirs(previous)
    with sqlite3.connect(os.path.join(previous, "settings.db")) as db:
        db.execute("CREATE TABLE [settings] (name TEXT PRIMARY KEY, value TEXT)")
        db.execute("INSERT INTO [settings] VALUES ('active_db', ?)", (os.path.join(previous, "cache", "9.db"),))
    with open(os.path.join(E.earlier_folder(home.env), "version.txt"), "w", encoding="utf-8") as f:
        f.write(previous)
    run = upgrade(home)
    check("without an earlier store the previous version's settings are copied, active_db as it was",
          (run.status, settings_of(os.path.join(home.data, "settings.db"))),
          (0, {"active_db": os.path.join(previous, "cache", "9.db")}))


def store_with_music(home, music_bytes=None, padding=0):
    """An earlier store naming a music database of the earlier form (or of the bytes given)."""
    music = earlier_music(home)
    os.makedirs(os.path.dirname(music), exist_ok=True)
    if music_bytes is None:
        E.make_small_music_database(music, padding)
        E.make_music_database(music, E.SHARE_PICTURE)
    else:
        with open(music, "wb") as f:
            f.write(music_bytes)
    E.make_store(home.env, E.windows_path("cache", E.MUSIC_NAME))
    return music


def damaged_store(home):
    store_with_music(home)
    with open(os.path.join(E.earlier_folder(home.env), E.RELEASE["earlier_store_name"]), "wb") as f:
        f.write(b"this is no database " * 300)


def earlier_music(home):
    return os.path.join(E.earlier_folder(home.env), "cache", E.MUSIC_NAME)


def lock_music(home):
    """Holds the earlier music database locked; returns what lets it go. Taken after the checksums
    are read: closing any file of the database in this process would let go of SQLite's locks."""
    holder = sqlite3.connect(earlier_music(home), isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    return holder.close


def mount_small_disk(home):
    """Mounts a tmpfs too small for the music database over this version's data folder; returns
    what takes it away."""
    os.makedirs(home.data, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", home.data], check=True)
    return lambda: subprocess.run(["umount", "-l", home.data], check=False)


def nothing(home):
    pass


# name | makes the earlier data | what holds it during the run (returns what lets go) | status |
# what the message says
FAILURES = [
    ("no earlier folder", nothing, None, 2, "no earlier data"),
    ("a damaged earlier store", damaged_store, None, 3, "damaged"),
    ("a damaged earlier music database", lambda home: store_with_music(home, b"\0garbage" * 4096), None, 3,
     "damaged"),
    ("a locked earlier music database", store_with_music, lock_music, 3, "locked"),
    ("a full disk", lambda home: store_with_music(home, padding=2 * 1024 * 1024), mount_small_disk, 3,
     "disk is full"),
]


def failure(home, name, make, hold, status, says):
    make(home)
    before = earlier_files(home) if os.path.isdir(E.earlier_folder(home.env)) else {}
    release = hold(home) if hold else None
    try:
        run = upgrade(home)
        left = made_files(home)
    finally:
        if release:
            release()
    failed = [line for line in run.lines if "failed" in line or "no earlier data" in line]
    check(f"{name}: status {status} and a message saying it",
          (run.status, any(says in line for line in failed)), (status, True))
    check(f"{name}: no settings file and no database left", [f for f in left if f.endswith((".db", ".upgrading"))
                                                              or "journal" in f], [])
    after = earlier_files(home) if os.path.isdir(E.earlier_folder(home.env)) else {}
    check(f"{name}: no earlier file changed", after, before)


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("schemalift")
    parser.add_argument("group", choices=("migrate", "failures"))
    if "failures" in sys.argv:
        # The full disk is a tmpfs of the test's own.
        status = peers.in_own_mount_namespace("the failure table")
        if status is not None:
            return status
    options = parser.parse_args()
    if options.group == "migrate":
        peers.run_scenario(scanner_home.ScannerHome(options), migrate)
        peers.run_scenario(scanner_home.ScannerHome(options), previous_version)
    else:
        for row in FAILURES:
            peers.run_scenario(scanner_home.ScannerHome(options), failure, *row)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
