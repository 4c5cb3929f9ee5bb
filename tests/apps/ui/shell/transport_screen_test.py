"""The transport bar in a real window: it stands centred with its top edge 70 pixels above the
bottom; two quick clicks on play/pause send one pause, and the next click on next is the next
command; the volume button brings the volume face; the screenshots of both faces match their
references."""
import os
import re
import sys

import ui_session

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peer"))
import protocol as P  # noqa: E402

w = ui_session.words("transport_screen_words.u")
SENT = re.escape(w.transport_screen_sent) + r" (\S+)"


def main(s):
    s.start()
    at = s.wait_line(re.escape(w.transport_screen_bar) + r" (-?\d+),(-?\d+)")
    x, y = int(at.group(1)), int(at.group(2))
    s.check("centred and 70 above the bottom", (x, y), (560 // 2 - 437 // 2, 200 - 70))
    s.check("the engine is asked to hide its controls", s.wait_line(SENT).group(1), P.cmd_hide_controls)
    s.wait_drawn(w.transport_screen_playback)
    s.screenshot("playback")
    s.match("playback")

    # The second click lands a few pixels aside: moving the pointer to where it stands already
    # would keep xdotool waiting for a move, long enough for the press lock's time-out to pass.
    s.click(x + 73 + 20, y + 16 + 20)
    s.click(x + 73 + 25, y + 16 + 20)
    s.check("the first click on play/pause pauses", s.wait_line(SENT).group(1), P.cmd_pause)
    s.click(x + 113 + 20, y + 16 + 20)
    s.check("the second click sent nothing: next comes next", s.wait_line(SENT).group(1), P.cmd_next_track)

    s.click(x + 364 + 20, y + 16 + 20)
    s.wait_drawn(w.transport_screen_volume)
    s.screenshot("volume")
    s.match("volume")
    s.stop()


ui_session.run(main)
