"""Pictures of the radio world view: the globe's earth map, the location markers and the browse
panel's backgrounds.

The small marker is a pin whose tip is the picture's bottom centre (the marker's anchor point sits
on its location); the wide marker is a caption box with the same pin at its left, a nine-slice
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
    """The wide marker: a dark caption box with an accent rim, and the pin at its left."""
    p = Picture(size, width=width)
    across = p.width / size
    p.fill(rounded_rect(0.08, 0.04, across - 0.02, 0.72, 0.16), PIN_RIM)
    p.fill(rounded_rect(0.1, 0.06, across - 0.04, 0.70, 0.14), (24, 26, 32, 235))
    pin(p, 23.0 / 56.0, 0.02, 0.24, 49.0 / 56.0)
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


DRAWINGS = {
    "radio_world_earth_map": EarthMap,
    "radio_world_marker_minimized": marker_minimized,
    "radio_world_marker_maximized": marker_maximized,
    "radio_world_panel_background": panel((28, 28, 34, 230), (70, 70, 80, 255)),
    "radio_world_panel_normal": panel((32, 32, 38, 240), (74, 74, 84, 255)),
    "radio_world_panel_hover": panel((44, 44, 52, 245), ACCENT[:3] + (200,)),
    "radio_world_panel_press": panel(ACCENT_DARK[:3] + (245,), ACCENT[:3] + (255,)),
    "radio_world_list_backdrop": list_backdrop,
}
