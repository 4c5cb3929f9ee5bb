"""The radio section's screen tests: the user interface beside the real engine, both pointed at the
fake radio directory (tests/apps/radio/fake_radio_directory.py) through the settings file of the
fake HOME's data folder, on the library screens' fixture library; SDL's dummy audio driver plays.

    directory, watcher, engine = start_radio_beside(s)          # the program shown, the engine found
    open_radio(s)                                               # the radio button, the world view shown
    ...
    close_all(directory, watcher, engine)

start_radio_beside takes the fake's options as on its command line ("--local-extra", "25" for a
local list longer than the panel and a screen; "--mode", "stall" or "malformed" for a directory that
fails) and the program's arguments (args=["page=radiotime"]). The engine gives up on a silent
directory after STALL_MS. The places of the title bar and the radio's submenu at 1280 x 800 are here,
as are the words of the section's log lines, read from its module, and the station ids and names of
the fake's fixtures.
"""
import os
import re
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "library"))
sys.path.insert(0, os.path.join(HERE, "..", "store"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "radio"))
import submenu_tabs  # noqa: E402
import ui_session  # noqa: E402
from engine_beside import APPS, WAIT, P, start_program_beside, still_but  # noqa: E402
from ui_session import wait_for  # noqa: E402
from library_fixture import make_albums  # noqa: E402
# The title bar's places at 1280 x 800 are the store's screens' too.
from store_section_fixture import BACK_ARROW, HOME_BUTTON, LIBRARY_BUTTON, SCREEN, data_folder  # noqa: E402
import fake_radio_directory  # noqa: E402
import radio_settings  # noqa: E402

RADIO = ui_session.words(os.path.join(APPS, "ui", "radio", "music_radio.u"))
LISTS = ui_session.words(os.path.join(APPS, "ui", "radio", "radio_view_parts.u"))
# The radio's sub-views: the first in the toolkit's words, the others in the radio's.
SUB_VIEWS = types.SimpleNamespace(**vars(ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))),
                                  **vars(ui_session.words(os.path.join(APPS, "ui", "radio", "radio_view_words.u"))))
# Where no store is offered (the fixture configures none) the radio's button follows the library's.
RADIO_BUTTON = (320, 48)
# Each tab's label box in the submenu row (left, top, right, bottom), and a pixel of the backdrop
# right of the last label.
TABS = {
    "world": (10, 76, 76, 94),
    "genres": (84, 76, 152, 94),
}
BACKDROP_PIXEL = (160, 88)
# The engine's wait for a silent directory, in ms.
STALL_MS = 3000

# The fake's stations and genres (ids, names and sub-texts as it serves them).
STATIONS = fake_radio_directory.STATIONS
GENRES = fake_radio_directory.GENRES
extra_station = fake_radio_directory.extra_station


def tab_centre(name):
    return submenu_tabs.tab_centre(TABS[name])


def lit(picture):
    """The lit tabs of the radio's submenu."""
    return submenu_tabs.lit_tabs(picture, TABS)


def submenu_drawn(picture):
    """The radio's submenu is on the screen."""
    return submenu_tabs.submenu_shown(picture, TABS, BACKDROP_PIXEL)


def shown_line(sub_view):
    """The section's log line for a sub-view it showed."""
    return re.escape(RADIO.music_radio_log_shown + sub_view) + "$"


def left_line():
    return re.escape(RADIO.music_radio_log_left)


def filled_line(view_class, entries=None):
    """A radio list's log line for its answer on the screen (with that many entries, if given)."""
    count = r"\d+" if entries is None else str(entries)
    return re.escape(LISTS.radio_lists_log_filled + view_class) + " " + count + "$"


def failed_line(view_class):
    return re.escape(LISTS.radio_lists_log_failed + view_class) + "$"


def start_radio_beside(s, *options, args=None):
    """The fake directory (with the options given, as on its command line), the settings that point
    the engine at it, and the program (with the arguments given) beside the engine; returns
    (directory, watcher, engine)."""
    folder = os.path.join(s.work, "radio")
    os.makedirs(folder, exist_ok=True)
    directory = fake_radio_directory.Directory(folder, *options, hang=WAIT)
    try:
        radio_settings.point_engine_at(data_folder(), directory.base)
        os.environ["QUOREL_HTTP_RECEIVE_TIMEOUT_MS"] = str(STALL_MS)
        watcher, engine = start_program_beside(s, make_albums, args)
    except BaseException:
        directory.stop()
        raise
    return directory, watcher, engine


def close_all(directory, watcher, engine):
    engine.close()
    watcher.close()
    directory.stop()


def settled(s, masked=()):
    """The window stands still for a moment outside the boxes masked."""
    return still_but(s, list(masked))


def open_radio(s):
    """Once the window fills the screen, the radio button; returns when the section says it shows
    the world view."""
    wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
    s.click(*RADIO_BUTTON)
    s.wait_line(shown_line(SUB_VIEWS.view_radio_world), WAIT)


def leave_for_home(s):
    """The home button: the section says it left, and its submenu goes from the screen."""
    s.click(*HOME_BUTTON)
    s.wait_line(left_line(), WAIT)
    wait_for("the submenu gone", lambda: not submenu_drawn(s.grab()), WAIT)


def open_tab(s, tab, sub_view):
    """A press on the submenu's tab, until the section says it shows the sub-view."""
    s.click(*tab_centre(tab))
    s.wait_line(shown_line(sub_view), WAIT)


def directory_requests(directory, part, start=0):
    """The fake's logged requests (from the start-th on) whose line holds the text."""
    return [line for line in directory.requests()[start:] if part in line]


def wait_playing(watcher, station_id, start=0):
    """Waits until the engine reports the station playing (after the first `start` packets)."""
    return watcher.wait_packet(station_id + " playing",
                               P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=station_id), start)


def station_names():
    """Station ids and their names as the fake serves them."""
    return types.MappingProxyType({station_id: name for station_id, (name, _) in STATIONS.items()})
