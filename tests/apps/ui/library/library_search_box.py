"""The title bar's search box and the search views' tab strip, at 1280 x 800, as the library's tests
that search through the window use them: a term typed and searched with Return, the lit tab found
by its accent colour.
"""
import os
import re

import ui_session
from engine_beside import APPS, WAIT, find_colour

SEARCH = ui_session.words(os.path.join(APPS, "ui", "library", "library_search_parts.u"))

SEARCH_BOX = (1150, 56)  # the title bar's search box at 1280 x 800
ACTIVE_TAB = (0, 160, 230)  # the lit part of the grouped toggle, the pointer off it
TAB_WIDTH = 130
AWAY = (640, 790)  # where the pointer rests, off the tabs
BELOW_TITLE_BAR = 100  # the lit section button of the title bar wears the same colour above this


def lit_tab(picture):
    """The centre of the strip's lit tab in a screenshot, or None: the accent colour below the title
    bar, whose lit section button (the library's) wears it too."""
    found = find_colour(picture.crop((0, BELOW_TITLE_BAR, picture.width, picture.height)), ACTIVE_TAB)
    return None if found is None else (found[0], found[1] + BELOW_TITLE_BAR)


def shown_line(sub_view):
    return re.escape(SEARCH.search_log_shown + sub_view)


def tab_lit(s, x):
    """The lit tab of the strip is the one whose centre is at x (none is lit while the views change)."""
    lit = lit_tab(s.grab())
    return lit is not None and abs(lit[0] - x) < 20


def search_for(s, term):
    """The term typed into the search box and searched with Return, once the view it lands on is
    shown: the counts of the queries the search ran, by sub-view."""
    # The first click on the box's picture builds the box and gives it the focus; the keys typed
    # right behind it reach the program with the click when it is busy, and must reach the box too.
    start = s.cursor
    s.click(*SEARCH_BOX)
    s.key("ctrl+a")
    s.type(term)
    s.key("Return")
    s.move(*AWAY)
    s.wait_line(re.escape(SEARCH.search_log_shown), timeout=WAIT)
    results = re.compile(re.escape(SEARCH.search_log_results) + r"(\S+) (\d+)")
    lines = s.require_program().lines[start:s.cursor]
    return dict(m.groups() for m in map(results.search, lines) if m)
