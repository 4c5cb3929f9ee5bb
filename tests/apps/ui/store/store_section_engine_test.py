"""The store section of the user interface against the real engine and the fake store, at 1280 x 800.
Through the screen:

- the main navigation's store button opens the featured page filled from the fake's catalogue with
  the featured tab lit, the store's entry of the main navigation lit and the store's window frame
  (the window against its reference: the shelf of covers, the links, the submenu with its four
  tabs);
- a cover of the shelf opens its album's page with the featured tab still lit, and back returns;
- the top songs tab lights its tab, and the history's back arrow brings the featured page back with
  its tab lit, the section never leaving the screen on the way;
- the home button hides the section and its submenu; the store button opens it again on the
  featured page; the library button hides it too: the plain frame and the library's own submenu
  come.

The section tells the log which sub-view it showed and when it left the screen; the tabs' looks are
read from the screen: the lit tab's label wears the accent blue, the others a grey.
"""
import os
import re

from PIL import Image

import submenu_tabs
from ui_session import wait_for
from engine_beside import APPS, WAIT, still_but
import store_section_fixture as F
import ui_session

FEATURED = ui_session.words(os.path.join(APPS, "ui", "store", "music_online_featured_view.u"))

TABS = F.TABS
COVER = (409, 455)          # the shelf's second new release (the first is explicit: it opens only signed in)


def lit(picture):
    """The lit tabs of the store's submenu."""
    return submenu_tabs.lit_tabs(picture, TABS)


def drawn(picture):
    """The store's submenu is on the screen."""
    return F.submenu_drawn(picture)


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        s.screenshot("home")

        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        s.wait_line(re.escape(FEATURED.featured_log_filled), WAIT)
        # The line comes as the page is filled, before its next frames are drawn.
        wait_for("the featured page drawn and still", lambda: drawn(s.grab()) and still_but(s, []), WAIT)
        featured = Image.open(s.screenshot("featured"))
        s.match("featured")
        s.check("the store opens on the featured page, its tab lit", lit(featured), ["featured"])

        cursor = s.cursor
        # A cover of the shelf opens its album's page, the featured tab staying lit; back returns.
        s.click(*COVER)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_selected_album), WAIT)
        wait_for("the album page drawn and still", lambda: drawn(s.grab()) and still_but(s, []), WAIT)
        album = Image.open(s.screenshot("album"))
        s.check("the album page keeps the featured tab lit", lit(album), ["featured"])
        s.click(*F.BACK_ARROW)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)

        s.click(*submenu_tabs.tab_centre(TABS["top songs"]))
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_top_songs), WAIT)
        wait_for("the top songs tab lit", lambda: lit(s.grab()) == ["top songs"], WAIT)
        s.screenshot("top_songs")
        s.click(*F.BACK_ARROW)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        wait_for("the featured tab lit again", lambda: lit(s.grab()) == ["featured"], WAIT)
        s.screenshot("back")
        left = [line for line in s.program.lines[cursor:s.cursor] if F.ONLINE.music_online_log_left in line]
        s.check("between the store's own views the section never left the screen", left, [])

        s.click(*F.HOME_BUTTON)
        s.wait_line(F.left_line(), WAIT)
        wait_for("the submenu gone", lambda: not drawn(s.grab()), WAIT)
        s.screenshot("home_again")
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        wait_for("the featured tab lit once more", lambda: lit(s.grab()) == ["featured"], WAIT)
        s.check("the store wears its own window frame", F.wears_store_frame(s.grab()), True)
        s.click(*F.LIBRARY_BUTTON)
        s.wait_line(F.left_line(), WAIT)
        wait_for("the plain frame back", lambda: not F.wears_store_frame(s.grab()), WAIT)
        library = Image.open(s.screenshot("library"))
        s.check("the library's submenu in place of the store's, its albums tab lit where the featured tab was", lit(library), ["featured"])
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)
