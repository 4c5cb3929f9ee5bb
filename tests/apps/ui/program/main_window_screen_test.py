"""The main window at 1024 x 700: the title bar, the section buttons, the back and forward arrows,
the search box, the empty home screen and the transport bar of the queue the engine reported match
the reference; a click on the library button opens the library, with its button highlighted."""
import re

import ui_session

w = ui_session.words("main_window_screen_words.u")


def main(s):
    s.start()
    at = s.wait_line(re.escape(w.main_window_screen_layout) + r" (-?\d+),(-?\d+)")
    x, y = int(at.group(1)), int(at.group(2))
    s.wait_drawn(w.main_window_screen_home)
    s.screenshot("home")
    s.match("home")

    s.click(x, y)
    s.wait_drawn(w.main_window_screen_library)
    s.screenshot("library")
    s.match("library")
    s.stop()


ui_session.run(main)
