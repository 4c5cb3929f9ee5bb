"""The kinetic scroll panel on a real window: the list at its top and after three wheel notches
(50 pixels each) matches its reference; a fast mouse drag up the list scrolls it, and after the
release it coasts on further the same way before it comes to rest."""
import re

import ui_session

w = ui_session.words("scroll_screen_words.u")


def flick(s):
    """A quick drag upwards; where the list was at the release and where it came to rest."""
    s.press(150, 280)
    s.move(150, 270)
    s.move(150, 250)
    for y in range(235, 84, -15):
        s.move(150, y)
        s.wait_line(re.escape(w.scroll_moved) + r" (-?\d+)")
    s.release(150, 70)
    released = int(s.wait_line(re.escape(w.scroll_released) + r" (-?\d+)").group(1))
    rest = int(s.wait_line(re.escape(w.scroll_rest) + r" (-?\d+)").group(1))
    return released, rest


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
    # or so apart as a hand's would, and the release follows the last one at once. On a starved
    # machine the program can take the release only after its velocity samples saw the list stand
    # still, which rightly ends without coasting (as a finger that stopped does), so the flick is
    # tried up to three times; the list has room for three.
    first = None
    for _ in range(3):
        released, rest = flick(s)
        first = released if first is None else first
        if rest < released:
            break
    s.check("the drag scrolled the list up", first < -150, True)
    s.check("it coasted on after the release (%d to %d)" % (released, rest), rest < released, True)
    s.stop()


ui_session.run(main)
