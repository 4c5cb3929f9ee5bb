"""A search of the store in the user interface against the real engine and the fake store, at
1280 x 800. Through the window:

- a term typed into the title bar's search box while the store is on screen shows the store's
  tracks, the three tabs labelled with the three counts and the names as the store serves them
  (quotes, "&" and non-ASCII letters; reference);
- the album and artist tabs show their results, asking the store nothing again (references);
- signed out, a track row's play icon plays the track's sample: the engine reports a store track
  playing and the transport bar shows it;
- signed in through the sign-in dialog, the search is asked again and the rows play whole tracks;
  a row's price opens the purchase dialog with the store's quote for that track (reference);
- a search the store fails to answer ends its spinner and says so on the screen, on each of the
  three tabs, each asking again when shown (references).
"""
import os
import re
import sys

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import store_section_fixture as F  # noqa: E402

SEARCH = F.SEARCH
VIEWS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
STORE_VIEWS = ui_session.words(os.path.join(APPS, "ui", "store", "store_view_words.u"))
FEATURED = ui_session.words(os.path.join(APPS, "ui", "store", "music_online_featured_view.u"))

AWAY = F.AWAY
TERM = "o"                   # in the fake's catalogue: four tracks, one album, two artists
FAILING_TERM = "zz"
STRIP_Y = 64 + 110 + 22      # the tab strip's middle: the section's top, the strip's place, half its body
TABS_X = {"albums": 1280 - 440 + 72, "artists": 1280 - 440 + 145 + 70, "songs": 1280 - 440 + 285 + 72}
FIRST_ROW_PLAY = (48, 64 + 180 + 20)    # the first track row's play icon
SIGN_IN = (1088, 90)         # the user area's "sign in" at 1280 x 800
FIRST_ROW_PRICE = (1211, 64 + 180 + 20)
DIALOG_BAND = (0, 200, 1280, 600)   # where the sign-in and purchase dialogs open
PURCHASE_CANCEL = (874, 481)
BAR_PAUSE = (515, 766)       # the transport bar's play and pause button
BAR_MOVING = ((580, 740, 790, 790),)    # the bar's title and progress strip, which move on their own


def band_changed(before, after):
    """The dialogs' band differs from what it was: a dialog has opened over it."""
    return before.crop(DIALOG_BAND).tobytes() != after.crop(DIALOG_BAND).tobytes()


def open_dialog(s, what, point):
    """Clicks the point and waits until a dialog has opened; returns the screen from before."""
    s.move(*AWAY)
    before = s.grab()
    s.click(*point)
    wait_for(what, lambda: band_changed(before, s.grab()), WAIT)
    s.move(*AWAY)
    return before


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line(VIEWS.view_online_featured), WAIT)
        s.wait_line(re.escape(FEATURED.featured_log_filled), WAIT)

        start = F.search_for(s, TERM)
        # The three answers come in any order.
        wait_for("the three views filled", lambda: len(F.search_counts_after(s, start)) == 3, WAIT)
        s.check("one search fills the three views", F.search_counts_after(s, start),
                {STORE_VIEWS.view_online_search_track: "4", STORE_VIEWS.view_online_search_album: "1",
                 STORE_VIEWS.view_online_search_artist: "2"})
        asked = len(store.requests())
        s.screenshot("tracks")
        s.match("tracks", masked=BAR_MOVING)

        s.click(TABS_X["albums"], STRIP_Y)
        s.wait_line(F.search_shown(STORE_VIEWS.view_online_search_album, TERM), WAIT)
        s.move(*AWAY)
        s.screenshot("albums")
        s.match("albums", masked=BAR_MOVING)
        s.click(TABS_X["artists"], STRIP_Y)
        s.wait_line(F.search_shown(STORE_VIEWS.view_online_search_artist, TERM), WAIT)
        s.move(*AWAY)
        s.screenshot("artists")
        s.match("artists", masked=BAR_MOVING)
        s.check("moving between the tabs asks the store nothing", len(store.requests()), asked)

        s.click(TABS_X["songs"], STRIP_Y)
        s.wait_line(F.search_shown(STORE_VIEWS.view_online_search_track, TERM), WAIT)
        begin = len(watcher.packets())
        s.click(*FIRST_ROW_PLAY)
        watcher.wait_packet("a store track playing", P.ack(P.ack_changed_play_mode, state=P.play_mode_play,
                                                           source=P.source_napster), begin)
        s.move(*AWAY)
        s.screenshot("playing")
        s.match("playing", masked=BAR_MOVING)
        # Paused, the sample stays the current track, so the rows keep their looks.
        begin = len(watcher.packets())
        s.click(*BAR_PAUSE)
        watcher.wait_packet("the sample paused", P.ack(P.ack_changed_play_mode, state=P.play_mode_pause), begin)

        open_dialog(s, "the sign-in dialog open", SIGN_IN)
        again = s.cursor
        s.type(F.USER.username)
        s.key("Tab")
        s.type(F.USER.password)
        s.key("Return")
        wait_for("the tracks asked for again", lambda: STORE_VIEWS.view_online_search_track in F.search_counts_after(s, again), WAIT)
        s.check("signing in asks the store for the term again", F.search_counts_after(s, again).get(STORE_VIEWS.view_online_search_track), "4")
        s.move(*AWAY)
        s.screenshot("signed_in")
        s.match("signed_in", masked=BAR_MOVING)
        begin = len(watcher.packets())
        s.click(FIRST_ROW_PLAY[0], FIRST_ROW_PLAY[1] + 46)
        played = watcher.wait_packet("the second track playing whole", P.ack(P.ack_changed_play_mode, state=P.play_mode_play,
                                                                             source=P.source_napster), begin)
        s.check("signed in, a row plays the whole track", played.get(P.packet_key_duration) != "30000", True)
        open_dialog(s, "the purchase dialog open", FIRST_ROW_PRICE)
        dialog = Image.open(s.screenshot("purchase"))
        s.match("purchase", masked=BAR_MOVING)
        s.click(*PURCHASE_CANCEL)
        s.move(*AWAY)
        buttons = (PURCHASE_CANCEL[0] - 190, PURCHASE_CANCEL[1] - 22, PURCHASE_CANCEL[0] + 60, PURCHASE_CANCEL[1] + 22)
        wait_for("the purchase dialog closed",
                 lambda: s.grab().crop(buttons).tobytes() != dialog.crop(buttons).tobytes(), WAIT)

        store.control("mode?mode=server-error&count=3&match=search")
        F.search_for(s, FAILING_TERM)
        s.wait_line(re.escape(SEARCH.store_search_log_failed + STORE_VIEWS.view_online_search_track), WAIT)
        s.move(*AWAY)
        s.screenshot("failed")
        s.match("failed", masked=BAR_MOVING)
        # The other tabs ask again for what failed; failing again, each says so too.
        for tab, sub_view, name in (("albums", STORE_VIEWS.view_online_search_album, "failed_albums"),
                                    ("artists", STORE_VIEWS.view_online_search_artist, "failed_artists")):
            store.control("mode?mode=server-error&count=3&match=search")
            s.click(TABS_X[tab], STRIP_Y)
            s.wait_line(re.escape(SEARCH.store_search_log_failed + sub_view), WAIT)
            s.move(*AWAY)
            s.screenshot(name)
            s.match(name, masked=BAR_MOVING)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)
