"""The library section of the user interface against the real engine, on the library screens' fixture
library, at 1280 x 800. Through the screen:

- the main navigation's library button opens the albums, with the albums tab lit in the submenu row
  (the row against its reference);
- the artists tab shows the artists with their tab lit; the history's back arrow brings the albums
  back with their tab lit, and the section never leaves the screen on the way;
- the home button hides the submenu, and the library button opens the albums again, although the
  artists were shown last.

The section tells the log which sub-view it showed and when it left the screen; the tabs' looks are
read from the screen: the lit tab's label wears the accent blue, the others a grey.
"""
import os
import re

from PIL import Image

import submenu_tabs
import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, start_program_beside
from library_fixture import make_albums

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
SCREEN = (1280, 800)
# The title bar's places at 1280 x 800: the back arrow and the home and library buttons.
BACK_ARROW = (40, 48)
HOME_BUTTON = (165, 48)
LIBRARY_BUTTON = (240, 48)
# The submenu row below the title bar, and each tab's label box in it (left, top, right, bottom).
SUBMENU_ROW = (0, 64, 420, 112)
TABS = {
    "albums": (10, 76, 80, 94),
    "artists": (84, 76, 152, 94),
    "genres": (154, 76, 222, 94),
}
BACKDROP_PIXEL = (230, 88)  # the submenu's backdrop right of the last label, off every text


def lit_tabs(picture):
    return submenu_tabs.lit_tabs(picture, TABS)


def submenu_shown(picture):
    return submenu_tabs.submenu_shown(picture, TABS, BACKDROP_PIXEL)


def shown_line(sub_view):
    return re.escape(LIB.music_library_log_shown + sub_view) + "$"


def submenu_screenshot(s, name):
    """The screenshot of the submenu row, matched with its reference: the views below it are other
    screens' work."""
    path = s.screenshot(name)
    picture = Image.open(path)
    picture.crop(SUBMENU_ROW).save(path)
    s.match(name)
    return picture


def main(s):
    watcher, engine = start_program_beside(s, make_albums)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)

        s.click(*LIBRARY_BUTTON)
        s.wait_line(shown_line(WORDS.view_albums), WAIT)
        # The line comes as the section is shown, before its next frame is drawn: on a loaded
        # machine the window may still show the home screen for a while.
        wait_for("the submenu drawn", lambda: submenu_shown(s.grab()), WAIT)
        albums = submenu_screenshot(s, "albums_row")
        s.check("the library opens on the albums, their tab lit", lit_tabs(albums), ["albums"])
        s.check("the submenu is on the screen", submenu_shown(albums), True)

        # From here until the home button the section must not leave the screen.
        cursor = s.cursor
        s.click(*submenu_tabs.tab_centre(TABS["artists"]))
        s.wait_line(shown_line(WORDS.view_artists), WAIT)
        wait_for("the artists tab lit", lambda: lit_tabs(s.grab()) == ["artists"], WAIT)
        s.check("the artists keep the submenu on the screen", submenu_shown(s.grab()), True)

        s.click(*BACK_ARROW)
        s.wait_line(shown_line(WORDS.view_albums), WAIT)
        wait_for("the albums tab lit again", lambda: lit_tabs(s.grab()) == ["albums"], WAIT)
        back = submenu_screenshot(s, "back_row")
        s.check("back on the albums, the submenu still on the screen", submenu_shown(back), True)
        left = [line for line in s.program.lines[cursor:s.cursor] if LIB.music_library_log_left in line]
        s.check("between the library's own views the section never left the screen", left, [])

        # Left on the artists, the library opens on the albums again.
        s.click(*submenu_tabs.tab_centre(TABS["artists"]))
        s.wait_line(shown_line(WORDS.view_artists), WAIT)
        s.click(*HOME_BUTTON)
        s.wait_line(re.escape(LIB.music_library_log_left), WAIT)
        wait_for("the submenu gone", lambda: not submenu_shown(s.grab()), WAIT)
        s.check("the home screen has no lit library tab", lit_tabs(s.grab()), [])
        s.click(*LIBRARY_BUTTON)
        s.wait_line(shown_line(WORDS.view_albums), WAIT)
        wait_for("the albums tab lit once more", lambda: lit_tabs(s.grab()) == ["albums"], WAIT)
        s.check("the library opened again shows its submenu", submenu_shown(s.grab()), True)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
