"""The kinetic scroll panel on a real window: the list at its top and after three wheel notches
(50 pixels each) matches its reference; a fast mouse drag up the list scrolls it, and after the
release it coasts on further the same way before it comes to rest."""
import re

import ui_session

w = ui_session.words("scroll_screen_words.u")


def main(s):
    s.start()
    s.wait_drawn()
    s.screenshot("panel_top")
    s.match("panel_top")

    s.wheel(150, 150, -3)
    s.wait_drawn(f"{w.scroll_state_wheeled} -150")
    s.screenshot("panel_wheeled")
    s.match("panel_wheeled")

    # A flick: each step waits until the program has scrolled by it, so the steps come a frame
    # or so apart as a hand's would, and the release follows the last one at once.
    s.press(150, 280)
    s.move(150, 270)
    s.move(150, 250)
    for y in range(235, 84, -15):
        s.move(150, y)
        s.wait_line(re.escape(w.scroll_moved) + r" (-?\d+)")
    s.release(150, 70)
    released = int(s.wait_line(re.escape(w.scroll_released) + r" (-?\d+)").group(1))
    rest = int(s.wait_line(re.escape(w.scroll_rest) + r" (-?\d+)").group(1))
    s.check("the drag scrolled the list up", released < -150, True)
    s.check("it coasted on after the release (%d to %d)" % (released, rest), rest < released, True)
    s.stop()


ui_session.run(main)
