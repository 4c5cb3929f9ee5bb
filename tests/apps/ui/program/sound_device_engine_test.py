"""The user interface against the real engine when no sound device can be opened (SDL's audio
driver is one that does not exist). A queue of three tracks is played: the engine stops on the
first one and reports the sound device's fault; the notice strip shows it under the title bar in
the audio layer's words, and the transport bar stands still, its buffering sweep ended. A second
play tells the user nothing more."""
import os
import re
import sys

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, start_program_beside

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import make_library  # noqa: E402

NOTICE = ui_session.words(os.path.join(APPS, "ui", "shell", "notice_strip.u"))
SHOWN = re.escape(NOTICE.notice_log_shown + P.fault_sound_device + ": ") + r"(.*)$"

# Pixels of the window (1280 x 800) that tell the screen is drawn as the user is to see it: the
# notice's warning mark at the strip's left, the queue's first row marked in the now-playing panel,
# and the transport bar's play button.
NOTICE_MARK_PIXEL = (16, 78)
PLAYING_ROW_PIXEL = (1200, 160)
PLAY_BUTTON_PIXEL = (515, 766)
SCREEN = (1280, 800)  # the test's screen, which a first start's window fills


def make_tracks(folder):
    """Three tagged tracks of one album."""
    album = os.path.join(folder, "Tester", "Quiet Album")
    os.makedirs(album)
    for number, title in enumerate(("First", "Second", "Third"), 1):
        make_library.encode(os.path.join(album, f"0{number} {title}.mp3"),
                            make_library.full_tags(title, "Tester", "Quiet Album", 2020, number, "Rock"),
                            seconds=5, frequency=300 + 100 * number)


def drawn(s):
    """The notice, the queue and the stopped transport bar are on the window (the log says that the
    program took them, not that a frame has shown them yet)."""
    picture = s.grab()
    r, g, b = picture.getpixel(NOTICE_MARK_PIXEL)
    mark = r > 180 and g > 120 and b < 80
    r, g, b = picture.getpixel(PLAYING_ROW_PIXEL)
    row = b > r + 50 and b > 90
    play = min(picture.getpixel(PLAY_BUTTON_PIXEL)) > 200
    return mark and row and play


def main(s):
    watcher, engine = start_program_beside(s, make_tracks)
    try:
        start = len(watcher.packets())
        watcher.command(P.cmd_set_track_queue, track_id="1,2,3", source=P.source_local)
        watcher.command(P.cmd_jump_to, track_id="1", start_playback="1")
        # The engine sends its stop and the end of the buffering before the fault, on the same link:
        # once the strip shows the fault the user interface has taken both.
        words = s.wait_line(SHOWN, timeout=WAIT).group(1)
        s.check("the strip says sound cannot be played, in the audio layer's words",
                (words.startswith("Sound cannot be played: "), "no_such_output" in words), (True, True))
        watcher.wait_packet("the buffering ended", P.eng(P.eng_stop_buffering), start)
        watcher.wait_packet("playback stopped", P.ack(P.ack_changed_play_mode, state=P.play_mode_stop), start)
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        wait_for("the notice, the queue and the transport bar drawn", lambda: drawn(s), WAIT)
        s.screenshot("no_sound")
        s.match("no_sound")

        again = len(watcher.packets())
        watcher.command(P.cmd_play)
        watcher.wait_packet("the second play stopped too", P.ack(P.ack_changed_play_mode, state=P.play_mode_stop), again)
        watcher.command(P.cmd_sync)
        watcher.wait_packet("the engine answered after it", P.eng(P.eng_sync), again)
        faults = [p for p in watcher.packets() if p.get(P.packet_key_engine) == P.eng_fault]
        played = {p.get(P.packet_key_track_id) for p in watcher.packets()
                  if p.get(P.packet_key_acknowledge) == P.ack_changed_play_mode and p.get(P.packet_key_state) == P.play_mode_play}
        s.check("the fault was reported once, and only the first track was tried", (len(faults), played), (1, {"1"}))
        s.check("the engine still runs", engine.running(), True)
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
