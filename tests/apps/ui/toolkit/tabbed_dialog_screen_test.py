"""A tabbed dialog on the screen: its first look (the first tab on, its panel with a ticked and an
empty check box and a text cut with an ellipsis), a click on the second tab showing that tab's
panel, and a click on the empty check box ticking it, each matched with its reference."""
import re

import ui_session

w = ui_session.words("tabbed_dialog_words.u")
DIALOG = (20, 30)                        # the dialog's place in the window


def main(s):
    s.start()
    s.wait_line(re.escape(w.dialog_panel_shown) + " general")
    s.wait_line(re.escape(w.dialog_drawn))
    s.screenshot("first_tab")
    s.match("first_tab")

    # The empty check box, 10 into the panel (30, 78 in the dialog), second row.
    s.click(DIALOG[0] + 30 + 20, DIALOG[1] + 78 + 50 + 10)
    s.check("a click ticks the empty check box", s.wait_line(re.escape(w.dialog_box_checked) + " (\\S+) (\\S+)").group(1, 2),
            ("show_tips", "on"))
    s.screenshot("ticked")
    s.match("ticked")

    # The second tab: right of the first, in the tab strip (17, 30 in the dialog, 43 high).
    s.click(DIALOG[0] + 17 + 20 + 150, DIALOG[1] + 30 + 21)
    s.wait_line(re.escape(w.dialog_panel_shown) + " library")
    s.screenshot("second_tab")
    s.match("second_tab")
    s.stop()


ui_session.run(main)
