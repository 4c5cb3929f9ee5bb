"""A search of the local library in the user interface against the real engine, on the fixture
library of the library screens (library_fixture.py). Through the window:

- a term typed into the title bar's search box and searched with Return runs the three searches
  and shows the track results, their tabs labelled with the three counts (reference);
- the found titles are drawn as the library writes them, the term's letters marked in the titles'
  own case ("It's Raining" for the term "i"): the titles' column matches its reference pixel for
  pixel;
- the album and artist tabs show their results with the same term (references);
- the play icon of a track row plays it: the engine reports that track playing;
- the box takes typing again: a second term searched from it fills the tabs with its own counts
  (an underscore in it matches only itself).
"""
import os
import re
import sys

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, find_colour, query, start_beside

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402
from screenshot_parts import part_as_reference  # noqa: E402
from library_search_box import AWAY, SEARCH, TAB_WIDTH, lit_tab, search_for, shown_line, tab_lit  # noqa: E402

VIEWS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))

SCREEN = (1280, 800)  # the test's screen
TERM = "i"
# The term's results in the fixture library: tracks by title, albums by title, artists by name.
TRACKS = ["Drizzle", "It's Raining", "Third", "First"]
ALBUMS = ["Arrival Hall", "Rain & Rust", "Full Signal", "Decoy Signal", "Second Light"]
ARTISTS = ["O'Malley Trio", "100% Static", "100 Static"]
SECOND_TERM = "a_c"  # one title ("a_c", not "abc"), no album, no artist
PLAY_ICON_FROM_TAB = (114 - SCREEN[0], 75)  # the first row's play icon from the track tab's centre
TRACK_TITLES = (105, 198, 470, 362)  # the track results' titles' column at 1280 x 800


def results_line(sub_view, count):
    return re.escape(SEARCH.search_log_results + sub_view + " " + str(count))


def covers_shown(s, albums):
    """Every album of the list shows its cover (covers load after the rows are laid out)."""
    picture = s.grab()
    return all(find_colour(picture, library_fixture.album(title)[5]) is not None for title in albums)


def counts(tracks, albums, artists):
    return {VIEWS.view_search_track: str(tracks), VIEWS.view_search_album: str(albums),
            VIEWS.view_search_artist: str(artists)}


def play_first(s, watcher, tab):
    """The first row's play icon plays that track (the term's first title) with the results as the
    queue: the engine reports it playing."""
    track = str(query("SELECT [id] FROM [tracks] WHERE [title] = ?", (TRACKS[0],))[0][0])
    start = len(watcher.packets())
    s.click(tab[0] + PLAY_ICON_FROM_TAB[0], tab[1] + PLAY_ICON_FROM_TAB[1])
    watcher.wait_packet("the first result playing",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=track), start)


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    library_fixture.make_albums(os.path.join(music, "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        s.check("a term fills the three tabs", search_for(s, TERM), counts(len(TRACKS), len(ALBUMS), len(ARTISTS)))
        wait_for("the track tab lit", lambda: lit_tab(s.grab()) is not None, WAIT)
        tracks = Image.open(s.screenshot("tracks"))
        s.match("tracks")
        part_as_reference(s, "tracks", TRACK_TITLES, "the titles")
        tab = lit_tab(tracks)
        s.check("the track tab is lit", tab is not None, True)
        s.click(tab[0] - 2 * TAB_WIDTH, tab[1])
        s.move(*AWAY)
        s.wait_line(shown_line(VIEWS.view_search_album))
        wait_for("the album tab lit", lambda: tab_lit(s, tab[0] - 2 * TAB_WIDTH), WAIT)
        wait_for("the covers shown", lambda: covers_shown(s, ALBUMS), WAIT)
        s.screenshot("albums")
        s.match("albums")
        s.click(tab[0] - TAB_WIDTH, tab[1])
        s.move(*AWAY)
        s.wait_line(shown_line(VIEWS.view_search_artist))
        wait_for("the artist tab lit", lambda: tab_lit(s, tab[0] - TAB_WIDTH), WAIT)
        wait_for("the artists' covers shown", lambda: covers_shown(s, ["Rain & Rust", "Full Signal", "Decoy Signal"]), WAIT)
        s.screenshot("artists")
        s.match("artists")
        s.click(tab[0], tab[1])
        s.move(*AWAY)
        s.wait_line(shown_line(VIEWS.view_search_track))
        wait_for("the track tab lit again", lambda: tab_lit(s, tab[0]), WAIT)
        play_first(s, watcher, tab)
        s.check("a second term fills the three tabs", search_for(s, SECOND_TERM), counts(1, 0, 0))
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
