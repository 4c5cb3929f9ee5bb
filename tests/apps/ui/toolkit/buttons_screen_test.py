"""The toolkit's buttons on a real window: every look of a button, the toggles, the bars and the
spinner match their reference; a click on a button reports its release (by the mouse's touch) and
leaves the hover glow under the pointer; a
key puts the shade and the busy dialog over the window, which match their reference too."""
import re

import ui_session

w = ui_session.words("buttons_screen_words.u")


def main(s):
    s.start()
    s.wait_drawn()
    s.screenshot("buttons")
    s.match("buttons")

    # "Click me": the fourth column of the second row.
    s.click(15 + 3 * 125 + 52, 20 + 62 + 23)
    released = s.wait_line(re.escape(w.buttons_released) + r" (.+) touch (-?\d+)")
    s.check("a click releases the button it pressed, by the mouse's slot", released.group(1, 2), ("Click me", "0"))
    # The pointer still hovers over it: the hover glow stays after the release.
    s.wait_drawn(w.buttons_state_released)
    s.screenshot("after_click")
    s.match("after_click")

    s.key("s")
    s.wait_line(re.escape(w.buttons_shade_asked))
    s.wait_drawn(w.buttons_state_shade)
    s.screenshot("shade")
    s.match("shade")
    s.stop()


ui_session.run(main)
