"""The music library the library screens' tests run the real engine on, made in the test's fake HOME.

Albums whose names need care in SQL and LIKE: an album artist written in two letter cases (one
artist block, both albums), names holding a quote, a percent sign and an underscore beside decoys
that an unescaped LIKE pattern would also match, track titles "abc" and "a_c", a title with a quote
and one ending in a backslash. Every album has a cover of its own plain colour, so that a test finds
an album on the screen by its colour, and the files get modification times in the order of ALBUMS
(newest last), so that the date order of the album grid is known. One M3U playlist file in the music
folder names two tracks; the scan stores it as a playlist of type "M3U". The engine's database and the
colour search of screenshots are in ui_rig/engine_beside.py.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import make_library  # noqa: E402

TRACK_SECONDS = 30
BASE_TIME = 1700000000

# (folder, album artist, album, year, genre, cover colour, tracks as (file name, title, number)).
ALBUMS = [
    ("Velta Upper", "VELTA", "Arrival Hall", 2019, "Pop", (220, 60, 60),
     [("01 Doors.mp3", "Doors", 1), ("02 Platform.mp3", "Platform", 2)]),
    ("Rain", "O'Malley Trio", "Rain & Rust", 2020, "Folk", (40, 90, 220),
     [("01 Drizzle.mp3", "Drizzle", 1), ("02 Quote.mp3", "It's Raining", 2)]),
    ("Percent", "100% Static", "Full Signal", 2021, "Electronic", (230, 200, 40),
     [("01 Hum.mp3", "Hum", 1)]),
    ("Percent Decoy", "100 Static", "Decoy Signal", 2021, "Electronic", (120, 120, 120),
     [("01 Buzz.mp3", "Buzz", 1)]),
    ("Underscore", "Max_Power", "Under_Score", 2022, "Rock", (40, 190, 70),
     [("01 abc.mp3", "abc", 1), ("02 a_c.mp3", "a_c", 2), ("03 Slash.mp3", "Back\\", 3)]),
    ("Underscore Decoy", "MaxXPower", "Decoy Score", 2022, "Rock", (150, 60, 200),
     [("01 Fake.mp3", "Fake", 1)]),
    ("Velta Lower", "Velta", "Second Light", 2023, "Pop", (240, 140, 30),
     [("b Third.mp3", "Third", 3), ("c First.mp3", "First", 1), ("a Second.mp3", "Second", 2)]),
]
PLAYLIST_FILE = "Playlists/evening.m3u"  # below the music folder
PLAYLIST_TRACKS = [("Rain", "01 Drizzle.mp3"), ("Velta Lower", "c First.mp3")]


def make_album(path, artist, album, year, genre, colour, tracks, seconds=TRACK_SECONDS):
    """One album's folder: a "folder.jpg" cover of its colour with a light ring, and its tracks as
    (file name, title, number); the tracks' paths by their order."""
    os.makedirs(path)
    cover = Image.new("RGB", (300, 300), colour)
    ImageDraw.Draw(cover).ellipse((70, 70, 230, 230), outline=(235, 235, 235), width=12)
    cover.save(os.path.join(path, "folder.jpg"), quality=95)
    files = []
    for name, title, number in tracks:
        file = os.path.join(path, name)
        make_library.encode(file, make_library.full_tags(title, artist, album, year, number, genre),
                            seconds=seconds, frequency=300 + 40 * number)
        files.append(file)
    return files


def make_albums(music):
    """The albums below the music folder and the M3U playlist."""
    for n, (folder, artist, album, year, genre, colour, tracks) in enumerate(ALBUMS):
        files = make_album(os.path.join(music, folder), artist, album, year, genre, colour, tracks)
        for file, (_, _, number) in zip(files, tracks):
            stamp = BASE_TIME + n * 100 + number
            os.utime(file, (stamp, stamp))
    playlist = os.path.join(music, PLAYLIST_FILE)
    os.makedirs(os.path.dirname(playlist))
    lines = ["#EXTM3U"] + ["../%s/%s" % entry for entry in PLAYLIST_TRACKS]
    with open(playlist, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def album(title):
    """The fixture's row of the album of that title."""
    return next(a for a in ALBUMS if a[2] == title)
