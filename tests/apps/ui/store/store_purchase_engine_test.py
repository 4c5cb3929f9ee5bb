"""Buying a track through the store section, against the real engine and the fake store, at
1280 x 800, as a user does:

- signed in by typing, the top songs' first price asks the store for its quote; when the store
  fails it, the section's message dialog says the purchase could not be checked (against its
  reference) and closes on its OK;
- the price again opens the
  purchase dialog with it (the quote's credits, price, tax and total are the purchase dialog's own
  test; here the dialog is only seen);
- a double click on Purchase buys once: the fake's request log holds one purchase;
- an album bought from its page (a cover of the featured shelf, Buy album) the same way;
- the engine downloads the bought tracks: the store section takes the window to the library as the
  download starts, and the track is filed into the music folder and the library's database, its album
  in the library's grid without a restart (first, by its cover's colour).

The track rows to buy from are the top songs view's; the section tells the log what it showed.
"""
import os
import re

from PIL import Image

from ui_session import wait_for, words
from engine_beside import APPS, WAIT, query
import store_section_fixture as F

LISTS = words(os.path.join(APPS, "ui", "store", "store_lists_steps.u"))
LIBRARY = words(os.path.join(APPS, "ui", "library", "music_library.u"))
FIRST_PRICE = (1211, 217)
PURCHASE = (749, 481)
MESSAGE_OK = (800, 537)
USER_AREA = (1040, 70, 1279, 125)
TRACK = F.C.TRACKS[0]
ALBUM = F.C.album(TRACK.album_id)
SECOND_COVER = (409, 270)   # the featured shelf's second new release (signed in: no invitation above)
BUY_ALBUM = (145, 594)
BOUGHT_ALBUM = next(a for a in F.C.ALBUMS if a.new_release and a.explicit != "true")


# The library's album grid puts the album changed last first, right of its all-songs tile; the fake's
# covers are plain colours: the first album's red, the second's green.
FIRST_GRID_COVER = (331, 265)
RED, GREEN = (255, 0, 0), (0, 128, 0)


def first_cover_is(s, colour):
    pixel = s.grab().getpixel(FIRST_GRID_COVER)
    return all(abs(a - b) <= 30 for a, b in zip(pixel, colour))


def purchases(store):
    return [line for line in F.store_requests(store, "/purchase?") if " POST " in line]


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        F.sign_in(s, F.USER)

        s.click(*F.tab_centre("top songs"))
        s.wait_line(re.escape(LISTS.store_lists_log_filled + "music_online_top_songs_view " + str(len(F.C.TRACKS))) + "$",
                    WAIT)
        wait_for("the top songs still", lambda: F.settled(s), WAIT)
        # The store fails the first quote: the section's message dialog says the purchase could not
        # be checked, and its OK closes it.
        s.check("the fake fails the next quote", store.control("mode?mode=server-error&count=1&match=/purchase/verify"), 200)
        s.click(*FIRST_PRICE)
        wait_for("the message dialog open and still", lambda: not F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.screenshot("quote_failed")
        s.match("quote_failed", masked=[USER_AREA])
        s.click(*MESSAGE_OK)
        wait_for("the message dialog closed", lambda: F.submenu_drawn(s.grab()) and F.settled(s), WAIT)

        s.click(*FIRST_PRICE)
        wait_for("the store asked for the quote", lambda: F.store_requests(store, "/tracks/" + TRACK.id + "/purchase/verify"),
                 WAIT)
        wait_for("the purchase dialog open and still", lambda: not F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.screenshot("quote")

        s.xdotool("mousemove", "--sync", *s.at(*PURCHASE), "click", "--repeat", 2, "--delay", 80, 1)
        wait_for("the bought track asked for", lambda: F.store_requests(store, "/tracks/" + TRACK.id + "/download"), WAIT)
        s.check("a double click on Purchase bought once", len(purchases(store)), 1)
        s.wait_line(re.escape(LIBRARY.music_library_log_shown) + "albums$", WAIT)
        wait_for("the bought track filed into the library",
                 lambda: query("SELECT [title] FROM [tracks] WHERE [title] = ?", (TRACK.name,)) != [], WAIT)
        s.click(*F.LIBRARY_BUTTON)
        wait_for("the bought track's album first in the library's grid, by its cover",
                 lambda: first_cover_is(s, RED), WAIT)
        wait_for("the library still", lambda: F.settled(s), WAIT)
        library = Image.open(s.screenshot("library"))
        s.check("the library shows the plain frame", F.wears_store_frame(library), False)
        s.check("the bought track's album is in the library",
                query("SELECT [title] FROM [album] WHERE [title] = ?", (ALBUM.name,)) != [], True)
        s.check("one purchase in all", len(purchases(store)), 1)

        # An album from its page: the store button, a cover of the featured shelf, Buy album.
        s.click(*F.STORE_BUTTON)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_featured), WAIT)
        wait_for("the featured page still", lambda: F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.click(*SECOND_COVER)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_online_selected_album), WAIT)
        wait_for("the album page still", lambda: F.settled(s), WAIT)
        s.click(*BUY_ALBUM)
        wait_for("the store asked for the album's quote",
                 lambda: F.store_requests(store, "/albums/" + BOUGHT_ALBUM.id + "/purchase/verify"), WAIT)
        wait_for("the album's purchase dialog open and still", lambda: not F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        s.screenshot("album_quote")
        s.xdotool("mousemove", "--sync", *s.at(*PURCHASE), "click", "--repeat", 2, "--delay", 80, 1)
        wait_for("the album's tracks asked for", lambda: all(F.store_requests(store, "/tracks/" + t + "/download")
                                                              for t in BOUGHT_ALBUM.track_ids), WAIT)
        s.check("a double click on the album's Purchase bought it once", len(purchases(store)), 2)
        wait_for("the album filed into the library",
                 lambda: query("SELECT [title] FROM [album] WHERE [title] = ?", (BOUGHT_ALBUM.name,)) != [], WAIT)
        # The double click's second click may land on the library, which the window shows at once
        # when the store answers: the library's button brings its album grid back.
        s.click(*F.LIBRARY_BUTTON)
        wait_for("the bought album first in the library's grid, by its cover", lambda: first_cover_is(s, GREEN), WAIT)
        wait_for("the library still", lambda: F.settled(s), WAIT)
        s.screenshot("library_with_album")
        s.check("the library is shown", F.wears_store_frame(s.grab()), False)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


import ui_session  # noqa: E402

ui_session.run(main)
