"""Names in every script against the real engine, at 1280 x 800, on a library made here whose
albums, artists and tracks are named in Latin with accents, Japanese, Korean, Hebrew (one title
mixing Hebrew, digits and Latin), Arabic and emoji. Each album has a cover of its own plain colour,
so that the test finds its card, and the caption beside it, on the screen. Through the screen:

- the album grid shows every album's title and artist under its cover (reference);
- the artist list shows every artist's block title above its covers (reference);
- the Hebrew album's page lists its two songs, the mixed line in right-to-left order (reference);
- a search for a Japanese term shows that term in its heading (compared pixel for pixel) and the
  album it finds (reference);
- the Hebrew album played from its page and paused: the home screen's now-playing panel lists its
  two songs, the mixed line in right-to-left order (reference, the bar's moving strip masked).

Beside each reference, a check that needs no reading of letters: each caption's box holds lit
pixels across a width (a name whose glyphs are missing draws nothing there), and the mixed Hebrew
line "שיר 123 Song" puts its Latin word at the left and its first Hebrew letter at the right end:
of its letters only the "g" reaches below the line, so its lowest ink must lie in the left part.
"""
import os
import re
import sys

from PIL import Image, ImageDraw

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, colour_box, start_beside, track_ids

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402
from library_search_box import AWAY, search_for  # noqa: E402
from screenshot_parts import part_as_reference  # noqa: E402

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
TEXTS = ui_session.words(os.path.join(APPS, "common", "engine_texts.u"))

SCREEN = (1280, 800)
LIBRARY_BUTTON = (240, 48)  # the title bar's library button at 1280 x 800
HOME_BUTTON = (165, 48)
ARTISTS_TAB = (117, 85)  # the library's submenu
EMPTY_SPOT = (1200, 760)
LIT = 150  # a caption's glyphs are light on the dark theme: a channel above this is ink

# The now-playing panel's rows at 1280 x 800: a pixel of the playing row's blue background away from
# its texts. What moves on its own, painted black before the comparison: the transport bar's strip.
PLAYING_ROW_PIXEL = (1200, 140)
PANEL_TITLES = [(968, 140, 1250, 158), (968, 198, 1250, 216)]  # the panel's first two rows' titles
MOVING = [(586, 766, 780, 782)]  # the transport bar's progress strip, whose glow runs along it
BASE_TIME = 1700000000

# An artist block's title: from 45 to 22 above its covers' top, below the block's rule.
BLOCK_TITLE_WIDTH = 380
# An album page's songs: rows 41 high from the cover's top, their titles between the number and the
# time columns.
ROW_HEIGHT = 41
TITLE_COLUMN = (380, 1180)

HEADING = (0, 110, SCREEN[0] // 2, 150)  # the search results' heading, the term in it

PLAY_ALL = (145, 629)  # the album page's play-all button

MIXED_LINE = "שיר 123 Song"
# Folder, artist, album, cover colour, tracks as (file name, title, number).
ALBUMS = [
    ("Latin", "Ærøskøbing", "Crème brûlée", (200, 60, 60), [("01.mp3", "Café déjà vu", 1)]),
    ("Japanese", "山田花子", "東京の夜", (60, 180, 80), [("01.mp3", "夜の雨", 1)]),
    ("Korean", "김민수", "서울의 밤", (60, 90, 210), [("01.mp3", "비 오는 날", 1)]),
    ("Hebrew", "להקת הים", "שלום עולם", (210, 170, 40), [("01.mp3", "שלום עולם", 1), ("02.mp3", MIXED_LINE, 2)]),
    ("Arabic", "فرقة القمر", "مرحبا بالعالم", (170, 60, 190), [("01.mp3", "مرحبا بالعالم", 1)]),
    ("Emoji", "🎵 Band", "🎵🎶🔥 Fire 🚀", (40, 190, 190), [("01.mp3", "🚀 Launch 🔥", 1)]),
]
HEBREW = ALBUMS[3]
SEARCH_TERM = "東京"
SEARCHED = "LIKE '%" + SEARCH_TERM + "%'"  # the search's query in the program's log


def lit_blue(pixel):
    """A pixel of the accent colour's kind: clearly blue."""
    r, g, b = pixel
    return b > r + 50 and b > 90


def make_albums(music):
    """The albums, each with its "folder.jpg" cover, the files of each album one time apart so that
    the grid and the home screen's wall show them in a known order."""
    for n, (folder, artist, album, colour, tracks) in enumerate(ALBUMS):
        for file in library_fixture.make_album(os.path.join(music, folder), artist, album, 2024, "Pop", colour, tracks):
            os.utime(file, (BASE_TIME + n * 100, BASE_TIME + n * 100))


def ink(picture, box):
    """The bounding box of the lit pixels in the box of the picture (window coordinates), or None."""
    part = picture.convert("L").crop(box).point(lambda v: 255 if v > LIT else 0)
    found = part.getbbox()
    return None if found is None else (found[0] + box[0], found[1] + box[1], found[2] + box[0], found[3] + box[1])


def captions_drawn(s, picture, where, boxes):
    """Each named box of the picture holds ink across a non-zero width."""
    for name, box in boxes:
        found = ink(picture, box)
        s.check("%s: the caption of %s is drawn" % (where, name), found is not None and found[2] - found[0] > 4, True)


def covers(picture):
    """The box of each album's cover on the screen, by album title (those not shown are left out)."""
    found = {}
    for _, _, album, colour, _ in ALBUMS:
        box = colour_box(picture, colour, 16)
        if box:
            found[album] = box
    return found


def all_covers(s):
    wait_for("every album's cover", lambda: len(covers(s.grab())) == len(ALBUMS), WAIT)
    return covers(s.grab())


def shown(s, sub_view):
    s.wait_line(re.escape(LIB.music_library_log_shown + sub_view) + "$", WAIT)


def right_to_left(s, where, picture, box):
    """The mixed Hebrew line in the box is ordered right to left: the "g" of "Song", the only glyph
    that reaches below the line, lies in the left part of the line's ink, and Hebrew ink ends it on
    the right."""
    found = ink(picture, box)
    s.check("%s: the mixed Hebrew line is drawn" % where, found is not None, True)
    if found is None:
        return
    part = picture.convert("L").crop(found).point(lambda v: 255 if v > LIT else 0)
    lowest = part.crop((0, part.height - 2, part.width, part.height)).getbbox()
    s.check("%s: the mixed Hebrew line's Latin word is at its left, its first Hebrew letter at the right end"
            % where, lowest is not None and lowest[2] < part.width // 2, True)


def list_shown(s, button, sub_view, name, caption):
    """The button opens the list of that sub-view; once every album's cover is on it, its screenshot
    matches its reference and each album's caption, in its box by the cover's (caption(box)), is
    drawn."""
    s.click(*button)
    shown(s, sub_view)
    found = all_covers(s)
    s.move(*EMPTY_SPOT)
    s.screenshot(name)
    s.match(name)
    captions_drawn(s, Image.open(s.shots[name]), name, [(album, caption(b)) for album, b in found.items()])


def albums(s):
    """An album's title and artist stand below its cover."""
    list_shown(s, LIBRARY_BUTTON, WORDS.view_albums, "albums", lambda b: (b[0], b[3] + 2, b[2], b[3] + 45))


def artists(s):
    """An artist block's title stands above its covers."""
    list_shown(s, ARTISTS_TAB, WORDS.view_artists, "artists",
               lambda b: (b[0], b[1] - 45, b[0] + BLOCK_TITLE_WIDTH, b[1] - 22))


def hebrew_page(s):
    s.click(*LIBRARY_BUTTON)
    shown(s, WORDS.view_albums)
    box = all_covers(s)[HEBREW[2]]
    s.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    shown(s, WORDS.view_selected_album)
    wait_for("the Hebrew album's cover on its page", lambda: HEBREW[2] in covers(s.grab()), WAIT)
    s.move(*EMPTY_SPOT)
    s.screenshot("hebrew_album")
    s.match("hebrew_album")
    picture = Image.open(s.shots["hebrew_album"])
    cover = covers(picture)[HEBREW[2]]
    rows = [(TITLE_COLUMN[0], cover[1] + i * ROW_HEIGHT + 4, TITLE_COLUMN[1], cover[1] + (i + 1) * ROW_HEIGHT - 3)
            for i in range(2)]
    captions_drawn(s, picture, "Hebrew album page", [(title, row) for (_, title, _), row in zip(HEBREW[4], rows)])
    right_to_left(s, "Hebrew album page", picture, rows[1])


def search(s, attempts=3):
    """The Japanese term typed into the search box from the album grid: the heading shows it and
    the album results hold its album."""
    s.click(*LIBRARY_BUTTON)
    shown(s, WORDS.view_albums)
    # Characters outside the rig's keymap are typed through a key the typing tool maps for them on
    # the fly, and the first one is sometimes lost before the display passes the new map on; the
    # term is typed again until the query the search ran holds all of it.
    whole = False
    for _ in range(attempts):
        start = s.cursor
        search_for(s, SEARCH_TERM)
        whole = any(SEARCHED in line for line in s.require_program().lines[start:])
        if whole:
            break
    s.check("the search ran for the whole term", whole, True)
    s.move(*AWAY)
    wait_for("the Japanese album found", lambda: ALBUMS[1][2] in covers(s.grab()), WAIT)
    s.screenshot("search")
    s.match("search")
    part_as_reference(s, "search", HEADING, "the heading with the term")


def now_playing(s, watcher):
    """The Hebrew album's page plays all its songs, paused then so that the panel stands still: the
    home screen's now-playing panel lists both, the mixed line in its order. The transport bar's
    strip shows where the pause came and a glow runs along it, so it is masked."""
    ids = track_ids(HEBREW[2])
    start = len(watcher.packets())
    s.click(*PLAY_ALL)
    watcher.wait_packet("the Hebrew album playing",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=ids[0]), start)
    start = len(watcher.packets())
    watcher.command(P.cmd_pause)
    watcher.wait_packet("the Hebrew album paused",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id=ids[0]), start)
    s.click(*HOME_BUTTON)
    s.move(*EMPTY_SPOT)
    wait_for("the now-playing panel shown", lambda: lit_blue(s.grab().getpixel(PLAYING_ROW_PIXEL)), WAIT)
    path = s.screenshot("now_playing")
    picture = Image.open(path).convert("RGB")
    draw = ImageDraw.Draw(picture)
    for box in MOVING:
        draw.rectangle(box, fill=(0, 0, 0))
    picture.save(path)
    s.match("now_playing")
    captions_drawn(s, picture, "now-playing panel", [(title, box) for (_, title, _), box in zip(HEBREW[4], PANEL_TITLES)])
    right_to_left(s, "now-playing panel", picture, PANEL_TITLES[1])


def main(s):
    make_albums(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start(args=[TEXTS.gui_text_page_library])
        s.wait_line(re.escape(P.log_engine_detected))
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        albums(s)
        artists(s)
        search(s)
        hebrew_page(s)
        now_playing(s, watcher)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
