"""Pictures the media items share: the cover shadow, the focus frame and the empty shelf place.

The shadow is a dark, soft-edged square whose edge bands fit the 5, 5, 4, 7 slices; the focus frame
is a one-pixel accent rim around a faint accent wash; the empty place is a dim tile with a faint
record outline, quieter than real covers so that the shelf reads as partly filled.
"""
from drawing import ACCENT, Picture, circle, ring, rounded_rect


def square_shadow(size):
    """A soft shadow: layered translucent squares, darkest at the centre, opaque under the cover."""
    p = Picture(size)
    for step, alpha in ((0.0, 40), (0.03, 60), (0.05, 90)):
        p.fill(rounded_rect(step, step * 0.8, 1.0 - step, 1.0 - step * 0.6, 0.06), (0, 0, 0, alpha))
    p.fill(rounded_rect(0.08, 0.06, 0.92, 0.89, 0.02), (0, 0, 0, 255))
    return p


def remote_highlight(size):
    """The focus frame: a bright rim, faint inside."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), ACCENT)
    r, g, b, _ = ACCENT
    p.fill(rounded_rect(0.04, 0.04, 0.96, 0.96, 0.0), (r, g, b, 50))
    return p


def shelf_placeholder(size):
    """An empty place on the shelf: a dim tile with a faint record outline."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.03), (34, 34, 38, 255))
    p.fill(ring(0.5, 0.5, 0.3, 0.012), (60, 60, 66, 255))
    p.fill(circle(0.5, 0.5, 0.08), (52, 52, 58, 255))
    return p


DRAWINGS = {
    "items_square_shadow": square_shadow,
    "items_remote_highlight": remote_highlight,
    "items_shelf_placeholder": shelf_placeholder,
}
