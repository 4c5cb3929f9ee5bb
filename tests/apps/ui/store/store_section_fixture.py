"""The store section's screen tests: the user interface beside the real engine, both pointed at the
fake store (tests/apps/store/fake_store.py) through the settings file of the fake HOME's data
folder, the fake's test authority trusted, on the library screens' fixture library.

    store, watcher, engine = start_store_beside(s)      # the program shown, the store's session made
    ...
    close_all(store, watcher, engine)

The places of the title bar and the store's submenu at 1280 x 800 are here, read from the screen's
reference of the first test, and the words of the section's log lines from its module.
"""
import os
import re
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "library"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "store"))
import submenu_tabs  # noqa: E402
import ui_session  # noqa: E402
from engine_beside import APPS, WAIT, start_program_beside, still_but  # noqa: E402
from ui_session import data_folder, wait_for  # noqa: E402
from library_fixture import make_albums  # noqa: E402
import fake_store  # noqa: E402
import store_catalogue as C  # noqa: E402
import store_settings  # noqa: E402

ONLINE = ui_session.words(os.path.join(APPS, "ui", "store", "music_online.u"))
FEATURED = ui_session.words(os.path.join(APPS, "ui", "store", "music_online_featured_view.u"))
# The lists' and the pages' log lines (filled, failed, ready).
LISTS = ui_session.words(os.path.join(APPS, "ui", "store", "store_lists_steps.u"))
PAGES = ui_session.words(os.path.join(APPS, "ui", "store", "store_pages_parts.u"))
# The store's sub-views: the first in the toolkit's words, the others in the store's.
SUB_VIEWS = types.SimpleNamespace(**vars(ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))),
                                  **vars(ui_session.words(os.path.join(APPS, "ui", "store", "store_view_words.u"))))
SCREEN = (1280, 800)
BACK_ARROW = (40, 48)
HOME_BUTTON = (165, 48)
LIBRARY_BUTTON = (240, 48)
STORE_BUTTON = (320, 48)
SUBMENU_ROW = (0, 64, 520, 112)
# Each tab's label box in the submenu row (left, top, right, bottom), and a pixel of the backdrop
# right of the last label.
TABS = {
    "featured": (10, 76, 96, 94),
    "top songs": (100, 76, 196, 94),
    "artists": (200, 76, 268, 94),
    "genres": (272, 76, 340, 94),
}
BACKDROP_PIXEL = (350, 88)


# The store's window frame (tools/assets/pictures_store_section.py), seen at a place of the window that
# no page draws on: the left edge, below the submenu and left of the pages.
STORE_FRAME = (18, 22, 34)
FRAME_PIXEL = (5, 700)


def tab_centre(name):
    return submenu_tabs.tab_centre(TABS[name])


def submenu_drawn(picture):
    """The store's submenu is on the screen (not under a dialog's shade, which dims its labels)."""
    return submenu_tabs.submenu_shown(picture, TABS, BACKDROP_PIXEL)


def wears_store_frame(picture):
    pixel = picture.convert("RGB").getpixel(FRAME_PIXEL)
    return all(abs(a - b) <= 3 for a, b in zip(pixel, STORE_FRAME))


def shown_line(sub_view):
    return re.escape(ONLINE.music_online_log_shown + sub_view) + "$"


def left_line():
    return re.escape(ONLINE.music_online_log_left)


def start_store_beside(s, *modes):
    """The fake store (with the modes given, as on its command line), the settings that point both
    programs at it, and the program beside the engine; returns (store, watcher, engine)."""
    folder = os.path.join(s.work, "store")
    os.makedirs(folder, exist_ok=True)
    options = []
    for mode in modes:
        options += ["--mode", mode]
    store = fake_store.spawn(folder, *options)
    try:
        store_settings.point_engine_at(data_folder(), store.http_base, store.https_base)
        os.environ.update(store_settings.trusting({}, store.ca_file))
        watcher, engine = start_program_beside(s, make_albums)
    except BaseException:
        store.stop()
        raise
    return store, watcher, engine


def close_all(store, watcher, engine):
    engine.close()
    watcher.close()
    store.stop()


# The featured page's "sign in", the sign-in dialog's boxes and buttons, its two links (at 1280 x 800).
SIGN_IN = (1088, 89)
USER_NAME_FIELD = (494, 367)
PASSWORD_FIELD = (649, 367)
SIGN_IN_BUTTON = (674, 474)
SIGN_IN_CANCEL = (809, 474)
SIGN_IN_BOXES = (415, 350, 730, 385)    # both text boxes, whose carets blink
FORGOT_LINK = (812, 366)
CREATE_LINK = (449, 483)


def settled(s):
    """The window stands still for a moment (no spinner turns, no dialog moves)."""
    return still_but(s, [])


def open_featured(s):
    """Once the window fills the screen, the store button; returns when the featured page is filled
    and stands still."""
    wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
    s.click(*STORE_BUTTON)
    s.wait_line(re.escape(FEATURED.featured_log_filled), WAIT)
    wait_for("the featured page still", lambda: settled(s), WAIT)


def sign_in(s, user):
    """Signs the user in through the page's "sign in" and the dialog, typed; returns once the dialog
    has closed and the window stands still."""
    s.click(*SIGN_IN)
    # The name box may have the keyboard, its caret blinking.
    wait_for("the sign-in dialog open", lambda: not submenu_drawn(s.grab()) and still_but(s, [SIGN_IN_BOXES]), WAIT)
    s.click(*USER_NAME_FIELD)
    s.type(user.username)
    s.click(*PASSWORD_FIELD)
    s.type(user.password)
    s.click(*SIGN_IN_BUTTON)
    wait_for("the sign-in dialog closed", lambda: submenu_drawn(s.grab()) and settled(s), WAIT)


def store_requests(store, part):
    """The fake's logged requests whose target holds the text."""
    return [line for line in store.requests() if part in line]


USER = C.USERS[0]


# The title bar's search box at 1280 x 800, and where the pointer rests while a search's results are
# read (off the rows and the dialogs).
SEARCH_BOX = (1150, 56)
AWAY = (640, 790)
SEARCH = ui_session.words(os.path.join(APPS, "ui", "store", "store_search_parts.u"))


def search_shown(sub_view, term):
    return re.escape(SEARCH.store_search_log_shown + sub_view + " " + term) + "$"


def search_for(s, term):
    """The term typed into the search box and searched with Return; waits until its track results
    are shown and returns the program's line number from before the search."""
    start = s.cursor
    s.click(*SEARCH_BOX)
    # Keys typed while the busy program is still building the box after the click are lost (seen
    # under load), so the typing waits until the window has drawn the click and stands still.
    s.screenshot("search_box_" + term)
    s.key("ctrl+a")
    s.type(term)
    s.key("Return")
    s.move(*AWAY)
    s.wait_line(search_shown(SUB_VIEWS.view_online_search_track, term), WAIT)
    return start


def search_counts_after(s, start):
    """The number of entries each search view was filled with since the line numbered start, by
    sub-view, as far as the program has printed."""
    pattern = re.compile(re.escape(SEARCH.store_search_log_results) + r"(\S+) (\d+)$")
    found = {}
    for line in list(s.require_program().lines[start:]):
        m = pattern.search(line)
        if m:
            found[m.group(1)] = m.group(2)
    return found
