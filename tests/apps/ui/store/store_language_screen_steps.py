"""The store's views laid out in another language than English, against the real engine and the
fake store, at 1280 x 800, through the screen: the featured page, top songs, the artists, the three
search result tabs, an artist's page and an album's page, each against its reference (the language
is the test's: QUOREL_UI_LANG). The words that are longer in German and Russian get wider buttons,
tabs and columns there; every text must stand whole in its place, nothing clipped or overlapping.

    ui_session.run(store_language_screen_steps.main)     # in store_german_screen_test.py
"""
import re

from ui_session import wait_for
from engine_beside import WAIT
import store_section_fixture as F
from store_lists_screen_steps import USER_AREA, open_tab, still

V = F.SUB_VIEWS
TERM = "o"                   # in the fake's catalogue: four tracks, one album, two artists
SEARCH_TABS_Y = 64 + 110 + 22
SEARCH_TABS_X = {"albums": 1280 - 440 + 72, "artists": 1280 - 440 + 145 + 70, "songs": 1280 - 440 + 285 + 72}
FIRST_TILE = (120, 260)
FIRST_RELATED = (140, 487)
FIRST_ALBUM_TILE = (410, 350)


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        still(s, "featured")
        open_tab(s, "top songs", V.view_online_top_songs)
        s.wait_line(re.escape(F.LISTS.store_lists_log_filled + "music_online_top_songs_view "), WAIT)
        still(s, "top_songs")
        open_tab(s, "artists", V.view_online_artists)
        s.wait_line(re.escape(F.LISTS.store_lists_log_filled + "music_online_artists_view "), WAIT)
        still(s, "artists")

        # Searched from the artists, the results would open on their artists tab: from the featured
        # page they open on the songs.
        open_tab(s, "featured", V.view_online_featured)
        start = F.search_for(s, TERM)
        wait_for("the three search views filled", lambda: len(F.search_counts_after(s, start)) == 3, WAIT)
        still(s, "search_tracks")
        for tab, sub_view in (("albums", V.view_online_search_album), ("artists", V.view_online_search_artist)):
            s.click(SEARCH_TABS_X[tab], SEARCH_TABS_Y)
            s.wait_line(F.search_shown(sub_view, TERM), WAIT)
            still(s, "search_" + tab)

        open_tab(s, "artists", V.view_online_artists)
        s.click(*FIRST_TILE)
        s.wait_line(re.escape(F.PAGES.store_pages_log_artist_ready + "1 ") + "$", WAIT)
        still(s, "artist")
        s.click(*FIRST_RELATED)
        s.wait_line(re.escape(F.PAGES.store_pages_log_artist_ready + "1 ") + "$", WAIT)
        s.click(*FIRST_ALBUM_TILE)
        s.wait_line(re.escape(F.PAGES.store_pages_log_album_ready), WAIT)
        still(s, "album", (USER_AREA,))
        s.stop()
    finally:
        F.close_all(store, watcher, engine)
