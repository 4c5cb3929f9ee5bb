"""The library's generated track lists against the real engine, on the fixture library, at 1280 x 800,
and an album's page in a small window. Through the screen:

- the album grid's all-songs card opens the list of every track of the library under its title
  (reference);
- a single mouse click on a row's body plays nothing; a double click on a row's body, or a click on
  its play icon, plays: the engine receives a play-all of that track alone, reports it playing, and
  the row is drawn selected;
- the artist list's block title opens the artist's albums, whose all-songs tile lists the artist's
  tracks (reference); a row played sends a play-all of the artist's id from that track;
- in a 900 x 600 window an album of three tracks, playing, shows the transport bar over its
  "Artist page" button and "Play all" below the window's foot (reference); a drag up over the page
  moves its left column up and the wheel takes it to its end, with "Play all" above the transport bar
  and nothing of the page over the title bar or under the submenu (reference), where a click plays
  the album from its first track.

A finger tap on a row is played by the playlist view's script test (the rig's touches are the mouse's).
"""
import os
import re
import sys

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, bar_moving, find_colour, query, start_program_beside, track_ids

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files in the source tree
import library_fixture  # noqa: E402
from screenshot_parts import changed_pixels  # noqa: E402

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
VIEW = ui_session.words(os.path.join(APPS, "ui", "library", "music_selected_playlist_view.u"))
SCREEN = (1280, 800)
LIBRARY_BUTTON = (240, 48)  # the title bar's library button at 1280 x 800
ARTISTS_TAB = (117, 85)  # the library's submenu
ALL_SONGS_CARD = (120, 285)  # the first card of the album grid and of an artist's albums
TITLE_ABOVE_COVERS = 55  # an artist block's title lies this far above the middle of its covers
RESTORE_BUTTON = (1195, 15)  # the title bar's maximise / restore button at 1280 x 800
NARROW = (900, 600)
# The list's rows at 1280 x 800: the first row's top, the rows' left edge and height, and the play
# icon's middle from a row's top left corner.
FIRST_ROW_TOP = 208
ROW_LEFT = 20
ROW_HEIGHT = 41
PLAY_ICON = (4 + 15, 7 + 15)
ROW_BODY_X = 300  # over a row's title column right of its title, away from its play icon
EMPTY_SPOT = (1200, 760)
ALBUM_FIRST_PLAY_ICON = (309, 217)  # the album view's first row's play icon
NARROW_PAGE_SPOT = (600, 400)  # over the album's rows' column, below its rows
NARROW_EMPTY_SPOT = (880, 120)
# The album view's left column: a column of its cover right of the submenu; the Play all button's
# middle lies this far below the cover's lower edge, is this far from the window's left edge and half
# this high; the transport bar is this high at the window's foot.
COVER_COLUMN = 260
PLAY_ALL_BELOW_COVER = 181
PLAY_ALL_X = 145
PLAY_ALL_HALF_HEIGHT = 27
BAR_HEIGHT = 70
TITLE_BAR_FOOT = 62  # the title bar's lower edge
CONTENT_TOP = 58  # the library's top edge, under the section buttons' bar
BAND_FOOT = CONTENT_TOP + 50  # the foot of the submenu's band, where a page begins


def row_top(index):
    return FIRST_ROW_TOP + index * ROW_HEIGHT


def play_icon(index):
    return ROW_LEFT + PLAY_ICON[0], row_top(index) + PLAY_ICON[1]


def body(index):
    return ROW_BODY_X, row_top(index) + ROW_HEIGHT // 2


def selected(s, index):
    """The row's background wears the accent blue (a pixel of its body away from its texts)."""
    r, g, b = s.grab().convert("RGB").getpixel((ROW_BODY_X - 60, row_top(index) + 3))
    return b > r + 40 and b > 60


def shown(s, sub_view):
    s.wait_line(re.escape(LIB.music_library_log_shown + sub_view) + "$", WAIT)


def playing(watcher, track_id, start):
    """Waits for the engine's report of the track playing after the first `start` packets."""
    watcher.wait_packet("the engine playing the track",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=track_id), start)


def play_row(s, watcher, engine, press, index, track_id, key=None, value=None):
    """Presses the row as `press` does; the engine gets one play-all from that track (of the key's
    value when given), reports the track playing, and the row is drawn selected. Returns the
    play-all's pairs."""
    commands = len(engine.commands())
    packets = len(watcher.packets())
    press(index)
    wait_for("a play-all sent", lambda: engine.received(P.cmd_play_all, commands), WAIT)
    _, pairs = engine.received(P.cmd_play_all, commands)[0]
    wanted = {P.packet_key_track_id: track_id}
    if key:
        wanted[key] = value
    got = {k: pairs.get(k) for k in (P.packet_key_track_id, P.packet_key_artist_id, P.packet_key_genre) if k in pairs}
    s.check("row %d: a play-all from its track %s" % (index, wanted), got, wanted)
    playing(watcher, track_id, packets)
    wait_for("row %d drawn selected" % index, lambda: selected(s, index), WAIT)
    return pairs


def all_songs(s, watcher, engine):
    """Every track of the library under the list's title; single clicks play nothing, a double click
    or the play icon plays that track."""
    s.click(*ALL_SONGS_CARD)
    shown(s, WORDS.view_selected_playlist)
    rows = query(VIEW.selected_playlist_all_sql)
    s.check("the library's tracks", len(rows), sum(len(a[6]) for a in library_fixture.ALBUMS))
    s.move(*EMPTY_SPOT)
    s.screenshot("all_songs")
    s.match("all_songs")
    ids = [str(row[0]) for row in rows]

    def double_click(index):
        s.xdotool("mousemove", "--sync", *s.at(*body(index)), "click", "--repeat", 2, "--delay", 80, 1)

    # A single click on a body plays nothing: the double click after it on another row is the first
    # play-all the engine gets.
    commands = len(engine.commands())
    s.click(*body(1))
    play_row(s, watcher, engine, double_click, 3, ids[3])
    s.check("the single click sent no play-all", len(engine.received(P.cmd_play_all, commands)), 1)
    s.check("the row clicked once is not drawn selected", selected(s, 1), False)
    play_row(s, watcher, engine, lambda index: s.click(*play_icon(index)), 5, ids[5])


def artist_songs(s, watcher, engine):
    """An artist block's title, the artist's all-songs tile, and a row played by the artist."""
    s.click(*ARTISTS_TAB)
    shown(s, WORDS.view_artists)
    green = library_fixture.album("Under_Score")[5]
    wait_for("the artist's cover in the list", lambda: find_colour(s.grab(), green, 12), WAIT)
    cover = find_colour(s.grab(), green, 12)
    s.click(cover[0], cover[1] - TITLE_ABOVE_COVERS)
    shown(s, WORDS.view_selected_artist)
    s.click(*ALL_SONGS_CARD)
    shown(s, WORDS.view_selected_playlist)
    s.move(*EMPTY_SPOT)
    s.screenshot("artist_songs")
    s.match("artist_songs", masked=[bar_moving(SCREEN)])
    ids = track_ids("Under_Score")
    artist_id = str(query("SELECT [artist_id] FROM [tracks] WHERE [id] = ?", (ids[1],))[0][0])
    play_row(s, watcher, engine, lambda index: s.click(*play_icon(index)), 1, ids[1], P.packet_key_artist_id, artist_id)


def album_narrow(s, watcher, engine):
    """An album of three tracks, playing, in a 900 x 600 window: the transport bar stands over the
    foot of the left column; the wheel over the page scrolls the column up until "Play all" stands
    above the bar, and a click on it plays the album from its first track."""
    s.click(*LIBRARY_BUTTON)
    shown(s, WORDS.view_albums)
    orange = library_fixture.album("Second Light")[5]
    wait_for("the album's cover in the grid", lambda: find_colour(s.grab(), orange), WAIT)
    s.click(*find_colour(s.grab(), orange))
    shown(s, WORDS.view_selected_album)
    ids = track_ids("Second Light")
    packets = len(watcher.packets())
    s.click(*ALBUM_FIRST_PLAY_ICON)
    playing(watcher, ids[0], packets)
    s.click(*RESTORE_BUTTON)
    wait_for("the window restored", lambda: s.window_geometry()[2] < SCREEN[0], WAIT)
    s.xdotool("windowsize", "--sync", s.window, NARROW[0], NARROW[1])
    wait_for("the window small", lambda: s.grab().size == NARROW, WAIT)
    s.move(*NARROW_EMPTY_SPOT)
    title_bar = Image.open(s.screenshot("album_narrow")).convert("RGB").crop((0, 0, NARROW[0], BAND_FOOT))
    s.match("album_narrow", masked=[bar_moving(NARROW)], fraction=0)
    at_first = cover_foot(s)
    s.check("the Play all button lies below the window's foot", at_first + PLAY_ALL_BELOW_COVER > NARROW[1], True)

    # A drag up over the page moves the column up; the wheel takes it to its end, where Play all
    # stands above the transport bar.
    s.drag(NARROW_PAGE_SPOT[0], NARROW_PAGE_SPOT[1], NARROW_PAGE_SPOT[0], NARROW_PAGE_SPOT[1] - 60)
    wait_for("the column dragged up", lambda: cover_foot(s) < at_first - 20, WAIT)
    s.wheel(*NARROW_PAGE_SPOT, -10)
    wait_for("the column at its end, Play all above the transport bar",
             lambda: cover_foot(s) + PLAY_ALL_BELOW_COVER + PLAY_ALL_HALF_HEIGHT <= NARROW[1] - BAR_HEIGHT, WAIT)
    s.move(*NARROW_EMPTY_SPOT)
    # The page scrolled up is cut off at the foot of the submenu's band: the title bar and the band
    # look as before, nothing of the page under the tabs.
    path = s.screenshot("album_narrow_scrolled")
    scrolled = Image.open(path).convert("RGB")
    s.check("nothing of the scrolled page over the title bar or under the submenu",
            changed_pixels(title_bar, scrolled.crop((0, 0, NARROW[0], BAND_FOOT))), 0)
    scrolled.crop((0, TITLE_BAR_FOOT, NARROW[0], NARROW[1])).save(path)
    s.match("album_narrow_scrolled", masked=[bar_moving((NARROW[0], NARROW[1] - TITLE_BAR_FOOT))], fraction=0)
    commands = len(engine.commands())
    s.click(PLAY_ALL_X, cover_foot(s) + PLAY_ALL_BELOW_COVER)
    wait_for("the album played", lambda: engine.received(P.cmd_play_album, commands), WAIT)
    _, pairs = engine.received(P.cmd_play_album, commands)[0]
    album_id = str(query("SELECT [id] FROM [album] WHERE [title] = ?", ("Second Light",))[0][0])
    s.check("Play all plays the album from its first track",
            (pairs.get(P.packet_key_album_id), pairs.get(P.packet_key_jump_to_id)), (album_id, ids[0]))


def cover_foot(s):
    """The height of the album cover's lower edge in the window, found on a column of the cover that
    the library's submenu never covers; the window's height when the cover is out of it."""
    picture = s.grab().convert("RGB")
    orange = library_fixture.album("Second Light")[5]
    for y in range(picture.size[1] - 1, -1, -1):
        if all(abs(a - b) <= 30 for a, b in zip(picture.getpixel((COVER_COLUMN, y)), orange)):
            return y
    return picture.size[1]


def main(s):
    watcher, engine = start_program_beside(s, library_fixture.make_albums)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        s.click(*LIBRARY_BUTTON)
        shown(s, WORDS.view_albums)
        wait_for("the covers on the screen", lambda: find_colour(s.grab(), library_fixture.ALBUMS[0][5]), WAIT)
        all_songs(s, watcher, engine)
        artist_songs(s, watcher, engine)
        album_narrow(s, watcher, engine)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
