"""The pictures of the movable window: its drop shadow, header, frame, the maximised header, and the
header buttons with their icons.

The window nine-slices its pictures by fixed pixel counts in either quality folder, so the parts
that must stay inside a slice (rims, rounded corners, the shadow's fall-off) are measured here in
pixels, not in fractions of the picture. Dark panels with a faint rim, light grey glyphs, and the
one accent colour for a pressed button and its glow.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, rounded_rect
from pictures_buttons import cut
from pictures_frame import glyph_close, glyph_maximize, glyph_minimize, glyph_restore

HEADER = (44, 44, 52, 255)
HEADER_SHEEN = (255, 255, 255, 28)
BODY = (30, 30, 35, 255)
RIM = (74, 74, 84, 255)
DIVIDER = (16, 16, 19, 255)
BUTTON = (58, 58, 66, 255)
BUTTON_RIM = (88, 88, 98, 255)
BUTTON_DISABLED = (40, 40, 45, 255)
GLYPH = (208, 208, 216, 255)
WHITE = (244, 244, 248, 255)

# The window's slices (moveable_window.u): the shadow's right and bottom slices hold its fall-off
# beyond the window's edges; the header's top slice and the frame's bottom slice hold the corners.
SHADOW_OUTSIDE = 40
CORNER_RADIUS = 8


def box(p, x0, y0, x1, y1, radius, colour):
    """A rounded rectangle given in pixels of the picture."""
    n = p.size
    p.fill(rounded_rect(x0 / n, y0 / n, x1 / n, y1 / n, radius / n), colour)


def soft_box(p, x0, y0, x1, y1, radius, blur, colour):
    """A rounded rectangle in pixels whose edge fades out linearly over `blur` pixels, centred on it."""
    n = p.size
    dist, (bx0, by0, bx1, by1) = rounded_rect(x0 / n, y0 / n, x1 / n, y1 / n, radius / n)
    grow = blur / 2 / n
    p.fill(((lambda x, y: dist(x, y) / blur), (bx0 - grow, by0 - grow, bx1 + grow, by1 + grow)), colour)


def shadow(size):
    """A drop shadow falling to the bottom right: the window covers all but the last 40 pixels of
    each side, where the shadow fades out; at the top right and bottom left it fades in a little
    inside the window's line, so it seems to lie under an offset window."""
    p = Picture(size)
    edge = size - SHADOW_OUTSIDE
    soft_box(p, 24, 24, edge + 8, edge + 8, 14, 32, (0, 0, 0, 92))
    soft_box(p, 24, 24, edge + 3, edge + 3, 10, 12, (0, 0, 0, 70))
    return p


def header(size):
    """The header band: rounded at the top, a rim round it, a faint light line inside its top edge
    and a dark line along the bottom where it meets the frame. Both lines lie in the header's top
    and bottom slices, so the stretched middle stays one colour."""
    p = Picture(size)
    below = size + CORNER_RADIUS          # the lower corners lie below the picture: square there
    box(p, 0, 0, size, below, CORNER_RADIUS, RIM)
    box(p, 1, 1, size - 1, below, CORNER_RADIUS - 1, HEADER)
    box(p, CORNER_RADIUS, 1, size - CORNER_RADIUS, 2, 0, HEADER_SHEEN)
    box(p, 0, size - 2, size, size, 0, DIVIDER)
    return p


def frame(size):
    """The body round the content: rounded at the bottom, a rim on three sides."""
    p = Picture(size)
    above = -CORNER_RADIUS                # the upper corners lie above the picture: square there
    box(p, 0, above, size, size, CORNER_RADIUS, RIM)
    box(p, 1, above, size - 1, size - 1, CORNER_RADIUS - 1, BODY)
    return p


def max_header(size):
    """The header of a maximised window: a square band with the dividing line below."""
    p = Picture(size)
    box(p, 0, 0, size, size, 0, HEADER)
    box(p, 0, size - 1, size, size, 0, DIVIDER)
    return p


def button(state):
    """A header button's frame; the 40-pixel button shows only its four 20-pixel corners."""
    def draw(size):
        p = Picture(size)
        if state == "glow":
            box(p, 0, 0, size, size, CORNER_RADIUS, (*ACCENT[:3], 200))
            n = p.size
            cut(p, rounded_rect(2 / n, 2 / n, 1 - 2 / n, 1 - 2 / n, (CORNER_RADIUS - 2) / n))
            box(p, 2, 2, size - 2, size - 2, CORNER_RADIUS - 2, (*ACCENT[:3], 40))
            return p
        fill, rim = {"default": (BUTTON, BUTTON_RIM), "down": (ACCENT_DARK, ACCENT),
                     "disabled": (BUTTON_DISABLED, BUTTON)}[state]
        box(p, 0, 0, size, size, CORNER_RADIUS, rim)
        box(p, 1, 1, size - 1, size - 1, CORNER_RADIUS - 1, fill)
        return p
    return draw


def icon(glyph, colour):
    def draw(size):
        p = Picture(size)
        glyph(p, colour)
        return p
    return draw


DRAWINGS = {
    "moveable_shadow": shadow,
    "moveable_header": header,
    "moveable_frame": frame,
    "moveable_max_header": max_header,
}
for _state in ("default", "down", "disabled", "glow"):
    DRAWINGS[f"moveable_button_{_state}"] = button(_state)
for _name, _glyph in (("close", glyph_close), ("minimize", glyph_minimize), ("maximize", glyph_maximize),
                      ("restore", glyph_restore)):
    DRAWINGS[f"moveable_{_name}"] = icon(_glyph, GLYPH)
    DRAWINGS[f"moveable_{_name}_down"] = icon(_glyph, WHITE)
