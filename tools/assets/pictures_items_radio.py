"""Pictures of the radio rows and the titled blocks of the artist and genre lists.

The browse panel's row and head backgrounds are stretched over whole rows, so they are flat faces
with a faint lighter band along the top that stays thin at the rows' heights; their hover and press
looks are laid over them as washes (light for hover, the accent's dark shade for press). The arrow
is a light chevron on a transparent square.

The radio row's focus frame is a one-pixel accent rim (it is a nine-slice picture with slices of 1);
the small cover shadow darkens a band below the cover, since the mini album's own picture is the
shadow stretched over the cover and 5 pixels more; the cover highlight is a light wash laid over a
cover at low alpha; the block's hover and focus pictures are flat washes, because they are stretched
over whole blocks of any size and any drawn edge would stretch with them.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, capsule, rounded_rect
from pictures_frame import flat


def remote_highlight_radio(size):
    """The radio rows' focus frame: a bright accent rim around a faint accent wash."""
    p = Picture(size)
    r, g, b, _ = ACCENT
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), ACCENT)
    p.fill(rounded_rect(1.0 / size, 1.0 / size, 1.0 - 1.0 / size, 1.0 - 1.0 / size, 0.0), (r, g, b, 40))
    return p


def square_shadow_small(size):
    """A small cover's shadow: opaque under the cover, fading out in the band below it."""
    p = Picture(size)
    cover_bottom = 0.91
    p.fill(rounded_rect(0.02, 0.02, 0.98, 1.0, 0.04), (0, 0, 0, 60))
    p.fill(rounded_rect(0.01, 0.01, 0.99, cover_bottom + 0.05, 0.03), (0, 0, 0, 110))
    p.fill(rounded_rect(0.0, 0.0, 1.0, cover_bottom, 0.0), (0, 0, 0, 255))
    return p


def cover_highlight(size):
    """Laid over a cover under the pointer: a white wash, a little brighter at the rim."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), (255, 255, 255, 255))
    p.fill(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.0), (210, 230, 245, 150))
    return p


def panel_face(colour):
    """A browse panel background: the face, its top 3 % a little lighter."""
    def draw(size, width=None):
        p = Picture(size, width=width)
        across = p.width / size
        p.fill(rounded_rect(0.0, 0.0, across, 1.0, 0.0), colour)
        r, g, b, _ = colour
        p.fill(rounded_rect(0.0, 0.0, across, 0.03, 0.0), (min(r + 14, 255), min(g + 14, 255), min(b + 16, 255), 255))
        return p
    return draw


def panel_wash(colour):
    """A hover or press look laid over a browse panel row: one colour over the whole row."""
    def draw(size, width=None):
        p = Picture(size, width=width)
        p.fill(rounded_rect(0.0, 0.0, p.width / size, 1.0, 0.0), colour)
        return p
    return draw


def browse_arrow(size):
    """The browse arrow: a light chevron pointing right."""
    p = Picture(size)
    colour = (200, 200, 210, 255)
    p.fill(capsule(0.38, 0.26, 0.62, 0.5, 0.09), colour)
    p.fill(capsule(0.62, 0.5, 0.38, 0.74, 0.09), colour)
    return p


PRESS_WASH = ACCENT_DARK[:3] + (200,)
HOVER_WASH = (255, 255, 255, 26)

DRAWINGS = {
    "items_radio_listitem": panel_face((38, 38, 44, 255)),
    "items_radio_listheader": panel_face((52, 52, 60, 255)),
    "items_radio_hover_wash": panel_wash(HOVER_WASH),
    "items_radio_press_wash": panel_wash(PRESS_WASH),
    "items_radio_arrow": browse_arrow,
    "items_radio_remote_highlight": remote_highlight_radio,
    "items_square_shadow_small": square_shadow_small,
    "items_cover_highlight": cover_highlight,
    # behind a block under the pointer: a faint light wash over the list's dark ground
    "items_group_hover": flat((255, 255, 255, 22)),
    # behind the block that holds the remote-control focus: an accent wash
    "items_remote_highlight_solid": flat(ACCENT[:3] + (60,)),
}
