"""The remote control's focus through the store section against the real engine and the fake store,
at 1280 x 800: the keys of a remote (arrows, Backspace) walk from the featured page's grid to its
shelf, along the shelf, up to the invitation, the submenu's tabs and the main navigation and back
down; then, signed in, through the purchase dialog's two buttons, Backspace closing it without a
purchase. After each key the window is matched with its reference, in which the focus mark stands
where the key put it.
"""
import os
import re
import time

from PIL import ImageChops

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, still_but
import store_section_fixture as F

LISTS = ui_session.words(os.path.join(APPS, "ui", "store", "store_lists_steps.u"))

FIRST_PRICE = (1211, 217)

# (key, the reference of where the mark stands after it), from the featured page just filled.
FEATURED_WALK = [
    ("Down", "grid_first_album"),
    ("Up", "shelf_first_album"),
    ("Right", "shelf_second_album"),
    ("Up", "invitation"),
    ("Up", "tab_featured"),
    ("Right", "tab_top_songs"),
    ("Up", "main_navigation"),
    ("Down", "tab_again"),
]
# The purchase dialog opens with the mark on Cancel (not shown until a key is pressed).
PURCHASE_WALK = [
    ("Left", "purchase_button"),
    ("Right", "cancel_button"),
    ("Left", "purchase_button_again"),
]


def differs(a, b):
    return ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox() is not None


def walk(s, steps):
    """Presses each key once the window has changed from the last one's picture and stands still,
    and matches the window with the step's reference."""
    before = s.grab()
    for key, name in steps:
        s.key(key)
        wait_for("the window changed by " + key + " for " + name + " and still",
                 lambda: differs(s.grab(), before) and still_but(s, []), WAIT)
        s.screenshot(name)
        s.match(name)
        before = s.grab()


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        # The pointer off the page: a pointer over a tile would light it.
        s.move(*F.FRAME_PIXEL)
        walk(s, FEATURED_WALK)

        F.sign_in(s, F.USER)
        s.click(*F.tab_centre("top songs"))
        s.wait_line(re.escape(LISTS.store_lists_log_filled + "music_online_top_songs_view"), WAIT)
        wait_for("the top songs still", lambda: F.settled(s), WAIT)
        s.click(*FIRST_PRICE)
        wait_for("the purchase dialog open and still", lambda: not F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.move(*F.FRAME_PIXEL)
        # Moving the pointer takes the mark off; give the frame after it a moment to be drawn.
        time.sleep(0.2)
        walk(s, PURCHASE_WALK)
        s.key("BackSpace")
        wait_for("the purchase dialog closed by Backspace", lambda: F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.screenshot("purchase_closed")
        s.check("Backspace bought nothing", [line for line in F.store_requests(store, "/purchase?") if " POST " in line], [])
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)
