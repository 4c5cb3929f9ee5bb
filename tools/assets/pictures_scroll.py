"""The pictures of the toolkit's scroll bar: the arrow buttons, the track, the scroller in its
normal, hovered and pressed looks, and the grip drawn across the scroller's middle.

Track and scroller are nine-sliced by the bar (3 and 6 pixels on the track, 5 on the scroller), so
their rounded ends stay inside the slices; the pressed scroller takes the one accent colour.
"""
from drawing import ACCENT, Picture, polygon, rounded_rect

BUTTON = (46, 46, 54, 255)
ARROW = (200, 200, 208, 255)
TRACK = (26, 26, 30, 255)
TRACK_RIM = (60, 60, 68, 255)
SCROLLER = (110, 110, 122, 255)
SCROLLER_HOVER = (150, 150, 162, 255)
GRIP = (40, 40, 46, 200)


def arrow_button(size, up):
    """A dark rounded square holding a light triangle pointing up or down."""
    p = Picture(size)
    p.fill(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.2), BUTTON)
    if up:
        points = [(0.5, 0.3), (0.76, 0.66), (0.24, 0.66)]
    else:
        points = [(0.24, 0.34), (0.76, 0.34), (0.5, 0.7)]
    p.fill(polygon(points), ARROW)
    return p


def scrollbar_up(size):
    return arrow_button(size, True)


def scrollbar_down(size):
    return arrow_button(size, False)


def scroll_backing(size, width):
    """The track: a dark upright groove with a faint rim."""
    p = Picture(size, width=width)
    across = width / size
    inset = across * 0.2
    radius = min(across * 0.3, 0.12)
    p.fill(rounded_rect(inset, 0.02, across - inset, 0.98, radius), TRACK_RIM)
    rim = 1.0 / size
    p.fill(rounded_rect(inset + rim, 0.02 + rim, across - inset - rim, 0.98 - rim, max(radius - rim, 0.0)), TRACK)
    return p


def scroller_shape(size, width, colour):
    p = Picture(size, width=width)
    across = width / size
    inset = across * 0.12
    p.fill(rounded_rect(inset, 0.02, across - inset, 0.98, min(across * 0.35, 0.1)), colour)
    return p


def scroller(size, width):
    return scroller_shape(size, width, SCROLLER)


def scroller_hover(size, width):
    return scroller_shape(size, width, SCROLLER_HOVER)


def scroller_hover_press(size, width):
    return scroller_shape(size, width, ACCENT)


def scroll_grip(size, width):
    """Three short ridges across the scroller's middle."""
    p = Picture(size, width=width)
    across = width / size
    for row in (0.3, 0.5, 0.7):
        p.fill(rounded_rect(across * 0.3, row - 0.05, across * 0.7, row + 0.05, 0.03), GRIP)
    return p


DRAWINGS = {
    "scrollbar_up": scrollbar_up,
    "scrollbar_down": scrollbar_down,
    "scroll_backing": scroll_backing,
    "scroller": scroller,
    "scroller_hover": scroller_hover,
    "scroller_hover_press": scroller_hover_press,
    "scroll_grip": scroll_grip,
}
