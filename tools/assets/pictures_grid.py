"""The drawings of the grid's scroll bar: a faint column behind the bar, the slim tray and the
position indicator on it, and the wider handle that shows under the mouse (light), while dragged
(the accent) and with the keyboard focus (an accent outline).

Each picture is square and transparent at its sides, so the bar is as wide as its picture while
the part drawn stays slim. The tray, indicator and handle are nine-slice pictures whose rounded
ends lie inside the 8 pixel slices at the top and bottom; at 36 pixels (18 in the low quality
folder) every one is larger than its slices.
"""
from drawing import ACCENT, Picture, capsule, rounded_rect

COLUMN = (34, 34, 38, 150)
TRAY = (70, 70, 78, 210)
INDICATOR = (150, 150, 160, 255)
HANDLE = (196, 196, 204, 235)


def vertical_capsule(half_width):
    """A capsule down the middle of the picture whose rounded ends stay inside the end slices."""
    return capsule(0.5, 0.12 + half_width, 0.5, 0.88 - half_width, half_width * 2.0)


def bar_column(size):
    """Behind the bar: a faint dark column a third of the picture wide."""
    p = Picture(size)
    p.fill(rounded_rect(0.33, 0.0, 0.67, 1.0, 0.0), COLUMN)
    return p


def slim_capsule(half_width, colour):
    """A drawing of one capsule of the half width (a fraction of the picture) in the colour."""
    def draw(size):
        p = Picture(size)
        p.fill(vertical_capsule(half_width), colour)
        return p
    return draw


TRAY_HALF_WIDTH = 0.07     # the tray and the indicator: 5 pixels wide at 36
HANDLE_HALF_WIDTH = 0.17   # the handle: 12 pixels wide at 36


def bar_handle_focus(size):
    """The handle with the keyboard focus: light, with an accent rim."""
    p = Picture(size)
    p.fill(vertical_capsule(0.2), ACCENT)
    p.fill(vertical_capsule(0.14), HANDLE)
    return p


DRAWINGS = {
    "bar_column": bar_column,
    "bar_tray": slim_capsule(TRAY_HALF_WIDTH, TRAY),
    "bar_indicator": slim_capsule(TRAY_HALF_WIDTH, INDICATOR),
    "bar_handle_hover": slim_capsule(HANDLE_HALF_WIDTH, HANDLE),
    "bar_handle_down": slim_capsule(HANDLE_HALF_WIDTH, ACCENT),
    "bar_handle_focus": bar_handle_focus,
}
