"""The transport bar of the user interface beside the real engine, as its tests drive it: the fake
HOME's three tracks of forty seconds, the bar's buttons in the 1280x800 window, a queue set and
played as the screens set it, and the bar's screenshot.
"""
import os
import re
import sys
import time

import ui_session
from ui_session import wait_for
from PIL import Image, ImageChops
from engine_beside import APPS, WAIT, P, bar_corner

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import make_library  # noqa: E402

APP = ui_session.words(os.path.join(APPS, "ui", "program", "music_app.u"))
TRACK_SECONDS = 40
TRACK_MS = TRACK_SECONDS * 1000

# The transport bar's pieces in the window (1280x800): the bar is centred with its top edge 70
# pixels above the bottom; its buttons are 40 pixels square.
BAR_X, BAR_Y = bar_corner((1280, 800))
PREVIOUS = (BAR_X + 33 + 20, BAR_Y + 16 + 20)
ACTION = (BAR_X + 73 + 20, BAR_Y + 16 + 20)
NEXT = (BAR_X + 113 + 20, BAR_Y + 16 + 20)
VOLUME = (BAR_X + 364 + 20, BAR_Y + 16 + 20)
SEEK_LEFT, SEEK_WIDTH, SEEK_Y = BAR_X + 164, 194, BAR_Y + 41 + 4
SLIDER_LEFT, SLIDER_WIDTH, SLIDER_Y = BAR_X + 85, 265, BAR_Y + 33 + 4

RUNTIME_EXCEPTION = "Runtime exception"  # the runtime's line about a handler it ended


TRACKS = []  # the files made, in the order of their ids


def make_tracks(folder):
    """Three tagged tracks of forty seconds, one album."""
    album = os.path.join(folder, "Tester", "Long Album")
    os.makedirs(album)
    for number, title in enumerate(("First", "Second", "Third"), 1):
        TRACKS.append(os.path.join(album, f"0{number} {title}.mp3"))
        make_library.encode(TRACKS[-1],
                            make_library.full_tags(title, "Tester", "Long Album", 2020, number, "Rock"),
                            seconds=TRACK_SECONDS, frequency=300 + 100 * number)



def play_mode(watcher, state, track_id, start):
    return watcher.wait_packet(f"the engine reports {state} of track {track_id}",
                               P.ack(P.ack_changed_play_mode, state=state, track_id=track_id), start)


def ui_took_play_mode(s, state, track_id):
    """Waits until the user interface has taken the engine's report of the play mode: its play/pause
    button takes a press again only then (the peer hears the report before the user interface may
    have read it)."""
    wanted = [f"{P.packet_key_acknowledge}={P.ack_changed_play_mode}", f"{P.packet_key_state}={state}",
              f"{P.packet_key_track_id}={track_id}"]
    s.wait_line("Payload: " + "".join(f"(?=.*{re.escape(w)})" for w in wanted), timeout=WAIT)


def queue_and_play(s, watcher, engine):
    """A queue of the three tracks, the first playing, as the user interface's screens set it."""
    start = len(watcher.packets())
    watcher.command(P.cmd_set_track_queue, track_id="1,2,3", source=P.source_local)
    watcher.command(P.cmd_jump_to, track_id="1", start_playback="1")
    s.wait_line(re.escape(APP.music_app_log_queue + "1"), timeout=WAIT)
    play_mode(watcher, P.play_mode_play, "1", start)
    # The bar slides in and the home screen lays out its panel meanwhile; on a loaded machine that
    # takes a while, and a click before the bar stands still would miss its buttons.
    wait_for("the transport bar standing still", lambda: bar_still(s), WAIT)


BUTTONS_BOX = (BAR_X + 33, BAR_Y + 16, BAR_X + 153, BAR_Y + 56)  # previous, play/pause and next


def bar_screenshot(s, name, masked=()):
    """The screenshot of the window's foot, where the bar stands, matched with its reference: the
    home screen above it shows the playing row's progress, which moves on with the track. Each box
    of masked (window coordinates inside the foot) is a part that moves on its own."""
    path = s.screenshot(name)
    picture = Image.open(path)
    top = picture.height - BAR_FOOT
    picture.crop((0, top, picture.width, picture.height)).save(path)
    s.match(name, masked=[(left, y0 - top, right, y1 - top) for left, y0, right, y1 in masked])


BAR_FOOT = 110  # the bar's height on the window and a margin above it


def bar_still(s):
    """True when the bar's buttons look the same in two grabs a moment apart, and are drawn."""
    first = s.grab().crop(BUTTONS_BOX)
    time.sleep(0.3)
    second = s.grab().crop(BUTTONS_BOX)
    drawn = max(high for _, high in first.getextrema()) > 100  # the icons' light strokes
    return drawn and ImageChops.difference(first, second).getbbox() is None


def click(s, at):
    """A click on a piece of the bar, a pixel or two aside from the last: moving the pointer to
    where it stands already keeps xdotool waiting for a move."""
    global CLICKS
    CLICKS += 1
    s.click(at[0] + CLICKS % 3 - 1, at[1])


CLICKS = 0
