"""Pictures of the store's pages: the shelf board the new releases stand on and the store's mark
behind the sign-up invitation.

The board is a dark wooden-grey plank seen from slightly above: a lighter top face, a darker front
edge and a faint highlight line where they meet; its ends are rounded so that the sliced middle
stretches without showing a seam. The store's mark is a faint record with a note over it, tilted by
the page, drawn light so that it sits behind the invitation's text.
"""
from drawing import ACCENT, Picture, circle, ring, rounded_rect
from pictures import music_note


def shelf_board(size, width=None):
    """The board: `size` high, `width` wide (pictures of this module get both from the manifest)."""
    p = Picture(size, width=width)
    across = p.width / size             # picture units follow the height
    p.fill(rounded_rect(0.0, 0.0, across, 1.0, 0.3), (24, 24, 28, 255))
    p.fill(rounded_rect(0.04, 0.05, across - 0.04, 0.55, 0.25), (70, 70, 78, 255))
    p.fill(rounded_rect(0.04, 0.52, across - 0.04, 0.6, 0.02), (120, 120, 130, 255))
    p.fill(rounded_rect(0.04, 0.6, across - 0.04, 0.95, 0.2), (46, 46, 52, 255))
    return p


def store_mark(size):
    """The store's mark: a record in the accent's ring with a note over it."""
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.46), (200, 200, 210, 255))
    p.fill(ring(0.5, 0.5, 0.46, 0.04), ACCENT)
    for r in (0.38, 0.3, 0.22):
        p.fill(ring(0.5, 0.5, r, 0.01), (150, 150, 160, 255))
    p.fill(circle(0.5, 0.5, 0.1), ACCENT)
    music_note(p, (30, 30, 36, 255), 0.47, 0.68, 0.45)
    return p


DRAWINGS = {
    "store_shelf_board": shelf_board,
    "store_mark": store_mark,
}
