"""The store's featured page against the real engine and the fake store, at 1280 x 800, worked with
the mouse:

- the page fills from the fake's catalogue (the log tells how many new releases, top albums and
  artists it shows) with the invitation to sign up above the shelf, the shelf's two new releases and
  three placeholders, and no credit line while nobody is signed in;
- a click on a placeholder opens nothing, nor one on the explicit new release while nobody is signed
  in; a click on the other new release opens its album page;
- back on the page, the top albums' see-all tile opens the albums view.

Where the screen's parts are (at 1280 x 800, the invitation shown): the shelf's covers stand from
x 80 in steps of 221 between y 368 and 585; the first row of the grid (the top albums) begins at
y 684 with tiles 201 wide in steps of 206 from x 20, the see-all tile after the albums.
"""
import os
import re

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT
import store_section_fixture as F

FEATURED = ui_session.words(os.path.join(APPS, "ui", "store", "music_online_featured_view.u"))
EXPLICIT_COVER = (188, 470)      # the fake's first new release is explicit
SECOND_COVER = (409, 470)
PLACEHOLDER = (850, 470)
HEADER_CREDITS = (1060, 104, 1265, 118)     # where the credit line would stand under the user area


def filled_line():
    return re.escape(FEATURED.featured_log_filled) + r"(\d+) new releases, (\d+) albums, (\d+) artists"


def blank(picture, box):
    """Nothing drawn in the box but the page's background (every pixel within a few steps of the
    box's first pixel)."""
    region = picture.crop(box)
    first = region.getpixel((0, 0))
    return all(max(abs(a - b) for a, b in zip(pixel, first)) < 24 for pixel in region.getdata())


def see_all_centre(albums):
    """The centre of the top albums' see-all tile, which follows the albums in the first row."""
    return (20 + 206 * albums + 100, 684 + 100)


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        found = s.wait_line(filled_line(), WAIT)
        s.check("the page shows the fake's two new releases, its top albums and artists (five at most)",
                (found.group(1), 0 < int(found.group(2)) <= 5, 0 < int(found.group(3)) <= 5), ("2", True, True))
        albums = int(found.group(2))
        page = s.screenshot("featured")
        s.check("nobody signed in: no credit line under the user area", blank(Image.open(page), HEADER_CREDITS), True)

        cursor = s.cursor
        s.click(*PLACEHOLDER)
        s.click(*EXPLICIT_COVER)
        s.click(*SECOND_COVER)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_selected_album), WAIT)
        shown = [line for line in s.program.lines[cursor:s.cursor] if F.ONLINE.music_online_log_shown in line]
        s.check("the placeholder and the explicit album opened nothing; the other new release its page",
                len(shown), 1)
        s.screenshot("album_page")

        s.click(*F.BACK_ARROW)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        s.wait_line(filled_line(), WAIT)
        s.click(*see_all_centre(albums))
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_albums), WAIT)
        s.screenshot("albums")
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)
