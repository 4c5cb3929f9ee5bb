"""A store list longer than the screen, against the real engine and the fake store, at 1280 x 800:
the search for the fake's long album word fills the track results with its 32 rows, named in
several scripts (against its reference), and

- the wheel, a drag of the scroll bar and the remote's down key each move the rows;
- the remote reaches the last row, which then stands whole above the transport bar (against its
  reference);
- while the rows move, nothing of them draws outside the section: the window's title bar above it
  stays as it was before any scrolling (the results' heading and tabs scroll with the rows).

Nothing is queued, so the transport bar stands folded in the corner and nothing moves on its own.
"""
import os
import sys

from PIL import ImageChops

import ui_session
from ui_session import wait_for
from engine_beside import WAIT, still_but

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import store_section_fixture as F  # noqa: E402

TRACKS = F.SUB_VIEWS.view_online_search_track
ROWS = len(F.C.NIGHT_TRACKS)
LIST_MIDDLE = (640, 480)
REST = (8, 500)              # left of the rows: no row shows a hover or a tooltip for the pointer
SECTION_TOP = 58             # the sections' top: below the title bar and the main navigation
HEADING = (0, SECTION_TOP, 1280, 64 + 170)  # the results' heading and tabs, which scroll with the rows


def outside_section(picture):
    """The part of the window a scrolled row must never draw on: the title bar above the section."""
    return picture.crop((0, 0, F.SCREEN[0], SECTION_TOP))


def rows_band(picture):
    return picture.crop((0, SECTION_TOP, F.SCREEN[0], F.SCREEN[1]))


def same(a, b):
    return ImageChops.difference(a, b).getbbox() is None


def settled(s):
    return still_but(s, [])


def scrolled(s, name, before, untouched, compare=False):
    """Once the window stands still: the rows differ from before, the title bar is as it was, and
    the screenshot is kept; returns the screen. How far the wheel, a drag and a run of keys carry
    the rows depends on their pace (the rows ease to a stop), so only the end of the list, where
    the rows stop whatever the pace, is held to a reference."""
    s.move(*REST)
    wait_for(name + " still", lambda: settled(s), WAIT)
    after = s.grab()
    s.check(name + ": the rows moved", same(rows_band(before), rows_band(after)), False)
    s.check(name + ": nothing drawn above the section", same(untouched, outside_section(after)), True)
    s.screenshot(name)
    if compare:
        s.match(name)
    return after


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        start = F.search_for(s, F.C.NIGHT_WORD)
        wait_for("the track results filled",
                 lambda: F.search_counts_after(s, start).get(TRACKS) is not None, WAIT)
        s.check("the search finds every row of the long album", F.search_counts_after(s, start).get(TRACKS), str(ROWS))
        s.move(*REST)
        wait_for("the long list still", lambda: settled(s), WAIT)
        top = s.grab()
        s.screenshot("top")
        s.match("top")
        untouched = outside_section(top)

        s.wheel(*LIST_MIDDLE, -3)
        wheeled = scrolled(s, "wheel", top, untouched)

        s.drag(1270, 300, 1270, 500)
        scrolled(s, "drag", wheeled, untouched)

        s.wheel(*LIST_MIDDLE, 40)
        s.move(*REST)
        wait_for("back at the top",
                 lambda: settled(s) and same(s.grab().crop(HEADING), top.crop(HEADING)), WAIT)
        s.key(" ".join(["Down"] * 12))
        remote = scrolled(s, "remote", top, untouched)
        s.key(" ".join(["Down"] * (ROWS + 4)))
        scrolled(s, "last_row", remote, untouched, compare=True)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)
