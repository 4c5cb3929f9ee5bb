"""Pictures of the home screen's shelf and its album card.

The card is a dark panel a shade lighter than the window, with a slightly lighter head band; its
shadow is a soft dark border that fades out over the outer 20 pixels. The track rows' hover and
press looks are full-row washes of the accent (faint, then stronger) and rows are parted by a thin
grey line. The return button is a round "list" icon: grey, accent when hovered, dark accent when
pressed. A station without its own logo shows a tile with a stylised radio mast.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, capsule, circle, polygon, ring, rounded_rect


def _plain(colour, top=0.0):
    """A panel of one colour from `top` down, cut one pixel from every side: the card's face and
    head band, the rows' hover (a faint accent wash) and press (a stronger one) looks, and the line
    between rows (its lower half)."""
    def draw(size):
        p = Picture(size)
        p.fill(rounded_rect(0.0, top, 1.0, 1.0, 0.0), colour)
        return p
    return draw


def albumcard_shadow(size):
    """A soft shadow: darkest just outside the face, fading to nothing at the border's edge."""
    p = Picture(size)
    edge = 20.0 / size
    steps = 8
    for step in range(steps):
        inset = edge * step / steps
        p.fill(rounded_rect(inset, inset, 1.0 - inset, 1.0 - inset, edge * 0.6), (0, 0, 0, 18))
    return p


def _details(colour, disc):
    def draw(size):
        p = Picture(size)
        p.fill(circle(0.5, 0.5, 0.4), disc)
        p.fill(ring(0.5, 0.5, 0.4, 0.03), colour)
        for y in (0.37, 0.5, 0.63):
            p.fill(circle(0.33, y, 0.035), colour)
            p.fill(capsule(0.42, y, 0.68, y, 0.05), colour)
        return p
    return draw


def genre_generic(size):
    """A station without its own logo: a radio mast with its waves on a dark tile."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.04), (38, 40, 48, 255))
    p.fill(polygon([(0.5, 0.42), (0.38, 0.82), (0.44, 0.82), (0.5, 0.6), (0.56, 0.82), (0.62, 0.82)]),
           (150, 150, 160, 255))
    p.fill(circle(0.5, 0.38, 0.045), ACCENT)
    for r in (0.12, 0.2):
        p.fill(ring(0.5, 0.38, r, 0.02), (110, 110, 122, 255))
    return p


DRAWINGS = {
    "albumcard_bg": _plain((30, 30, 36, 250)),
    "albumcard_shadow": albumcard_shadow,
    "albumcard_header_bg": _plain((40, 40, 48, 255)),
    "albumcard_details_normal": _details((170, 170, 180, 255), (44, 44, 52, 255)),
    "albumcard_details_hover": _details(ACCENT, (44, 44, 52, 255)),
    "albumcard_details_press": _details((230, 230, 236, 255), ACCENT_DARK),
    "albumcard_list_hover": _plain(ACCENT[:3] + (45,)),
    "albumcard_list_press": _plain(ACCENT_DARK[:3] + (150,)),
    "albumcard_list_divider": _plain((58, 58, 66, 255), 0.5),
    "genre_generic": genre_generic,
}
