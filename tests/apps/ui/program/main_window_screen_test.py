"""The main window at 1024 x 700: the title bar, the section buttons, the back and forward arrows,
the search box, the empty home screen and the transport bar of the queue the engine reported match
the reference; a click on the library button opens the library with its button highlighted, one on
the store button the store's submenu and its waiting featured page with the store's logo in the
bottom-right corner, one on the radio button the
radio, and a press on the radio logo's lettering opens the radio directory's page."""
import re

import ui_session

w = ui_session.words("main_window_screen_words.u")
PLACE = r"(-?\d+),(-?\d+)"
FEATURED_SPINNER = (462, 328, 562, 428)


def main(s):
    s.start()
    at = s.wait_line(re.escape(w.main_window_screen_layout) + r" library " + PLACE + r" store " + PLACE + r" radio " + PLACE)
    library, store, radio = ((int(at.group(i)), int(at.group(i + 1))) for i in (1, 3, 5))
    s.wait_drawn(w.main_window_screen_home)
    s.screenshot("home")
    s.match("home")

    s.click(*library)
    s.wait_drawn(w.main_window_screen_library)
    s.screenshot("library")
    s.match("library")

    s.click(*store)
    s.wait_drawn(w.main_window_screen_store)
    s.screenshot("store")
    # The featured page waits for an engine that never answers here: its spinner turns.
    s.match("store", masked=[FEATURED_SPINNER])

    s.click(*radio)
    lettering = s.wait_line(re.escape(w.main_window_screen_logo) + " " + PLACE)
    s.wait_drawn(w.main_window_screen_radio)
    s.click(int(lettering.group(1)), int(lettering.group(2)))
    s.check("a press on the radio logo's lettering opens its page",
            s.wait_line(re.escape(w.main_window_screen_opened) + r" (\S+)").group(1), w.main_window_screen_radio_page)
    s.stop()


ui_session.run(main)
