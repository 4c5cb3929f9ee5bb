"""Every store view meets each of the fake store's failure modes, against the real engine, at
1280 x 800, through the screen. A table over views x modes: the fake is set to fail the view's
requests in the mode, the view is shown, and its wait must end (the spinner stops, the window stands
still) with the view's failed state, the same picture whichever the mode (against the view's
reference).

The modes: a server error, a cut reply, a reply that never comes, one whose body stops half way
(both ended by the engine's receive time-out, shortened here), a session that expires again on every
retry, and, last and on the last view only, a session that expired once where the store then
refuses the new one (the engine then asks the store nothing more).

The views: the featured page, top songs, artists, genres, a genre's albums, an artist's page, an
album's page and the three search results. The engine keeps what the store answered and answers a
list it holds itself, so every view meets its modes before anything filled it: the featured page
first, shown by the store button (from the home screen) before it was ever filled, then each tab
before it filled, a genre's albums after the genres and the pages after the artists (the ways to
them fill those). A view whose last request failed asks the store again when shown again; a
search asks again for a new term, so each mode searches its own.
"""
import os
import re
import sys
import types

from ui_session import wait_for, words
from engine_beside import APPS, WAIT, still_but

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import store_section_fixture as F  # noqa: E402
from store_lists_screen_steps import USER_AREA, open_tab  # noqa: E402

RECEIVE_TIMEOUT_MS = 4000
LISTS = F.LISTS
PAGES = F.PAGES
STATES = words(os.path.join(APPS, "ui", "store", "store_lists_state.u"))
V = F.SUB_VIEWS
REST = (8, 500)              # left of every page's content: no hover, no tooltip
FIRST_TILE = (120, 260)
FIRST_RELATED = (140, 487)
FIRST_ALBUM_TILE = (410, 350)
SEARCH_TABS_Y = 64 + 110 + 22
SEARCH_TABS_X = {"albums": 1280 - 440 + 72, "artists": 1280 - 440 + 145 + 70}
SEARCH_VIEWS = {"albums": V.view_online_search_album, "artists": V.view_online_search_artist}

# Each mode as the fake's control requests that set it for the requests whose target holds MATCH.
MODES = {
    "server_error": ["mode?mode=server-error&count=0&match={match}"],
    "malformed": ["mode?mode=malformed&count=0&match={match}"],
    "stall": ["mode?mode=stall&count=0&match={match}"],
    "stall_body": ["mode?mode=stall-body&count=0&match={match}"],
    "expired": ["mode?mode=expire-session&count=0&match={match}"],
}
# The engine takes a refused session for a region the store does not serve and asks the store
# nothing more: this mode comes last, on the last view only.
LAST_MODE = ("expired_refused", ["mode?mode=expire-session&count=1&match={match}",
                                 "mode?mode=refuse-session&count=1&match=createSession"])


def lists_failed(view):
    return re.escape(LISTS.store_lists_log_failed + view) + "$"


def page_failed(line):
    return re.escape(line + "0 " + STATES.store_lists_failed_key) + "$"


def search_failed(sub_view):
    return re.escape(F.SEARCH.store_search_log_failed + sub_view)


# The ways to a view; a view's requests hold its match.
def featured(s, mode):
    """The store button from the home screen: the section opens on the featured page."""
    s.click(*F.HOME_BUTTON)
    s.click(*F.STORE_BUTTON)
    s.wait_line(F.shown_line(V.view_online_featured), WAIT)


def via_tab(tab, sub_view, before=("featured", V.view_online_featured)):
    def show(s, mode):
        open_tab(s, *before)
        open_tab(s, tab, sub_view)
    return show


def first_tile(s, tab, sub_view, view_type):
    """The tab shown (after the top songs) until its tiles are filled; then its first tile pressed."""
    open_tab(s, "top songs", V.view_online_top_songs)
    open_tab(s, tab, sub_view)
    s.wait_line(re.escape(LISTS.store_lists_log_filled + view_type + " "), WAIT)
    calm(s)
    s.click(*FIRST_TILE)


def genre_albums(s, mode):
    first_tile(s, "genres", V.view_online_genres, "music_online_genres_view")


def artist_page(s, mode):
    first_tile(s, "artists", V.view_online_artists, "music_online_artists_view")
    s.wait_line(re.escape(PAGES.store_pages_log_artist_ready + "1 ") + "$", WAIT)
    calm(s)
    s.click(*FIRST_RELATED)


def album_page(s, mode):
    artist_page(s, mode)
    s.wait_line(re.escape(PAGES.store_pages_log_artist_ready + "1 ") + "$", WAIT)
    calm(s)
    s.click(*FIRST_ALBUM_TILE)


def search(tab=None):
    def show(s, mode):
        # From the featured page the results open on their songs (from a page, on its kind).
        open_tab(s, "featured", V.view_online_featured)
        # The engine keeps the answers of a term by kind: each view and mode searches its own term.
        term = "zz " + (tab or "songs") + " " + mode
        F.search_for(s, term)
        if tab:
            # The tab's view fails in the background first (a press while the answers come is
            # lost as the strip is laid out again); shown, it asks again: its failed state counts
            # from there.
            s.wait_line(search_failed(SEARCH_VIEWS[tab]), WAIT)
            calm(s)
            s.click(SEARCH_TABS_X[tab], SEARCH_TABS_Y)
            s.wait_line(F.search_shown(SEARCH_VIEWS[tab], term), WAIT)
            return s.cursor
        return None
    return show


# The search views' title names the term, which is each mode's own (the line below it says the
# search failed).
SEARCH_HEADING = (0, 112, 830, 150)


def View(masked=(), **parts):
    return types.SimpleNamespace(masked=[USER_AREA, *masked], **parts)


# Each view: its name (its reference's), the way to it, the text its requests hold, the line of its
# failed state.
VIEWS = (
    # Both first requests of the featured page (new releases, top albums) fail: what came before the
    # failure would depend on the pace of the answers.
    View(name="featured", show=featured, match="/albums", failed=re.escape(F.FEATURED.featured_log_failed)),
    View(name="top_songs", show=via_tab("top songs", V.view_online_top_songs), match="/tracks?",
         failed=lists_failed("music_online_top_songs_view")),
    View(name="artists", show=via_tab("artists", V.view_online_artists), match="/artists?",
         failed=lists_failed("music_online_artists_view")),
    View(name="genres", show=via_tab("genres", V.view_online_genres), match="/genres?",
         failed=lists_failed("music_online_genres_view")),
    View(name="genre_albums", show=genre_albums, match="/albums/genre/", failed=lists_failed("music_online_albums_view")),
    View(name="artist_page", show=artist_page, match="Art.1002", failed=page_failed(PAGES.store_pages_log_artist_ready)),
    View(name="album_page", show=album_page, match="/albums/Alb.2002", failed=page_failed(PAGES.store_pages_log_album_ready)),
    View(name="search_tracks", show=search(), match="/search/tracks", failed=search_failed(V.view_online_search_track),
         masked=[SEARCH_HEADING]),
    View(name="search_albums", show=search("albums"), match="/search/albums", failed=search_failed(V.view_online_search_album),
         masked=[SEARCH_HEADING]),
    View(name="search_artists", show=search("artists"), match="/search/artists",
         failed=search_failed(V.view_online_search_artist), masked=[SEARCH_HEADING]),
)


def calm(s):
    s.move(*REST)
    wait_for("the window still", lambda: still_but(s, [USER_AREA]), WAIT)


def main(s):
    os.environ["QUOREL_HTTP_RECEIVE_TIMEOUT_MS"] = str(RECEIVE_TIMEOUT_MS)
    store, watcher, engine = F.start_store_beside(s)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        cases = [(view, mode, controls) for view in VIEWS for mode, controls in MODES.items()]
        for view, mode, controls in cases + [(VIEWS[-1], *LAST_MODE)]:
            case = view.name + " " + mode
            for control in controls:
                s.check(case + ": the fake set", store.control(control.format(match=view.match)), 200)
            # From the lines printed from now on: a line of the case before never counts.
            start = s.cursor = len(s.require_program().lines)
            s.cursor = view.show(s, mode) or start
            s.wait_line(view.failed, WAIT)
            s.move(*REST)
            wait_for(case + ": the wait ended and the window stands still",
                     lambda: still_but(s, [USER_AREA]), WAIT)
            # Every mode's picture is held to the view's one failed state.
            s.screenshot(view.name + "_failed")
            s.match(view.name + "_failed", masked=view.masked)
            s.check(case + ": the fake serves again", store.control("reset"), 200)
            store.control("release")
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


import ui_session  # noqa: E402

ui_session.run(main)
