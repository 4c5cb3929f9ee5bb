"""The library section's submenu backdrop: a dark strip under the three tabs, rounded at its right
end and fading out into the screen at its left, with a faint rim along its top and bottom so that the
row reads as a bar of its own. The left 150 and the right 50 are kept when the strip is stretched.
"""
from drawing import Picture, rounded_rect

STRIP = (38, 38, 44, 255)
STRIP_RIM = (66, 66, 76, 255)


def library_menu_background(size, width):
    """The strip: its rim, then its fill a little inside; the left end runs past the picture's edge
    so that only the right end shows rounded."""
    p = Picture(size, width=width)
    across = width / size
    p.fill(rounded_rect(-1.0, 0.12, across - 0.02, 0.88, 0.3), STRIP_RIM)
    p.fill(rounded_rect(-1.0, 0.16, across - 0.06, 0.84, 0.26), STRIP)
    return p


DRAWINGS = {"library_menu_background": library_menu_background}
