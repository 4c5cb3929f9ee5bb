"""An earlier release's data folder, generated at test time in a fake HOME.

The earlier release kept its data in XDG_DATA_HOME/Vosk/Orvelle: the settings store
"orvelle_datastore.db" (mode 0644, as that release left it) whose active_db names, as a Windows path
inside the user's application data, a music database in its "cache" folder. make_music_database()
turns a database of this release's scanner into that release's form: albums without album_id, a
play queue without play_order, the store tables online_track/album/artist/download with rows whose
texts hold single quotes, the radio and scan tables, none of this release's store tables.
make_store() writes the store and the album pictures the downloads name. The earlier release's
built-in password key is read from the upgrader's module, so the two never differ.
"""
import os
import sqlite3
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "peer"))
import protocol  # noqa: E402

RELEASE = protocol.read_constants([os.path.normpath(os.path.join(_HERE, "..", "..", "..", "apps", "schemalift",
                                                                  "earlier_release.u"))])
WINDOWS_APPDATA = "C:\\Users\\o'brien\\AppData\\Roaming"
MUSIC_NAME = "1234567.db"
PASSWORD = "pa'ss w\u00f6rd"
# A picture a download's album names in the earlier folder, and one on a network share, which no
# known folder holds.
PICTURE_NAME = "O'Neil cover.jpg"
PICTURE_BYTES = b"\xff\xd8\xff\xe0 an album picture \xff\xd9"
SHARE_PICTURE = "\\\\nas\\covers\\far away.jpg"
# (track_id, url, filename, title, time_started) of the pending downloads: the first has its track,
# album and artist; the second's track is missing from online_track; the third's album picture lies
# on the share.
DOWNLOADS = [
    ("501", "http://store.invalid/t/501?a='1'", WINDOWS_APPDATA[:-16] + "\\Music\\O'Brien\\Don't Stop.mp3", "Don't Stop", "1300000000"),
    ("502", "http://store.invalid/t/502", "C:\\Downloads\\Lost.mp3", "Lost 'n' Found", "1300000100"),
    ("503", "http://store.invalid/t/503", "D:\\Music\\Far.mp3", "Far", "1300000200"),
]
ONLINE_TRACKS = [("501", "71", "81"), ("503", "73", "83")]
ONLINE_ARTISTS = [("81", "Sinéad O'Neil"), ("83", "The 'Far' Band")]
QUEUE = [("5", "local", 0), ("6", "local", 1)]


def scramble(text, key):
    """The earlier release's scrambling: each code unit XOR the key, as decimals joined by ":"."""
    units = text.encode("utf-16-le")
    codes = [int.from_bytes(units[i:i + 2], "little") for i in range(0, len(units), 2)]
    return ":".join(str(c ^ ord(key[i % len(key)])) for i, c in enumerate(codes))


def unscramble(text, key):
    codes = [int(field) ^ ord(key[i % len(key)]) for i, field in enumerate(text.split(":"))]
    return b"".join(c.to_bytes(2, "little") for c in codes).decode("utf-16-le")


def earlier_folder(env):
    return os.path.join(env["XDG_DATA_HOME"], "Vosk", "Orvelle")


def windows_path(*names):
    """A path of the earlier folder as the earlier release stored it on Windows."""
    return "\\".join([WINDOWS_APPDATA, "Vosk", "Orvelle"] + list(names))


def make_music_database(path, picture_path):
    """Turns this release's music database at path into the earlier release's form (see above)."""
    db = sqlite3.connect(path)
    db.executescript("""
        DROP INDEX IF EXISTS [album_id];
        ALTER TABLE [album] DROP COLUMN [album_id];
        DROP TABLE [track_queue];
        CREATE TABLE [track_queue] (id INTEGER PRIMARY KEY, track_id TEXT, source TEXT, playing INTEGER);
        CREATE TABLE [online_track] (id INTEGER PRIMARY KEY, online_id INTEGER, album_id INTEGER, artist_id INTEGER, name TEXT);
        CREATE TABLE [online_album] (id INTEGER PRIMARY KEY, online_id INTEGER, name TEXT, album_art TEXT);
        CREATE TABLE [online_artist] (id INTEGER PRIMARY KEY, online_id INTEGER, name TEXT);
        CREATE TABLE [online_download] (id INTEGER PRIMARY KEY, track_id TEXT, url TEXT, filename TEXT, title TEXT, time_started INTEGER, active INTEGER);
        CREATE TABLE IF NOT EXISTS [online_links] (id INTEGER PRIMARY KEY, url TEXT);
    """)
    for name in [row[0] for row in db.execute("SELECT [name] FROM [sqlite_master] WHERE [type] = 'table' AND "
                                              "([name] LIKE 'napster%' OR [name] = 'online_session')")]:
        db.execute(f"DROP TABLE [{name}]")
    db.executemany("INSERT INTO [track_queue] ([track_id], [source], [playing]) VALUES (?, ?, ?)", QUEUE)
    db.executemany("INSERT INTO [online_download] ([track_id], [url], [filename], [title], [time_started], [active]) "
                   "VALUES (?, ?, ?, ?, ?, 1)", DOWNLOADS)
    db.executemany("INSERT INTO [online_track] ([online_id], [album_id], [artist_id], [name]) VALUES (?, ?, ?, 'x')",
                   ONLINE_TRACKS)
    db.executemany("INSERT INTO [online_album] ([online_id], [name], [album_art]) VALUES (?, ?, ?)",
                   [("71", "Don't Look Back", picture_path), ("73", "Far 'n' Wide", SHARE_PICTURE)])
    db.executemany("INSERT INTO [online_artist] ([online_id], [name]) VALUES (?, ?)", ONLINE_ARTISTS)
    db.commit()
    db.execute("VACUUM")
    db.close()


def make_store(env, active_db):
    """The earlier settings store naming active_db (a Windows path), with the window's place and a
    scrambled password; mode 0644."""
    path = os.path.join(earlier_folder(env), RELEASE["earlier_store_name"])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE [settings] (name TEXT PRIMARY KEY, value TEXT)")
    db.executemany("INSERT INTO [settings] VALUES (?, ?)", [
        ("active_db", active_db), ("window_x", "120"), ("window_y", "80"), ("volume", "0.5"),
        ("version", "1.3.99.0"), ("napster_username", "o'brien"),
        ("napster_password", scramble(PASSWORD, RELEASE["earlier_scramble_key"])), ("proxy_password", ""),
    ])
    db.commit()
    db.close()
    os.chmod(path, 0o644)
    return path


def make_earlier_folder(env, scanned_database):
    """The whole earlier folder: the scanned database moved into its cache in the earlier form, the
    album picture and the store. Returns the store's path."""
    folder = earlier_folder(env)
    music = os.path.join(folder, "cache", MUSIC_NAME)
    os.makedirs(os.path.dirname(music), exist_ok=True)
    os.replace(scanned_database, music)
    pictures = os.path.join(folder, "album_images")
    os.makedirs(pictures, exist_ok=True)
    with open(os.path.join(pictures, PICTURE_NAME), "wb") as f:
        f.write(PICTURE_BYTES)
    make_music_database(music, windows_path("album_images", PICTURE_NAME))
    os.chmod(music, 0o644)
    return make_store(env, windows_path("cache", MUSIC_NAME))


def make_small_music_database(path, padding=0):
    """A music database of the earlier form without a scan: a few tables, one album, and `padding`
    bytes of filler so that it needs room to copy."""
    db = sqlite3.connect(path)
    db.executescript("""
        CREATE TABLE [tracks] (id INTEGER PRIMARY KEY, title TEXT, album_id INTEGER);
        CREATE TABLE [album] (id INTEGER PRIMARY KEY, album_id REAL, title TEXT);
        CREATE INDEX [album_id] ON [album] ([album_id]);
        CREATE TABLE [track_queue] (id INTEGER PRIMARY KEY, track_id TEXT, source TEXT, playing INTEGER, play_order INTEGER);
        CREATE TABLE [filler] (data BLOB);
        INSERT INTO [album] ([title]) VALUES ('One');
        INSERT INTO [tracks] ([title], [album_id]) VALUES ('First', 1);
    """)
    if padding:
        db.execute("INSERT INTO [filler] VALUES (?)", (os.urandom(padding),))
    db.commit()
    db.close()
