"""The album grid's sort icons: a calendar page for "recently added" and the letters A over Z for
"by name", each with an arrow pointing down at its side (the order runs downwards). The icon of the
button in use is white, the other's grey; both sit on the grouped toggle's parts, so they are drawn
on a clear ground; the buttons show them 44 pixels square.
"""
from drawing import Picture, capsule, polygon, rounded_rect

ACTIVE = (255, 255, 255, 255)
INACTIVE = (150, 150, 160, 255)
STROKE = 0.055


def down_arrow(p, colour, x):
    """A shaft and a head at x, from the top third down to the bottom quarter."""
    p.fill(capsule(x, 0.28, x, 0.66, STROKE), colour)
    p.fill(polygon([(x - 0.1, 0.6), (x + 0.1, 0.6), (x, 0.74)]), colour)


def calendar_icon(colour):
    """A calendar page: a frame with a solid head, two rings on top and two rows of days."""
    def draw(size):
        p = Picture(size)
        left, top, right, bottom = 0.18, 0.27, 0.6, 0.72
        for x0, y0, x1, y1 in ((left, top, right, top), (right, top, right, bottom),
                               (right, bottom, left, bottom), (left, bottom, left, top)):
            p.fill(capsule(x0, y0, x1, y1, STROKE * 0.7), colour)
        p.fill(rounded_rect(left, top, right, 0.36, 0.01), colour)
        for row in (0.43, 0.56):
            for col in (0.25, 0.36, 0.47):
                p.fill(rounded_rect(col, row, col + 0.07, row + 0.07, 0.01), colour)
        p.fill(capsule(0.28, 0.2, 0.28, 0.3, 0.04), colour)
        p.fill(capsule(0.5, 0.2, 0.5, 0.3, 0.04), colour)
        down_arrow(p, colour, 0.76)
        return p
    return draw


def letters_icon(colour):
    """The letter A above the letter Z, drawn in strokes."""
    def draw(size):
        p = Picture(size)
        # A: two legs and a bar, 0.18 to 0.48 across, 0.2 to 0.46 down.
        p.fill(capsule(0.2, 0.46, 0.33, 0.2, STROKE), colour)
        p.fill(capsule(0.33, 0.2, 0.46, 0.46, STROKE), colour)
        p.fill(capsule(0.25, 0.37, 0.41, 0.37, STROKE * 0.8), colour)
        # Z: top, diagonal and foot, 0.54 to 0.8 down.
        p.fill(capsule(0.21, 0.55, 0.45, 0.55, STROKE), colour)
        p.fill(capsule(0.45, 0.55, 0.21, 0.79, STROKE), colour)
        p.fill(capsule(0.21, 0.79, 0.45, 0.79, STROKE), colour)
        down_arrow(p, colour, 0.7)
        return p
    return draw


DRAWINGS = {
    "library_sort_date_active": calendar_icon(ACTIVE),
    "library_sort_date_inactive": calendar_icon(INACTIVE),
    "library_sort_alpha_active": letters_icon(ACTIVE),
    "library_sort_alpha_inactive": letters_icon(INACTIVE),
}
