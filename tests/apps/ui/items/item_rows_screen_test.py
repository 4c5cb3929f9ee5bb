"""Track rows and album tiles in a real window: the header, playing, hovered, store, album-only and
downloading rows and the section header, album and all-albums tiles match their reference (legible
columns in line, nothing cut off but the long album title's ellipsis); a row's divider and column
lines fill one pixel of the row's own, none of the row above or beside them; a click on the store
row's price button reaches the table's owner at the button."""
import re

from PIL import Image

import ui_session

w = ui_session.words("item_rows_screen_words.u")
CLICKED = re.escape(w.item_rows_price_clicked) + r" (\w+) at (\d+),(\d+)"

# The store row is the fourth (41 pixels each, from y 16); its price button starts at
# 20 + 860 - 180 + 67 + 10 and is 80 wide.
PRICE_X = 20 + 860 - 103 + 40
PRICE_Y = 16 + 3 * 41 + 20

# The table's rows from y 16, 41 pixels each, from x 20; the backdrop's and the lines' colours.
TABLE = (20, 16)
ROW_HEIGHT = 41
BACKDROP = (0x1C, 0x1C, 0x20)
LINE = (0x44, 0x44, 0x44)
# (what, a point of the line in the window, the step to the pixel just outside it): the album-only
# row's divider over its middle and its number column's line, both beside plain rows of the
# backdrop's colour.
LINES = [
    ("the album-only row's divider", (500, TABLE[1] + 4 * ROW_HEIGHT), (0, -1)),
    ("the album-only row's number column line", (TABLE[0] + 42, TABLE[1] + 4 * ROW_HEIGHT + 20), (-1, 0)),
]


def colour_name(pixel):
    """"backdrop" or "line" for a pixel of that colour (within rounding), else its value."""
    for name, colour in (("backdrop", BACKDROP), ("line", LINE)):
        if all(abs(a - b) <= 2 for a, b in zip(pixel, colour)):
            return name
    return str(pixel)


def check_lines(s, picture):
    """Each line fills its own pixel whole and leaves the pixel outside it the backdrop's."""
    for what, (x, y), (dx, dy) in LINES:
        s.check(what + ": its pixel and the one outside it", (colour_name(picture.getpixel((x, y))),
                colour_name(picture.getpixel((x + dx, y + dy)))), ("line", "backdrop"))


def main(s):
    s.start()
    s.wait_drawn(w.item_rows_state_shown)
    s.check("the window's drawn area", s.window_geometry()[2:], (900, 560))
    path = s.screenshot("rows")
    s.match("rows")
    check_lines(s, Image.open(path).convert("RGB"))

    s.click(PRICE_X, PRICE_Y)
    clicked = s.wait_line(CLICKED)
    s.check("the store row's price was clicked", clicked.group(1), "price_row")
    s.check("at the button's corner in the window", (int(clicked.group(2)), int(clicked.group(3))),
            (20 + 860 - 103 + 1, 16 + 3 * 41 + 1))
    s.stop()


ui_session.run(main)
