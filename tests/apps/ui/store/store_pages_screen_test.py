"""The store's artist and album pages against the real engine and the fake store, at 1280 x 800,
through the screen:

- the artists tab's first tile opens that artist's page: the photo, the related artists, the
  biography and the artist's album, names with quotes and "&" as the fake serves them (against its
  reference); signed out, the artist's explicit album does not open;
- a related artist opens that artist's page (against its reference), whose album tile opens the
  album page: its tracks in their order, every one a sample while nobody is signed in, the year,
  label and genre (against its reference);
- a double click on a row's body plays the album from that track as a store sample: the engine
  reports the track playing and the row and the transport bar show it (against its reference);
- signed out, the buy button opens the sign-in dialog (against its reference); signed in through
  it, the page shows again with whole tracks and the automix (against its reference), a row plays
  its whole track, and the buy
  button and a row's price open the purchase dialog for the album and for that track (against
  their references);
- the artist page's three requests meet a server error each, and the album page's a cut reply:
  each ends its wait with the line saying the store could not be reached (against its reference),
  and fills when shown again (against its reference).

The pages tell the log when they left their loading state (store_pages_parts.u); the section tells
it which sub-view it showed. The user area at the top right belongs to the views' base and is
masked, and so is the transport bar's moving part once a track is queued.
"""
import os
import re

from ui_session import wait_for, words
from engine_beside import APPS, WAIT, P, bar_corner, bar_moving
import store_section_fixture as F
from store_lists_screen_steps import EMPTY_SPOT, USER_AREA, open_tab, settled, still

PAGES = words(os.path.join(APPS, "ui", "store", "store_pages_parts.u"))
LISTS = words(os.path.join(APPS, "ui", "store", "store_lists_steps.u"))
STATES = words(os.path.join(APPS, "ui", "store", "store_lists_state.u"))
FIRST_ARTIST_TILE = (120, 260)
FIRST_ALBUM_TILE = (410, 350)
FIRST_RELATED = (140, 487)
SECOND_RELATED = (140, 517)
# Signed in, the automix button stands between the photo and the related artists.
FIRST_RELATED_SIGNED_IN = (140, 562)
SECOND_RELATED_SIGNED_IN = (140, 592)
FIRST_ROW_BODY = (700, 228)
SECOND_ROW_BODY = (700, 269)
BUY_ALBUM = (145, 594)
ARTIST_PAGE = (145, 659)
NAME_BOX = F.USER_NAME_FIELD
PASSWORD_BOX = F.PASSWORD_FIELD
SIGN_IN_BUTTON = F.SIGN_IN_BUTTON
CANCEL_PURCHASE = (874, 481)
SECOND_PRICE = (1193, 269)
PAUSE_BUTTON = (93, 36)     # from the transport bar's corner
# The related artist's album, which is not explicit (an explicit one opens only when signed in).
ALBUM = F.C.album("Alb.2002")
USER = F.C.USERS[0]


def album_ready(tracks, key=""):
    return re.escape(PAGES.store_pages_log_album_ready + str(tracks) + " " + key) + "$"


def artist_ready(albums, key=""):
    return re.escape(PAGES.store_pages_log_artist_ready + str(albums) + " " + key) + "$"


def calm(s, what):
    """The pointer out of the way, the screen stands still (a dialog's opening or closing is over)."""
    s.move(*EMPTY_SPOT)
    wait_for(what, lambda: settled(s), WAIT)


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line("online-featured"), WAIT)
        open_tab(s, "artists", "online-artists")
        s.wait_line(re.escape(LISTS.store_lists_log_filled + "music_online_artists_view "), WAIT)
        calm(s, "the artists drawn and still")
        s.click(*FIRST_ARTIST_TILE)
        s.wait_line(F.shown_line("online-selected-artist"), WAIT)
        s.wait_line(artist_ready(1), WAIT)
        still(s, "artist")
        cursor = s.cursor
        s.click(*FIRST_ALBUM_TILE)
        s.click(*FIRST_RELATED)
        s.wait_line(F.shown_line("online-selected-artist"), WAIT)
        shown = [line for line in s.program.lines[cursor:s.cursor] if F.ONLINE.music_online_log_shown in line]
        s.check("signed out, the artist's explicit album does not open: the related artist's page comes next",
                len(shown), 1)
        s.wait_line(artist_ready(1), WAIT)
        still(s, "related_artist")
        s.click(*FIRST_ALBUM_TILE)
        s.wait_line(F.shown_line("online-selected-album"), WAIT)
        s.wait_line(album_ready(len(ALBUM.track_ids)), WAIT)
        still(s, "album")

        first = F.C.track(ALBUM.track_ids[0])
        start = len(watcher.packets())
        s.xdotool("mousemove", "--sync", *s.at(*FIRST_ROW_BODY), "click", "--repeat", 2, "--delay", 80, 1)
        played = watcher.wait_packet("the album playing from its first track as a store sample",
                                     P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=first.id), start)
        s.check("signed out, the row plays the track's sample of 30 s", played.get(P.packet_key_duration), "30000")
        # The fake's tracks are short: paused, the first stays the one playing while the screen is read.
        x, y = bar_corner(F.SCREEN)
        start = len(watcher.packets())
        s.click(x + PAUSE_BUTTON[0], y + PAUSE_BUTTON[1])
        watcher.wait_packet("the first track paused",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id=first.id), start)
        playing = (USER_AREA, bar_moving(F.SCREEN))
        still(s, "album_playing", playing)

        s.click(*BUY_ALBUM)
        still(s, "album_sign_in", playing)
        s.click(*NAME_BOX)
        s.type(USER.username)
        s.click(*PASSWORD_BOX)
        s.type(USER.password)
        s.click(*SIGN_IN_BUTTON)
        s.wait_line(album_ready(len(ALBUM.track_ids)), WAIT)
        still(s, "album_signed_in", playing)
        second = F.C.track(ALBUM.track_ids[1])
        start = len(watcher.packets())
        s.xdotool("mousemove", "--sync", *s.at(*SECOND_ROW_BODY), "click", "--repeat", 2, "--delay", 80, 1)
        played = watcher.wait_packet("the album playing from its second track, whole",
                                     P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=second.id), start)
        s.check("signed in, the row plays the whole track", played.get(P.packet_key_duration) != "30000", True)
        start = len(watcher.packets())
        s.click(x + PAUSE_BUTTON[0], y + PAUSE_BUTTON[1])
        watcher.wait_packet("the second track paused",
                            P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id=second.id), start)

        s.click(*BUY_ALBUM)
        still(s, "album_purchase", playing)
        s.click(*CANCEL_PURCHASE)
        calm(s, "the purchase dialog closed")
        s.click(*SECOND_PRICE)
        still(s, "track_purchase", playing)
        s.click(*CANCEL_PURCHASE)
        calm(s, "the purchase dialog closed again")

        # The artist page's three requests meet a server error each: its wait ends saying so.
        s.click(*ARTIST_PAGE)
        s.wait_line(artist_ready(1), WAIT)
        still(s, "artist_signed_in", playing)
        s.click(*FIRST_RELATED_SIGNED_IN)
        s.wait_line(artist_ready(1), WAIT)
        s.check("the fake fails every request for the band", store.control("mode?mode=server-error&count=0&match=Art.1003"), 200)
        s.click(*SECOND_RELATED_SIGNED_IN)
        s.wait_line(artist_ready(0, STATES.store_lists_failed_key), WAIT)
        still(s, "artist_failed", playing)
        s.check("the fake serves again", store.control("reset"), 200)
        s.click(*F.BACK_ARROW)
        s.wait_line(artist_ready(1), WAIT)
        s.click(*SECOND_RELATED_SIGNED_IN)
        s.wait_line(artist_ready(1), WAIT)
        still(s, "band", playing)

        # The album's tracks come back cut once: the album page's wait ends saying so; again, it fills.
        s.check("the fake cuts the next reply for the band's album", store.control("mode?mode=malformed&count=1&match=/albums/Alb.2003"), 200)
        s.click(*FIRST_ALBUM_TILE)
        s.wait_line(album_ready(0, STATES.store_lists_failed_key), WAIT)
        still(s, "album_failed", playing)
        s.click(*F.BACK_ARROW)
        s.wait_line(artist_ready(1), WAIT)
        s.click(*FIRST_ALBUM_TILE)
        s.wait_line(album_ready(len(F.C.album("Alb.2003").track_ids)), WAIT)
        still(s, "band_album", playing)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


import ui_session  # noqa: E402

ui_session.run(main)
