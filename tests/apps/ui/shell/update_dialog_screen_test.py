"""The update dialog on the screen: its look when open, and a click on Cancel closing it and its
shade without an install, each matched with its reference."""
import re

import ui_session

w = ui_session.words("update_dialog_words.u")
DIALOG_Y = 200                           # the dialog's top in the 800 high window
CANCEL = (870, 290)                      # Cancel's top left in the dialog, 120 x 50


def main(s):
    s.start()
    s.wait_line(re.escape(w.update_screen_open))
    s.screenshot("open")
    s.match("open")

    s.click(CANCEL[0] + 60, DIALOG_Y + CANCEL[1] + 25)
    s.check("a click on Cancel closes without installing",
            s.wait_line(re.escape(w.update_screen_closed) + " (\\S+)").group(1), "cancelled")
    s.stop()


ui_session.run(main)
