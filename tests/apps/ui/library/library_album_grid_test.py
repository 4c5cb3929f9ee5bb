"""The library's album grid against the real engine, on the library screens' fixture library, at
1280 x 800. Through the screen:

- the library opens on the album grid: the all-songs card, then the albums newest first by their
  newest track (reference); the covers' colours give the order;
- the alphabetical sort button orders them by artist, then title, letter case aside, with "100 Static"
  before "100% Static" and "MaxXPower" before "Max_Power" (reference); the date button brings the
  date order back;
- the pointer over the date button shows its tooltip (reference);
- the play icon of a card plays that album: the engine receives the album's id and reports one of
  its tracks playing.

The covers are found by their plain colours (library_fixture.py), the sort buttons by the accent
blue of the one in use.
"""

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import WAIT, P, colour_box, query, track_ids
from library_fixture import ALBUMS
from album_grid_opening import SCREEN, open_album_grid

ACCENT = (0, 160, 230)  # the sort button in use
SORT_BUTTON_WIDTH = 70  # each sort button's width: the name button's centre is this far right of the date button's
# Where the sort buttons stand: the right half of the window, below the submenu, above the cards.
SORT_AREA = (640, 100, 1280, 260)
# The covers whose colour no other part of the screen wears (the grey one would meet the frame's).
COLOURED = [a for a in ALBUMS if a[5] != (120, 120, 120)]
EMPTY_SPOT = (900, 700)  # below the two rows of cards, where the pointer points at nothing


def cover_order(picture):
    """The titles of the coloured albums in reading order of their covers (row by row, left to right)."""
    placed = []
    for folder, artist, album, year, genre, colour, tracks in COLOURED:
        box = colour_box(picture, colour)
        if box:
            placed.append(((box[1] // 40, box[0]), album))
    return [album for _, album in sorted(placed)]


def expected_order(key):
    return [a[2] for a in sorted(COLOURED, key=key)]


def by_date(album):
    return -ALBUMS.index(album)  # the fixture dates its files in list order, newest last


def by_name(album):
    return (album[1].upper(), album[2].upper())


def accent_centre(s):
    """The centre of the sort button in use (it wears the accent), or None."""
    box = colour_box(s.grab().crop(SORT_AREA), ACCENT, 40)
    if box is None:
        return None
    return (box[0] + box[2]) // 2 + SORT_AREA[0], (box[1] + box[3]) // 2 + SORT_AREA[1]


def region(picture, box):
    return picture.crop(box).tobytes()


def playing_packet(watcher, ids, start):
    """The first report after `start` of one of the tracks playing, or None."""
    for packet in watcher.packets()[start:]:
        if (packet.get(P.packet_key_acknowledge) == P.ack_changed_play_mode and packet.get(P.packet_key_state) == P.play_mode_play
                and packet.get(P.packet_key_track_id) in ids):
            return packet
    return None


def main(s):
    watcher, engine = open_album_grid(s)
    try:
        wait_for("every coloured cover on the screen", lambda: len(cover_order(s.grab())) == len(COLOURED), WAIT)
        s.screenshot("by_date")
        s.match("by_date")
        s.check("by date: the newest album first", cover_order(Image.open(s.shots["by_date"])), expected_order(by_date))

        # The two sort buttons touch: the date button on the left, in use, the name button beside it.
        date = accent_centre(s)
        s.check("the date button is the one in use", date is not None, True)
        alpha = (date[0] + SORT_BUTTON_WIDTH, date[1])
        s.click(*alpha)
        wait_for("the covers in the name order", lambda: cover_order(s.grab()) == expected_order(by_name), WAIT)
        s.move(*EMPTY_SPOT)
        s.screenshot("by_name")
        s.match("by_name")
        s.check("by name: artist, then title, letter case aside", cover_order(Image.open(s.shots["by_name"])),
                expected_order(by_name))
        in_use = accent_centre(s)
        s.check("the accent moved to the name button", in_use is not None and abs(in_use[0] - alpha[0]) < 15, True)
        s.click(*date)
        wait_for("the covers in the date order again", lambda: cover_order(s.grab()) == expected_order(by_date), WAIT)

        # The pointer resting on the date button brings its tooltip below the pointer.
        s.move(*EMPTY_SPOT)
        tip_box = (date[0] - 60, date[1] + 32, min(SCREEN[0], date[0] + 200), date[1] + 66)
        before = region(s.grab(), tip_box)
        s.move(*date)
        wait_for("the date button's tooltip", lambda: region(s.grab(), tip_box) != before, WAIT)
        path = s.screenshot("date_tooltip")
        Image.open(path).crop((date[0] - 100, date[1] - 40, min(SCREEN[0], date[0] + 220), date[1] + 80)).save(path)
        s.match("date_tooltip")
        s.move(*EMPTY_SPOT)

        # The play icon in the corner of a card plays that album.
        album = "Rain & Rust"
        left, top, right, _ = colour_box(s.grab(), next(a for a in ALBUMS if a[2] == album)[5])
        width = right - left + 1
        icon = (left + width - 20, top + width - 22)
        unhovered = region(s.grab(), (icon[0] - 20, icon[1] - 20, icon[0] + 20, icon[1] + 20))
        s.move(*icon)
        wait_for("the card's play icon", lambda: region(s.grab(), (icon[0] - 20, icon[1] - 20, icon[0] + 20,
                                                                  icon[1] + 20)) != unhovered, WAIT)
        commands = len(engine.commands())
        packets = len(watcher.packets())
        s.click(*icon)
        wait_for("the engine asked to play an album", lambda: engine.received(P.cmd_play_album, commands), WAIT)
        album_id = str(query("SELECT [id] FROM [album] WHERE [title] = ?", (album,))[0][0])
        asked = engine.received(P.cmd_play_album, commands)[0][1]
        s.check("the album of the card, from the library, with no track to jump to",
                (asked.get(P.packet_key_album_id), asked.get(P.packet_key_source), asked.get(P.packet_key_jump_to_id, "")),
                (album_id, P.source_local, ""))
        ids = track_ids(album)
        wait_for("the engine playing a track of the album", lambda: playing_packet(watcher, ids, packets), WAIT)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
