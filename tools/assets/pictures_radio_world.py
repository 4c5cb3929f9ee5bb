"""Pictures of the radio world view: the globe's earth map, the location markers and the browse
panel's backgrounds.

The small marker is a pin whose tip is the picture's bottom centre (the marker's anchor point sits
on its location); the wide marker is a caption box with a pointer under its left end, a nine-slice
picture stretched sideways to the caption's width, so its corners stay inside the slices (35 at the
sides, 20 at the top, 35 at the bottom). The panel backgrounds are nine-slice pictures with slices
of 20: flat faces with rounded corners, a faint rim, and lighter looks for hover and press. The list
backdrop is a flat dark face stretched over the list.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, circle, polygon, rounded_rect
from earth_map import EarthMap

PIN = ACCENT
PIN_RIM = (255, 255, 255, 235)


def pin(p, cx, top, radius, tip_y):
    """A map pin: a round head at (cx, top + radius) narrowing to its tip at (cx, tip_y)."""
    head_y = top + radius
    p.fill(polygon([(cx - radius * 0.72, head_y + radius * 0.62), (cx + radius * 0.72, head_y + radius * 0.62),
                    (cx, tip_y)]), PIN_RIM)
    p.fill(circle(cx, head_y, radius), PIN_RIM)
    inner = radius * 0.78
    p.fill(polygon([(cx - inner * 0.7, head_y + inner * 0.6), (cx + inner * 0.7, head_y + inner * 0.6),
                    (cx, tip_y - radius * 0.16)]), PIN)
    p.fill(circle(cx, head_y, inner), PIN)
    p.fill(circle(cx, head_y, radius * 0.32), (255, 255, 255, 255))


def marker_minimized(size, width=None):
    """The small marker: a pin whose tip is at the bottom centre."""
    p = Picture(size, width=width)
    cx = p.width / size / 2.0
    pin(p, cx, 0.06, 0.33, 0.995)
    return p


def marker_maximized(size, width=None):
    """The wide marker: a dark caption box with a light rim, and under its left end a pointer whose
    tip (23, 49) is on the location; the caption stands in the box from x 18, y 16."""
    p = Picture(size, width=width)
    across = p.width / size
    tip_x, tip_y = 23.0 / size, 49.0 / size
    p.fill(polygon([(tip_x - 0.16, 0.70), (tip_x + 0.16, 0.70), (tip_x, tip_y + 0.02)]), PIN_RIM)
    p.fill(rounded_rect(0.1, 0.06, across - 0.02, 0.74, 0.16), PIN_RIM)
    p.fill(rounded_rect(0.12, 0.08, across - 0.04, 0.72, 0.14), (24, 26, 32, 235))
    p.fill(polygon([(tip_x - 0.11, 0.70), (tip_x + 0.11, 0.70), (tip_x, tip_y - 0.03)]), PIN)
    return p


def panel(face, rim):
    """A browse panel background: a rounded face with a one-pixel rim."""
    def draw(size, width=None):
        p = Picture(size, width=width)
        corner = 6.0 / size
        p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, corner * 1.2), rim)
        p.fill(rounded_rect(1.0 / size, 1.0 / size, 1.0 - 1.0 / size, 1.0 - 1.0 / size, corner), face)
        return p
    return draw


def list_backdrop(size, width=None):
    p = Picture(size, width=width)
    p.fill(rounded_rect(0.0, 0.0, p.width / size, 1.0, 0.0), (30, 30, 36, 255))
    return p


def at_full_size(draw, size, width):
    """A drawing made at its full size in every quality: the markers' origins and the wide marker's
    slices are pixels of these pictures, so the lower quality may not halve them."""
    return lambda _size, _width=None: draw(size, width)


DRAWINGS = {
    "radio_world_earth_map": EarthMap,
    "radio_world_marker_minimized": at_full_size(marker_minimized, 50, 38),
    "radio_world_marker_maximized": at_full_size(marker_maximized, 56, 96),
    "radio_world_panel_background": panel((28, 28, 34, 230), (70, 70, 80, 255)),
    "radio_world_panel_normal": panel((32, 32, 38, 240), (74, 74, 84, 255)),
    "radio_world_panel_hover": panel((44, 44, 52, 245), ACCENT[:3] + (200,)),
    "radio_world_panel_press": panel(ACCENT_DARK[:3] + (245,), ACCENT[:3] + (255,)),
    "radio_world_list_backdrop": list_backdrop,
}
