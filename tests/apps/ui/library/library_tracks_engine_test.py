"""The library's album view against the real engine on the fixture library.

The album "Second Light" has three tracks whose file names sort the other way round from their
numbers. From the home screen's wall its cover flips into the album card, and the card's head opens
the library's album view through the library section:

- the view shows the album's cover, title, artist, year and genre beside its tracks listed by their
  numbers (reference);
- a click on the second row's play icon plays the album from that track: the engine reports that
  track playing and the row is highlighted (reference).

No screen yet builds the record that opens a stored playlist, so the playlist view's stored lists are
shown by its script test on a fixture database.
"""
import os
import re
import sys
import time

from PIL import ImageChops

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, bar_moving, find_colour, start_program_beside, track_ids

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "items"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402
from album_card_head import card_head  # noqa: E402

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
SCREEN = (1280, 800)
ALBUM = library_fixture.album("Second Light")
COVER = ALBUM[5]
# Where the album view lays out its parts, from its cover's top left corner: the cover stands 20 to
# the right of the table's left edge and 140 below its top; the rows start 140 below the top, 290 to
# the right, 41 high, with the play icon 4 from a row's left and 7 from its top, 30 square.
COVER_SIZE = (252, 250)
TABLE_FROM_COVER = (-20, -140)
ROWS = (290, 140, 41)
PLAY_ICON = (4 + 15, 7 + 15)


def accent(pixel):
    """A pixel of the accent colour's kind: clearly blue."""
    r, g, b = pixel[:3]
    return b > r + 40 and b > 60


def cover_corner(picture):
    """The top left corner of the album's cover in the view, found by its colour (its ring and the
    blank middle do not move the centre)."""
    centre = find_colour(picture, COVER)
    if centre is None:
        return None
    return centre[0] - COVER_SIZE[0] // 2, centre[1] - COVER_SIZE[1] // 2


def row_point(corner, index, dx, dy):
    """A window point of a row of the table: dx, dy from the row's top left corner."""
    left = corner[0] + TABLE_FROM_COVER[0] + ROWS[0]
    top = corner[1] + TABLE_FROM_COVER[1] + ROWS[1] + index * ROWS[2]
    return left + dx, top + dy


def still(s):
    """Two screenshots a moment apart are the same."""
    first = s.grab().convert("RGB")
    time.sleep(0.5)
    return ImageChops.difference(first, s.grab().convert("RGB")).getbbox() is None


def open_album(s):
    """The album's cover on the wall flips into its card, and the card's head opens the album view."""
    # The wall's covers fade in after the window comes; a click lands once it stands still.
    wait_for("the wall standing still", lambda: still(s), WAIT)
    home = s.grab()
    cover = find_colour(home, COVER)
    s.check("the album's cover is on the wall", cover is not None, True)
    s.click(*cover)
    wait_for("the album card open", lambda: card_head(s.grab()) is not None, WAIT)
    head = card_head(s.grab())
    s.click((head[0] + head[2]) // 2, (head[1] + head[3]) // 2)
    s.wait_line(re.escape(LIB.music_library_log_shown + WORDS.view_selected_album))
    # The view shows the cover at its own place, left of the list, once the card has gone.
    wait_for("the album view shown", lambda: view_cover(s) is not None, WAIT)


def view_cover(s):
    """The cover's corner when it stands where the album view puts it (left of the list, below its
    title), else None."""
    corner = cover_corner(s.grab())
    if corner is None or corner[0] > 200:
        return None
    return corner


def main(s):
    watcher, engine = start_program_beside(s, library_fixture.make_albums)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        open_album(s)
        s.screenshot("album")
        s.match("album")

        corner = view_cover(s)
        ids = track_ids(ALBUM[2])
        s.check("the album has its three tracks", len(ids), 3)
        second = row_point(corner, 1, ROWS[0] // 2, ROWS[2] // 2)
        s.check("the second row is not marked before it plays", accent(s.grab().convert("RGB").getpixel(second)), False)
        start = len(watcher.packets())
        s.click(*row_point(corner, 1, *PLAY_ICON))
        watcher.wait_packet("the album playing from its second track",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=ids[1]), start)
        wait_for("the second row marked playing", lambda: accent(s.grab().convert("RGB").getpixel(second)), WAIT)
        s.screenshot("playing")
        s.match("playing", masked=[bar_moving(SCREEN)], fraction=0)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
