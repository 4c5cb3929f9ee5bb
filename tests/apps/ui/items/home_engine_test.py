"""The home screen of the user interface against the real engine, on a library made here.

The library holds three albums with covers of plain, far-apart colours, so that the test finds a
cover on the screen by its colour. One album is played (by the watching peer, as the user interface
would) before the user interface starts, so the engine lists it as recently played; the other two
fill the wall as recently added albums, after it, and placeholders the rest. Through the screen:

- the wall shows the recent album first, then the two others, then the empty places (reference);
- a click on a cover flips it into its album card, listing the album's tracks by their numbers
  (the files' names sort the other way; reference);
- a click on a track plays it: the engine reports that track playing, and the now-playing panel shows
  the queue with it selected and its progress strip growing;
- a narrow window lays the panel out at its narrow width (reference);
- the panel's clear-list button empties the engine's queue and hides the transport bar and the panel.
"""
import os
import re
import sys

from PIL import Image, ImageChops

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, bar_moving, find_colour, start_beside, track_ids

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "library"))
import library_fixture  # noqa: E402
from album_card_head import card_head  # noqa: E402

APP = ui_session.words(os.path.join(APPS, "ui", "program", "music_app.u"))
TRACK_SECONDS = 40

# Album folder, artist, album, cover colour, tracks as (file name, title, number); the files are
# given modification times in this order, newest last, so that the wall's order is known.
ALBUMS = [
    ("Rain", "O'Malley Trio", "Rain & Rust", (40, 90, 220), [("01 Drizzle.mp3", "Drizzle", 1), ("02 Rust.mp3", "Rust", 2)]),
    ("Copper", "The Lanterns", "Copper Sky", (40, 190, 70), [("01 Ember.mp3", "Ember", 1), ("02 Dusk Road.mp3", "Dusk Road", 2)]),
    ("Harbour", "Nadia Frost", "Harbour Lights", (220, 50, 40),
     [("a Tide.mp3", "Tide", 3), ("b Lantern.mp3", "Lantern", 1), ("c Gulls.mp3", "Gulls", 2)]),
]
BASE_TIME = 1700000000
CARD_ROW_FIRST = 15  # the middle of the card's first track row, below the head
# The now-playing panel's first row at 1280 x 800 while it plays: a pixel of its selected background
# away from the texts, and the row's box.
PLAYING_ROW_PIXEL = (1200, 140)
PLAYING_ROW_BOX = (956, 131, 1252, 191)
NARROW = (1000, 700)
SCREEN = (1280, 800)  # the test's screen
RESTORE_BUTTON = (1195, 15)  # the title bar's maximise / restore button at 1280 x 800
# In the narrow window: the panel (250 wide, 25 from the right edge) with its clear-list button at its
# foot, the playing row's background, and the transport bar's progress strip.
TRASH = (NARROW[0] - 60, NARROW[1] - 70)
NARROW_PLAYING_ROW = (NARROW[0] - 60, 140)
NARROW_PLAYING_ROW_BOX = (NARROW[0] - 273, 131, NARROW[0] - 27, 191)
NARROW_BAR_STRIP = (NARROW[0] // 2 - 50, NARROW[1] - 26)  # its start, filled once the track plays


def make_albums(music):
    """The three albums, each with its "folder.jpg" cover, the files of each album one time apart."""
    for n, (folder, artist, album, colour, tracks) in enumerate(ALBUMS):
        for file in library_fixture.make_album(os.path.join(music, folder), artist, album, 2021, "Folk",
                                               colour, tracks, seconds=TRACK_SECONDS):
            os.utime(file, (BASE_TIME + n * 100, BASE_TIME + n * 100))


def play_before(watcher):
    """The first album played and its queue cleared again, as a user of an earlier run left it: the
    engine lists the album as recently played."""
    ids = track_ids(ALBUMS[0][2])
    start = len(watcher.packets())
    watcher.command(P.cmd_set_track_queue, track_id=",".join(ids), source=P.source_local)
    watcher.command(P.cmd_jump_to, track_id=ids[0], start_playback="1")
    watcher.wait_packet("the first album playing",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=ids[0]), start)
    watcher.command(P.cmd_clear_queue)


def play_from_card(s, watcher, card):
    """A click on the card's first row plays that track (track number 1) with the album as the queue."""
    head = card_head(card)
    s.check("the card is open", head is not None, True)
    ids = track_ids(ALBUMS[2][2])
    start = len(watcher.packets())
    s.click((head[0] + head[2]) // 2, head[3] + CARD_ROW_FIRST)
    watcher.wait_packet("the first track of the card playing",
                        P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=ids[0]), start)
    # The panel comes in beside the wall with the queue, the playing row marked.
    wait_for("the now-playing panel shown", lambda: accent(s.grab().convert("RGB").getpixel(PLAYING_ROW_PIXEL)), WAIT)
    s.screenshot("playing")
    # The playing row's progress band grows over the row with the track.
    s.match("playing", masked=[PLAYING_ROW_BOX, bar_moving(SCREEN)], fraction=0)
    strip = s.grab().crop(PLAYING_ROW_BOX)
    wait_for("the playing row's progress strip growing",
             lambda: ImageChops.difference(s.grab().crop(PLAYING_ROW_BOX).convert("RGB"), strip.convert("RGB")).getbbox()
             is not None, 10)


def accent(pixel):
    """A pixel of the accent colour's kind: clearly blue."""
    r, g, b = pixel
    return b > r + 50 and b > 90


def narrow(s):
    """A window narrower than 1,079 pixels gives the panel its narrow width of 250 pixels."""
    # The window fills the screen at first; restored, it can be given a size.
    s.click(*RESTORE_BUTTON)
    wait_for("the window restored", lambda: s.window_geometry()[2] < 1280, WAIT)
    s.xdotool("windowsize", "--sync", s.window, NARROW[0], NARROW[1])
    wait_for("the window narrow", lambda: s.grab().size == NARROW, WAIT)
    s.screenshot("narrow")
    s.match("narrow", masked=[NARROW_PLAYING_ROW_BOX, bar_moving(NARROW)], fraction=0)


def clear_list(s, engine):
    """The panel's clear-list button empties the engine's queue and hides the panel and the transport
    bar."""
    start = len(engine.commands())
    s.click(*TRASH)
    wait_for("the queue cleared", lambda: engine.received(P.cmd_clear_queue, start), WAIT)
    wait_for("the panel and the transport bar gone",
             lambda: not accent(s.grab().getpixel(NARROW_PLAYING_ROW)) and not accent(s.grab().getpixel(NARROW_BAR_STRIP)),
             WAIT)
    s.screenshot("cleared")
    s.match("cleared")


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    make_albums(os.path.join(music, "Library"))
    watcher, engine = start_beside(s)
    try:
        play_before(watcher)
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        # A first start opens the window over the whole screen; on a busy machine that comes a moment later.
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        home = Image.open(s.screenshot("home"))
        s.match("home")
        harbour = find_colour(home, ALBUMS[2][3])
        s.check("the album added last has its cover on the wall", harbour is not None, True)
        s.click(*harbour)
        # The card opens once its tracks are read; the program's frames may stop meanwhile.
        wait_for("the album card open", lambda: card_head(s.grab()) is not None, WAIT)
        card = Image.open(s.screenshot("card"))
        s.match("card")
        play_from_card(s, watcher, card)
        narrow(s)
        clear_list(s, engine)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
