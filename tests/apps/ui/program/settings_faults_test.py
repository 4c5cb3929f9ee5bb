"""The settings file's faults end to end: the real user interface, with the real engine and scanner it
starts beside it, in a fake HOME whose music folder holds a small library made here.

- a settings file removed while the programs run: at the quit the file is there again, holding what
  the session had (the window's place and the music database the settings named);
- a settings file of random bytes: each program starts, the damaged file is kept beside the fresh
  one byte for byte under a name that says so, once, the music database is found again (the library
  is shown), and the user is told once what was kept where (screenshot); a start after that tells
  nothing;
- a settings file another program holds: the window shows at once, its first frame drawn while the
  file is held, saying it waits for its settings (screenshot), and once the file is free the start
  goes on to the home screen.
"""
import glob
import hashlib
import os
import re
import sqlite3
import subprocess
import sys

import ui_session
from ui_session import wait_for
from engine_beside import engines

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "peer"))
import protocol as P  # noqa: E402

MAKE_LIBRARY = os.path.join(HERE, "..", "..", "fixtures", "make_library.py")
APPS = os.path.join(HERE, "..", "..", "..", "..", "apps")
APP = ui_session.words(os.path.join(APPS, "ui", "program", "music_app.u"))
REPAIR = ui_session.words(os.path.join(APPS, "common", "settings_file_repair.u"))
WAIT = 120  # seconds after which a wait for a scan counts as a hang
NARROWER = (1100, 700)
# In the window at the test's screen: a pixel of the wall's first cover (the generated library's
# covers are plain colours), and one of the content area's background beside the wall.
FIRST_COVER = (420, 196)
EMPTY_PLACE = (100, 400)
# The notice's kept file name ends in the time of the start (at 1280 x 800), and the waiting dialog's
# spinner turns (at 800 x 600).
KEPT_STAMP = (874, 64, 1004, 88)
SPINNER = (345, 225, 450, 322)


def settings_file():
    """The settings file of the fake HOME's data folder (made by the first start)."""
    found = [os.path.join(folder, "settings.db") for folder, _, files in os.walk(os.environ["HOME"])
             if "settings.db" in files]
    return found[0]


def setting(name):
    with sqlite3.connect(settings_file(), timeout=30) as db:
        row = db.execute("SELECT value FROM settings WHERE name = ?", (name,)).fetchone()
    return row[0] if row else None


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def start_until_library(s):
    """Starts the user interface and waits until it shows the library the engine updated."""
    s.start()
    s.wait_line(re.escape(APP.music_app_log_scan_taken), timeout=WAIT)


def stop_all(s):
    s.stop()
    wait_for("the engine ended", lambda: engines() == [], timeout=60)


def removed_while_running(s):
    start_until_library(s)
    music_db = setting("active_db")
    s.check("the first start named its music database", bool(music_db) and os.path.isfile(music_db), True)
    s.xdotool("windowsize", "--sync", s.window, *NARROWER)
    os.remove(settings_file())
    stop_all(s)
    s.check("after the quit the removed settings file is there again", os.path.isfile(settings_file()), True)
    s.check("with the music database the session had", setting("active_db"), music_db)
    s.check("and the window's place of the quit", setting("window_width") is not None, True)
    return music_db


def damaged(s, music_db):
    # A row only the music database the settings named holds: a library scanned afresh lacks it.
    with sqlite3.connect(music_db) as db:
        album = db.execute("SELECT [album_id] FROM [album] LIMIT 1").fetchone()[0]
        db.execute("INSERT INTO [recent]([source], [item_id], [play_order]) VALUES('local', ?, 1)", (str(album),))
    path = settings_file()
    with open(path, "wb") as f:
        f.write(os.urandom(16384))
    damaged_md5 = md5(path)
    s.start()
    told = s.wait_line(re.escape(P.log_settings_damaged_told) + " (.*)$")
    s.wait_line(re.escape(APP.music_app_log_scan_taken), timeout=WAIT)
    kept = glob.glob(path + REPAIR.settings_damaged_infix + "*")
    s.check("one program kept the damaged file aside", len(kept), 1)
    s.check("byte for byte", md5(kept[0]) if kept else None, damaged_md5)
    s.check("the user is told where it is kept", told.group(1), kept[0] if kept else None)
    s.check("the fresh settings file names no damaged file", setting("version") is not None, True)
    with sqlite3.connect(setting("active_db")) as db:
        recent = db.execute("SELECT [item_id] FROM [recent]").fetchall()
    s.check("the music database is found again, not scanned afresh", recent, [(str(album),)])
    # The home screen shows the library found again; its covers are drawn a moment after the
    # library's update is taken.
    wait_for("the home screen drawn", lambda: s.grab().getpixel(FIRST_COVER) != s.grab().getpixel(EMPTY_PLACE))
    s.screenshot("damaged_told")
    s.match("damaged_told", masked=[KEPT_STAMP])
    stop_all(s)
    s.start()
    s.wait_line(re.escape(APP.music_app_log_scan_taken), timeout=WAIT)
    told = [line for line in s.program.lines if P.log_settings_damaged_told in line]
    s.check("the next start tells nothing", told, [])
    stop_all(s)


def held(s):
    holder = sqlite3.connect(settings_file(), isolation_level=None, timeout=0)
    holder.execute("BEGIN EXCLUSIVE")
    try:
        s.start()
        s.wait_line(re.escape(P.log_settings_waiting))
        s.wait_line(re.escape(P.log_first_frame))
        s.screenshot("waiting_for_settings")
        s.match("waiting_for_settings", masked=[SPINNER])
        s.check("still waiting while the file is held", any(P.log_settings_free in line for line in s.program.lines), False)
    finally:
        holder.execute("ROLLBACK")
        holder.close()
    s.wait_line(re.escape(P.log_settings_free))
    s.wait_line(re.escape(APP.music_app_log_scan_taken), timeout=WAIT)
    wait_for("the home screen drawn", lambda: s.grab().getpixel(FIRST_COVER) != s.grab().getpixel(EMPTY_PLACE))
    s.screenshot("home_after_waiting")
    s.match("home_after_waiting")
    stop_all(s)


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    subprocess.run([sys.executable, MAKE_LIBRARY, music + "/Library", "--count", "4"], check=True)
    music_db = removed_while_running(s)
    damaged(s, music_db)
    held(s)


ui_session.run(main)
