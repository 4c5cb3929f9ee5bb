"""Covers and a compilation in the library against the real engine, at 1280 x 800, on a library of
three albums made here: a "Various Artists" compilation whose three songs are each by another
artist, with a cover beside its files ("folder.jpg"); an album whose cover is embedded in its track;
and an album without any cover. Through the screen:

- the album grid shows the two covers and, for the album without one, the theme's missing-art
  picture (reference);
- the artist list shows a block for "Various Artists" counting its album and its three songs, and
  the album without a cover as the missing-art picture in its block (reference; the blocks'
  summaries compared pixel for pixel);
- the compilation's "All songs" lists its three songs with their own artists (reference);
- the compilation's page shows each song's artist in a column beside its title (reference);
- the page of the album without a cover shows the missing-art picture (reference);
- the genre list and a search's album results show the missing-art picture too (references).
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
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import make_library  # noqa: E402
from library_search_box import AWAY, TAB_WIDTH, lit_tab, search_for, shown_line, tab_lit  # noqa: E402
from screenshot_parts import part_as_reference  # noqa: E402

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
PLAYLIST = ui_session.words(os.path.join(APPS, "ui", "library", "music_selected_playlist_view.u"))
TEXTS = ui_session.words(os.path.join(APPS, "common", "engine_texts.u"))

SCREEN = (1280, 800)
LIBRARY_BUTTON = (240, 48)  # the title bar's library button at 1280 x 800
ARTISTS_TAB = (117, 85)  # the library's submenu
GENRES_TAB = (188, 85)
ALL_SONGS_CARD = (120, 285)  # the first card of an artist's albums
TITLE_ABOVE_COVERS = 55  # an artist block's title lies this far above the middle of its covers
EMPTY_SPOT = (1200, 760)
BLOCK_WIDTH = SCREEN[0] // 3  # the artist list's three columns of blocks
# The blocks' title and summary lines: from a block's covers' middle up to its title's top.
SUMMARY_ABOVE_COVERS = (TITLE_ABOVE_COVERS + 12, 20)
# The missing-art picture (tools/assets/pictures.py, album_blank): the record's grey disc.
RECORD_GREY = (92, 92, 100)
CONTENT = (0, 100, SCREEN[0], SCREEN[1])  # below the title bar and the submenu
TRACK_ARTISTS = (640, 175, 1180, 320)  # an album page's artists' column: its heading and three rows

MIX = ("Mix", "Various Artists", "Summer Mix", (200, 60, 160),
       [("01 Tide.mp3", "Tide", "Ana Ruiz"), ("02 Ember.mp3", "Ember", "Bo Lund"),
        ("03 Dune.mp3", "Dune", "Cy Park")])
INNER = ("Inner", "Dana Vox", "Inner Light", (40, 180, 200), [("01 Glow.mp3", "Glow", "Dana Vox")])
BARE = ("Bare", "Eli Moss", "No Sleeve", None, [("01 Quiet.mp3", "Quiet", "Eli Moss")])


def make_albums(music):
    """The compilation with its "folder.jpg", the album with its cover embedded, the bare album."""
    scratch = os.path.join(os.environ["HOME"], "covers")
    os.makedirs(scratch)
    for folder, album_artist, album, colour, tracks in (MIX, INNER, BARE):
        path = os.path.join(music, folder)
        os.makedirs(path)
        embedded = None
        if colour and folder == INNER[0]:
            embedded = os.path.join(scratch, folder + ".jpg")
            Image.new("RGB", (300, 300), colour).save(embedded, quality=95)
        elif colour:
            Image.new("RGB", (300, 300), colour).save(os.path.join(path, "folder.jpg"), quality=95)
        for number, (name, title, artist) in enumerate(tracks, 1):
            tags = make_library.full_tags(title, artist, album, 2024, number, "Pop", album_artist=album_artist)
            make_library.encode(os.path.join(path, name), tags, seconds=30, cover=embedded,
                                frequency=300 + 40 * number)


def record_greys(picture, box=CONTENT):
    """The centre of the missing-art pictures' grey in the box of a screenshot, or None."""
    found = find_colour(picture.crop(box), RECORD_GREY, 6)
    return None if found is None else (found[0] + box[0], found[1] + box[1])


def shown(s, sub_view):
    s.wait_line(re.escape(LIB.music_library_log_shown + sub_view) + "$", WAIT)


def all_covers_drawn(picture):
    """The two covers and the missing-art picture are on the screen."""
    return all(find_colour(picture, c, 12) for c in (MIX[3], INNER[3])) and record_greys(picture)


def list_shown(s, button, sub_view, name):
    """The button opens the list of that sub-view; once it shows both covers and the missing-art
    picture, its screenshot matches its reference."""
    s.click(*button)
    shown(s, sub_view)
    wait_for("the covers and the missing-art picture in " + name, lambda: all_covers_drawn(s.grab()), WAIT)
    s.move(*EMPTY_SPOT)
    s.screenshot(name)
    s.match(name)


def artists(s):
    """One block per album artist: "Various Artists" counts its album and its three songs; the bare
    album's block holds the missing-art picture."""
    list_shown(s, ARTISTS_TAB, WORDS.view_artists, "artists")
    mix = find_colour(s.grab(), MIX[3], 12)
    column = mix[0] // BLOCK_WIDTH
    summaries = (column * BLOCK_WIDTH, mix[1] - SUMMARY_ABOVE_COVERS[0], (column + 1) * BLOCK_WIDTH,
                 mix[1] - SUMMARY_ABOVE_COVERS[1])
    part_as_reference(s, "artists", summaries, "the compilation's title and counts")
    return mix


def compilation_songs(s, mix):
    """The compilation's block title opens its albums; its all-songs tile lists its three songs."""
    s.click(mix[0], mix[1] - TITLE_ABOVE_COVERS)
    shown(s, WORDS.view_selected_artist)
    s.click(*ALL_SONGS_CARD)
    shown(s, WORDS.view_selected_playlist)
    s.check("all songs by Various Artists: the compilation's three songs",
            [row[2] for row in query(PLAYLIST.selected_playlist_artist_sql + MIX[1] + PLAYLIST.selected_playlist_artist_order)],
            [title for _, title, _ in MIX[4]])
    s.move(*EMPTY_SPOT)
    s.screenshot("compilation_songs")
    s.match("compilation_songs")


def album_page(s, name, find, part=None):
    """The album grid's card found by `find` opens its album's page; the part (what, box) of it is
    compared pixel for pixel."""
    s.click(*LIBRARY_BUTTON)
    shown(s, WORDS.view_albums)
    wait_for("the album's card in the grid", lambda: find(s.grab()), WAIT)
    s.click(*find(s.grab()))
    shown(s, WORDS.view_selected_album)
    wait_for("the album's cover on its page", lambda: find(s.grab()), WAIT)
    s.move(*EMPTY_SPOT)
    s.screenshot(name)
    s.match(name)
    if part:
        part_as_reference(s, name, part[1], part[0])


def search_albums(s):
    """A search whose albums are all three: the bare one's tile shows the missing-art picture."""
    search_for(s, "e")
    wait_for("the track tab lit", lambda: lit_tab(s.grab()) is not None, WAIT)
    tab = lit_tab(s.grab())
    s.click(tab[0] - 2 * TAB_WIDTH, tab[1])
    s.move(*AWAY)
    s.wait_line(shown_line(WORDS.view_search_album))
    wait_for("the album tab lit", lambda: tab_lit(s, tab[0] - 2 * TAB_WIDTH), WAIT)
    wait_for("the covers and the missing-art picture in the results", lambda: all_covers_drawn(s.grab()), WAIT)
    s.screenshot("search_albums")
    s.match("search_albums")


def main(s):
    make_albums(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.check("the bare album stores no picture of its own",
                [row[0] for row in query("SELECT [album_art] FROM [album] WHERE [title] = ?", (BARE[2],))],
                ["theme/black/elements/album_blank.tga"])
        s.start(args=[TEXTS.gui_text_page_library])
        s.wait_line(re.escape(P.log_engine_detected))
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        list_shown(s, LIBRARY_BUTTON, WORDS.view_albums, "albums")
        mix = artists(s)
        compilation_songs(s, mix)
        album_page(s, "compilation_album", lambda picture: find_colour(picture, MIX[3]),
                   ("the songs' artists", TRACK_ARTISTS))
        album_page(s, "no_cover_album", record_greys)
        list_shown(s, GENRES_TAB, WORDS.view_genre, "genres")
        search_albums(s)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
