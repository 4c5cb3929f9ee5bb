"""Track rows and album tiles in a real window: the header, playing, hovered, store, album-only and
downloading rows and the section header, album and all-albums tiles match their reference (legible
columns in line, nothing cut off but the long album title's ellipsis); a click on the store row's
price button reaches the table's owner at the button."""
import re

import ui_session

w = ui_session.words("item_rows_screen_words.u")
CLICKED = re.escape(w.item_rows_price_clicked) + r" (\w+) at (\d+),(\d+)"

# The store row is the fourth (41 pixels each, from y 16); its price button starts at
# 20 + 860 - 180 + 67 + 10 and is 80 wide.
PRICE_X = 20 + 860 - 103 + 40
PRICE_Y = 16 + 3 * 41 + 20


def main(s):
    s.start()
    s.wait_drawn(w.item_rows_state_shown)
    s.check("the window's drawn area", s.window_geometry()[2:], (900, 560))
    s.screenshot("rows")
    s.match("rows")

    s.click(PRICE_X, PRICE_Y)
    clicked = s.wait_line(CLICKED)
    s.check("the store row's price was clicked", clicked.group(1), "price_row")
    s.check("at the button's corner in the window", (int(clicked.group(2)), int(clicked.group(3))),
            (20 + 860 - 103 + 1, 16 + 3 * 41 + 1))
    s.stop()


ui_session.run(main)
