"""The library's lists in full screen at 1280 x 800, against the real engine on the fixture library,
where the floating transport bar stands 105 pixels above the foot (70 in a window). Through the
screen:

- the list of every song with a track playing: its last rows lie under the bar until the wheel takes
  the list to its end, where its last row stands fully above the bar (reference);
- the album grid in full screen's four columns: at its top the sort buttons stand below the
  submenu (reference); its last row of cards lies under the bar until the wheel takes the grid to
  its end, where that row ends above the bar;
- neither page, scrolled, draws anything over the title bar or under the submenu.
"""
import os
import re
import sys

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, BAR_RISE_FULL_SCREEN, WAIT, P, bar_moving, colour_box, find_colour, start_program_beside

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402
from screenshot_parts import changed_pixels  # noqa: E402

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
SCREEN = (1280, 800)
FULL_SCREEN = "win_mode=fsc"
LIBRARY_BUTTON = (240, 48)  # the title bar's library button
ALL_SONGS_CARD = (120, 285)
FIRST_PLAY_ICON = (20 + 19, 208 + 22)  # the list's first row's play icon
LIST_SPOT = (640, 400)  # over the rows or the cards, where the wheel scrolls them
TOP_SPOT = (800, 150)  # between a page's title and the sort buttons, pointing at nothing
END_SPOT = (200, 660)  # below the list's last row once it is at its end, pointing at nothing
BACKDROP = (22, 22, 26)  # the library's background
LINE = (0x44, 0x44, 0x44)  # the rows' column lines
NUMBER_LINE_X = 20 + 42  # the rows' number column line, left of the bar
CARD_X = 100  # through the grid's first column of cards, left of the bar
CONTENT_TOP = 58  # the library's top edge: the title bar and the section buttons' bar above it
BAND_FOOT = CONTENT_TOP + 50  # the submenu's band ends here, where a page begins
ACCENT = (0, 160, 230)  # the sort button in use
SORT_AREA = (640, BAND_FOOT, 1280, 260)


def shown(s, sub_view):
    s.wait_line(re.escape(LIB.music_library_log_shown + sub_view) + "$", WAIT)


def near(pixel, colour, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def lowest(picture, x, wanted):
    """The lowest y of column x whose pixel is wanted, or None."""
    for y in range(picture.size[1] - 1, -1, -1):
        if wanted(picture.getpixel((x, y))):
            return y
    return None


def list_foot(s):
    """Where the rows' number column line ends: the last row's lower edge on the screen."""
    return lowest(s.grab(), NUMBER_LINE_X, lambda p: near(p, LINE))


def grid_foot(s):
    """The lowest pixel of the first column of cards that is not the background: the last row's
    lower edge."""
    return lowest(s.grab(), CARD_X, lambda p: not near(p, BACKDROP))


def band(picture):
    """The title bar and the submenu's band above the page."""
    return picture.crop((0, 0, SCREEN[0], BAND_FOOT))


def scrolled_to_end(s, measure):
    """Wheels down until the measure, once still, changes no more; returns it."""
    last = None
    for _ in range(20):
        s.wheel(*LIST_SPOT, -10)
        wait_for("the page standing still", lambda: measure() == measure(), WAIT)
        now = measure()
        if now == last:
            return now
        last = now
    return last


def all_songs(s, watcher, bar_top, moving):
    s.click(*ALL_SONGS_CARD)
    shown(s, WORDS.view_selected_playlist)
    packets = len(watcher.packets())
    s.click(*FIRST_PLAY_ICON)
    watcher.wait_packet("the engine playing a track", P.ack(P.ack_changed_play_mode, state=P.play_mode_play), packets)
    s.move(*TOP_SPOT)
    top = Image.open(s.screenshot("all_songs_top")).convert("RGB")
    s.check("before the wheel, the last rows lie under the bar", list_foot(s) > bar_top, True)
    foot = scrolled_to_end(s, lambda: list_foot(s))
    s.check("at the list's end its last row stands above the bar", foot is not None and foot < bar_top, True)
    s.move(*END_SPOT)
    end = Image.open(s.screenshot("all_songs_end")).convert("RGB")
    s.check("the scrolled list draws nothing over the title bar or under the submenu",
            changed_pixels(band(top), band(end)), 0)
    s.match("all_songs_end", masked=[moving], fraction=0)


def album_grid(s, bar_top, moving):
    s.click(*LIBRARY_BUTTON)
    shown(s, WORDS.view_albums)
    wait_for("the covers on the screen", lambda: find_colour(s.grab(), library_fixture.ALBUMS[0][5]), WAIT)
    s.move(*TOP_SPOT)
    top = Image.open(s.screenshot("albums_top")).convert("RGB")
    sort = colour_box(top.crop(SORT_AREA), ACCENT)
    s.check("the sort button in use stands below the submenu's band", sort is not None and sort[1] > 0, True)
    s.match("albums_top", masked=[moving], fraction=0)
    s.check("before the wheel, the last row of cards lies under the bar", grid_foot(s) > bar_top, True)
    foot = scrolled_to_end(s, lambda: grid_foot(s))
    s.check("at the grid's end its last row ends above the bar", foot is not None and foot < bar_top, True)
    s.check("the scrolled grid draws nothing over the title bar or under the submenu",
            changed_pixels(band(top), band(s.grab())), 0)


def main(s):
    watcher, engine = start_program_beside(s, library_fixture.make_albums, [FULL_SCREEN])
    try:
        # Full screen covers the display and a little more, whose foot the bar stands on.
        wait_for("the window covering the screen", lambda: s.window_geometry()[2] == SCREEN[0]
                 and s.window_geometry()[3] >= SCREEN[1], WAIT)
        window = s.window_geometry()[2:]
        bar_top = window[1] - BAR_RISE_FULL_SCREEN
        moving = bar_moving(window, BAR_RISE_FULL_SCREEN)
        s.click(*LIBRARY_BUTTON)
        shown(s, WORDS.view_albums)
        wait_for("the covers on the screen", lambda: find_colour(s.grab(), library_fixture.ALBUMS[0][5]), WAIT)
        all_songs(s, watcher, bar_top, moving)
        album_grid(s, bar_top, moving)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
