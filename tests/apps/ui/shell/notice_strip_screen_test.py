"""The notice strip over the home screen at 1024 x 600: two faults reported, the newest (a full disk
whose folder is too long for the line, cut with an ellipsis) on top of the sound-device one, both
under the title bar and over the home screen, match the reference; a click on the top line's close
button leaves the sound-device line alone at the top."""
import re

import ui_session

w = ui_session.words("notice_strip_words.u")


def main(s):
    s.start()
    at = s.wait_line(re.escape(w.notice_screen_close_at) + r" (-?\d+),(-?\d+)")
    s.wait_drawn(w.notice_screen_two)
    s.screenshot("two_notices")
    s.match("two_notices")

    s.click(int(at.group(1)), int(at.group(2)))
    left = s.wait_line(re.escape(w.notice_screen_open) + r" (.*)$").group(1)
    s.check("the closed line goes, the other stays", left.startswith("sound-device: Sound cannot be played: Audio device"), True)
    s.wait_drawn(w.notice_screen_one)
    s.screenshot("one_notice")
    s.match("one_notice")
    s.stop()


ui_session.run(main)
