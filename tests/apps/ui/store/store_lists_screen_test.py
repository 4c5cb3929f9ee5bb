"""The store's lists against the real engine and the fake store, at 1280 x 800, through the screen:

- the top songs tab while the fake answers its first list of songs with a server error: the wait
  ends with the line saying the store could not be reached (against its reference);
- the tab again: the fake's six songs in its order under their headings, every one a sample while
  nobody is signed in, names with quotes, "&", non-ASCII letters and "ft." as the fake serves them
  (against its reference);
- a double click on a row's body: the engine plays the song from its album as a store sample, and
  the row and the transport bar show it;
- signed in through the sign-in dialog: the songs whole (against its reference), and a row's price
  opening the purchase dialog with the store's quote for that song (against its reference);
- the artists tab: the three artists as tiles, each with its own photo (against its reference);
- the genres tab: the three genres as tiles (against its reference); a tile opens that genre's
  albums under the genre's name (against its reference);
- the artists, the genres and a genre's albums each meet a fault of the fake first (a cut reply, a
  server error): each ends its wait with the line saying so (against its reference), and fills when
  shown again.

The lists tell the log when they are filled or failed (store_lists_steps.u); the section tells it
which sub-view it showed. The user area at the top right belongs to the views' base and is masked.
"""
import os
import re

from ui_session import wait_for, words
from engine_beside import APPS, WAIT, P, bar_corner, bar_moving
import store_section_fixture as F
from store_lists_screen_steps import USER_AREA, open_tab, settled, still

LISTS = words(os.path.join(APPS, "ui", "store", "store_lists_steps.u"))
FIRST_ROW_BODY = (1000, 217)
ROW_HEIGHT = 41
FIRST_TILE = (120, 260)
SONGS = len(F.C.TRACKS)
PAUSE_BUTTON = (93, 36)     # from the transport bar's corner
SIGN_IN = (1088, 89)
USER_NAME_FIELD = F.USER_NAME_FIELD
PASSWORD_FIELD = F.PASSWORD_FIELD
SIGN_IN_BUTTON = F.SIGN_IN_BUTTON
FIRST_PRICE = (1211, 217)
PURCHASE_CANCEL = (874, 481)


def filled(view, entries):
    return re.escape(LISTS.store_lists_log_filled + view + " " + str(entries)) + "$"


def failed(view):
    return re.escape(LISTS.store_lists_log_failed + view) + "$"


def fails_then_fills(s, store, fault, tab, sub_view, other, view, entries, masked):
    """The fake's fault on the tab's next list: the wait ends with the line saying so; shown again
    after the other tab, the list fills."""
    s.check("the fake's " + fault, store.control(fault), 200)
    open_tab(s, tab, sub_view)
    s.wait_line(failed(view), WAIT)
    still(s, sub_view.replace("online-", "") + "_failed", masked)
    open_tab(s, other[0], other[1])
    open_tab(s, tab, sub_view)
    s.wait_line(filled(view, entries), WAIT)
    still(s, sub_view.replace("online-", ""), masked)


def main(s):
    store, watcher, engine = F.start_store_beside(s, "server-error:1:/tracks?")
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line("online-featured"), WAIT)

        open_tab(s, "top songs", "online-top-songs")
        s.wait_line(failed("music_online_top_songs_view"), WAIT)
        still(s, "top_songs_failed")

        open_tab(s, "featured", "online-featured")
        open_tab(s, "top songs", "online-top-songs")
        s.wait_line(filled("music_online_top_songs_view", SONGS), WAIT)
        still(s, "top_songs")

        start = len(watcher.packets())
        s.xdotool("mousemove", "--sync", *s.at(*FIRST_ROW_BODY), "click", "--repeat", 2, "--delay", 80, 1)
        watcher.wait_packet("the first song playing as a store track",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=F.C.TRACKS[0].id), start)
        # The fake's songs are short: paused, the first stays the one playing while the screen is read.
        x, y = bar_corner(F.SCREEN)
        start = len(watcher.packets())
        s.click(x + PAUSE_BUTTON[0], y + PAUSE_BUTTON[1])
        watcher.wait_packet("the first song paused",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id=F.C.TRACKS[0].id), start)
        still(s, "top_songs_playing", (USER_AREA, bar_moving(F.SCREEN)))

        # The bar's seek strip and title line move on their own: they are masked from here on.
        playing = (USER_AREA, bar_moving(F.SCREEN))

        # Signed in, the songs the account may stream are whole, and a price checks the purchase.
        s.click(*SIGN_IN)
        wait_for("the sign-in dialog open", lambda: settled(s), WAIT)
        s.click(*USER_NAME_FIELD)
        s.type(F.USER.username)
        s.click(*PASSWORD_FIELD)
        s.type(F.USER.password)
        s.click(*SIGN_IN_BUTTON)
        s.wait_line(filled("music_online_top_songs_view", SONGS), WAIT)
        start = len(watcher.packets())
        s.xdotool("mousemove", "--sync", *s.at(FIRST_ROW_BODY[0], FIRST_ROW_BODY[1] + ROW_HEIGHT), "click", "--repeat", 2,
                  "--delay", 80, 1)
        watcher.wait_packet("the second song playing whole",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=F.C.TRACKS[1].id), start)
        start = len(watcher.packets())
        s.click(x + PAUSE_BUTTON[0], y + PAUSE_BUTTON[1])
        watcher.wait_packet("the second song paused",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id=F.C.TRACKS[1].id), start)
        streams = F.store_requests(store, "/tracks/" + F.C.TRACKS[1].id + "?")
        s.check("signed in, the song is asked for as the account's stream", len(streams) > 0, True)
        still(s, "top_songs_signed_in", playing)
        s.click(*FIRST_PRICE)
        wait_for("the store asked for the price", lambda: F.store_requests(store, "/purchase/verify") != [], WAIT)
        still(s, "purchase", playing)
        s.click(*PURCHASE_CANCEL)
        wait_for("the purchase dialog closed", lambda: settled(s), WAIT)
        # Each tile view's first request meets a fault of the fake: its wait ends saying so; shown
        # again, it fills.
        fails_then_fills(s, store, "mode?mode=malformed&count=1&match=/artists", "artists", "online-artists",
                         ("top songs", "online-top-songs"), "music_online_artists_view", len(F.C.ARTISTS), playing)
        fails_then_fills(s, store, "mode?mode=server-error&count=1&match=/genres", "genres", "online-genres",
                         ("artists", "online-artists"), "music_online_genres_view", len(F.C.GENRES), playing)

        s.check("the fake fails the next genre's albums", store.control("mode?mode=server-error&count=1&match=/albums/genre/"), 200)
        s.click(*FIRST_TILE)
        s.wait_line(F.shown_line("online-albums"), WAIT)
        s.wait_line(failed("music_online_albums_view"), WAIT)
        still(s, "genre_albums_failed", playing)
        s.click(*F.BACK_ARROW)
        s.wait_line(F.shown_line("online-genres"), WAIT)
        s.wait_line(filled("music_online_genres_view", len(F.C.GENRES)), WAIT)
        s.click(*FIRST_TILE)
        s.wait_line(F.shown_line("online-albums"), WAIT)
        s.wait_line(re.escape(LISTS.store_lists_log_filled + "music_online_albums_view "), WAIT)
        still(s, "genre_albums", playing)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


import ui_session  # noqa: E402

ui_session.run(main)
