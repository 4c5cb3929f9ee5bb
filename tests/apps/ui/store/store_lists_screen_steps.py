"""Steps the store's screen tests take alike on the store section (store_section_fixture.py): the
submenu's tabs and opening one, and comparing the screen with its reference once it stands still,
the pointer out of the way and the user area of the views' base masked (it belongs to the base's
own tests).

    open_tab(s, "artists", "online-artists")
    still(s, "artists", masked=(USER_AREA, bar_moving(SCREEN)))
"""
import time

from PIL import ImageChops

import submenu_tabs
from ui_session import wait_for
from engine_beside import WAIT
import store_section_fixture as F

# The submenu's tabs at 1280 x 800, as (left, top, right, bottom).
TABS = {
    "featured": (10, 76, 96, 94),
    "top songs": (100, 76, 196, 94),
    "artists": (200, 76, 268, 94),
    "genres": (272, 76, 340, 94),
}
USER_AREA = (1040, 70, 1279, 125)
EMPTY_SPOT = (900, 650)


def open_tab(s, tab, sub_view):
    """A press on the submenu's tab, until the section says it shows the sub-view."""
    s.click(*submenu_tabs.tab_centre(TABS[tab]))
    s.wait_line(F.shown_line(sub_view), WAIT)


def settled(s):
    """Two screenshots a moment apart are the same (pictures load on their own)."""
    first = s.grab().convert("RGB")
    time.sleep(0.5)
    return ImageChops.difference(first, s.grab().convert("RGB")).getbbox() is None


def still(s, name, masked=(USER_AREA,), compare=True):
    """The screen, the pointer out of the way, once it stands still: its screenshot, against the
    reference unless compare is false."""
    s.move(*EMPTY_SPOT)
    wait_for(name + " drawn and still", lambda: settled(s), WAIT)
    s.screenshot(name)
    if compare:
        s.match(name, masked=list(masked))
