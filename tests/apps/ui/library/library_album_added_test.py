"""The library's album grid against the real engine while the library grows: with the grid open at
1280 x 800, a new album copied into the music folder comes onto the shown grid, newest first, without
the user leaving the grid (reference). The covers are found by their plain colours
(library_fixture.py).
"""
import os
import re
import shutil
import time

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, find_colour
from library_fixture import album as fixture_album, make_album
from album_grid_opening import open_album_grid

VIEW = ui_session.words(os.path.join(APPS, "ui", "library", "music_library_album_view.u"))
NEW_ALBUM = ("Tidewater", "Ines Calder", "Tidewater", 2024, "Folk", (40, 200, 210),
             [("01 Shore.mp3", "Shore", 1), ("02 Ebb.mp3", "Ebb", 2)])
NEWEST_BEFORE = fixture_album("Second Light")  # the fixture's newest album, first after all songs


def main(s):
    watcher, engine = open_album_grid(s)
    try:
        colour = NEW_ALBUM[5]
        wait_for("the newest album's cover on the grid", lambda: find_colour(s.grab(), NEWEST_BEFORE[5]) is not None, WAIT)
        s.check("the new album is not on the grid yet", find_colour(s.grab(), colour), None)

        # Made beside the library and copied in whole, as a user copies an album folder; its files
        # are the newest, so the date order puts it first.
        folder, artist, album, year, genre, _, tracks = NEW_ALBUM
        made = os.path.join(s.work, "incoming", folder)
        now = time.time()
        for file in make_album(made, artist, album, year, genre, colour, tracks):
            os.utime(file, (now, now))
        shutil.copytree(made, os.path.join(os.environ["HOME"], "Music", "Library", folder))

        s.wait_line(re.escape(VIEW.album_view_log_reloaded), WAIT)
        wait_for("the new album's cover on the grid", lambda: find_colour(s.grab(), colour) is not None, WAIT)
        shot = Image.open(s.screenshot("added"))
        new, older = find_colour(shot, colour), find_colour(shot, NEWEST_BEFORE[5])
        s.check("the new album comes first, before the album that was newest, in its row",
                (new[0] < older[0], abs(new[1] - older[1]) < 10), (True, True))
        s.match("added")
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
