"""The library's artist and genre lists against the real engine, on the fixture library.

Every album of the fixture has a cover of its own plain colour, so the test finds an album on the
screen by its colour and tells the blocks apart by where their covers stand. Through the screen:

- the Artists tab shows one block for "VELTA" and "Velta" holding both their covers, and one block
  each for "O'Malley Trio", "100% Static", "100 Static", "Max_Power" and "MaxXPower", each holding
  its own cover alone (reference);
- a tap on a block's title opens that artist's albums: the all-songs tile and its one cover, not
  its decoy's (reference);
- the Genres tab lists the genres, each with its picture at its left (reference);
- a tap on a cover opens its album: the list gives way to the album's view;
- an album tile's quick-play icon plays the album from its start and leaves the view as it is.
"""
import os
import re
import sys

import ui_session
from ui_session import wait_for
import engine_beside
from engine_beside import APPS, WAIT, P, find_colour, query, start_beside

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402

TEXTS = ui_session.words(os.path.join(APPS, "common", "engine_texts.u"))
SCREEN = (1280, 800)
# The library's submenu at 1280 x 800: its Artists and Genres tabs.
ARTISTS_TAB = (117, 85)
GENRES_TAB = (188, 85)
BLOCK_WIDTH = 1280 // 3  # the artist list's three columns of blocks
TITLE_ABOVE_COVERS = 55  # a block's title lies this far above the middle of its covers
# The genre pictures of the fixture's genres: the tiles' colours (tools/assets/pictures_library_blocks.py).
GREY_COVER = "Decoy Signal"
GENRE_PICTURES = {"Electronic": (30, 140, 200), "Pop": (210, 70, 110), "Rock": (190, 40, 40)}


def colour(title):
    """The cover colour of the fixture's album of that title."""
    return library_fixture.album(title)[5]


def covers(picture):
    """The place on the screen of each fixture album's cover found there, by album title (closely
    matched: the genre pictures' colours are near some covers')."""
    found = {}
    for entry in library_fixture.ALBUMS:
        at = find_colour(picture, entry[5], 12)
        if at is not None:
            found[entry[2]] = at
    return found


def block_of(at):
    """The artist block a point lies in: its column and its row of blocks (covers of one block stand
    side by side on one line)."""
    return at[0] // BLOCK_WIDTH, at[1] // 20


def artists(s):
    """One block per album artist whatever its letter case; the names needing care in SQL each list
    their own album alone."""
    s.click(*ARTISTS_TAB)
    wait_for("every album's cover in the artist list", lambda: len(covers(s.grab())) == len(library_fixture.ALBUMS), WAIT)
    shown = covers(s.grab())
    s.screenshot("artists")
    s.match("artists")
    s.check("VELTA and Velta make one block holding both covers",
            block_of(shown["Arrival Hall"]) == block_of(shown["Second Light"]), True)
    alone = ["Rain & Rust", "Full Signal", "Decoy Signal", "Under_Score", "Decoy Score"]
    blocks = [block_of(shown[title]) for title in alone] + [block_of(shown["Arrival Hall"])]
    s.check("every other artist's block holds its own cover alone", len(set(blocks)), len(blocks))
    return shown


def selected_artist(s, shown):
    """A tap on the title of "Max_Power"'s block opens its albums: the all-songs tile and its own
    cover, not the decoy's. (The all-songs tile's texts are of the grey cover's grey, so that cover
    is not looked for.)"""
    cover = shown["Under_Score"]
    s.click(cover[0], cover[1] - TITLE_ABOVE_COVERS)
    wait_for("the artist's albums shown",
             lambda: set(covers(s.grab())) - {GREY_COVER} == {"Under_Score"}, WAIT)
    s.screenshot("selected_artist")
    s.match("selected_artist")


def genres(s):
    """The genres by name, each with its picture; a cover opens its album."""
    s.click(*GENRES_TAB)
    wait_for("the genre pictures", lambda: all(find_colour(s.grab(), c, 10) for c in GENRE_PICTURES.values()), WAIT)
    wait_for("every album's cover in the genre list", lambda: len(covers(s.grab())) == len(library_fixture.ALBUMS), WAIT)
    shown = covers(s.grab())
    s.screenshot("genres")
    s.match("genres")
    pictures = {name: find_colour(s.grab(), c, 10) for name, c in GENRE_PICTURES.items()}
    s.check("the genres stand in the order of their names, each picture at its block's left",
            sorted(pictures, key=lambda name: pictures[name][1]) == sorted(GENRE_PICTURES)
            and all(p[0] < 130 for p in pictures.values()), True)
    s.check("the two Pop albums stand beside Pop's picture",
            abs(shown["Arrival Hall"][1] - pictures["Pop"][1]) < 60 and abs(shown["Second Light"][1] - pictures["Pop"][1]) < 60,
            True)
    s.click(*shown["Rain & Rust"])
    wait_for("the genre list gives way to the album", lambda: find_colour(s.grab(), GENRE_PICTURES["Pop"], 10) is None, WAIT)


def colour_box(picture, colour, tolerance=12):
    return engine_beside.colour_box(picture, colour, tolerance)


def quick_play(s, engine):
    """Over the artist's album tile the quick-play icon comes in at its lower right; a click on it
    plays the album from its first track, and the artist's albums stay on the screen."""
    green = colour("Under_Score")
    left, top, right, _ = colour_box(s.grab(), green)
    icon = (right - 20, top + (right - left) - 27)
    s.move(*icon)
    wait_for("the quick-play icon over the cover", lambda: s.grab().convert("RGB").getpixel(icon) != green, WAIT)
    start = len(engine.commands())
    s.click(*icon)
    wait_for("the album played", lambda: engine.received(P.cmd_play_album, start), WAIT)
    album_id = str(query("SELECT [id] FROM [album] WHERE [title] = ?", ("Under_Score",))[0][0])
    _, pairs = engine.received(P.cmd_play_album, start)[0]
    s.check("the engine plays the local album from its start",
            (pairs.get(P.packet_key_source), pairs.get(P.packet_key_album_id), pairs.get(P.packet_key_jump_to_id, "")),
            (P.source_local, album_id, ""))
    s.check("the artist's albums stay on the screen", find_colour(s.grab(), green, 12) is not None, True)


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    library_fixture.make_albums(os.path.join(music, "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start(args=[TEXTS.gui_text_page_library])
        s.wait_line(re.escape(P.log_engine_detected))
        # A first start opens the window over the whole screen; on a busy machine that comes a moment later.
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        shown = artists(s)
        selected_artist(s, shown)
        genres(s)
        s.click(*ARTISTS_TAB)
        wait_for("the artist list again", lambda: len(covers(s.grab())) == len(library_fixture.ALBUMS), WAIT)
        selected_artist(s, covers(s.grab()))
        quick_play(s, engine)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
