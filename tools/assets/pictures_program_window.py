"""The main window's own pictures: the settings button's gear in its four looks, and the provider
logos of the store and the radio directory with their lettering.

The gear is light grey on the dark title bar, accent-coloured when pressed, ringed in the accent
colour for the hover glow and dimmed when disabled. A logo is a dark plate with the provider's mark
(the store's a note on a disc, the radio's a mast with waves); its lettering is drawn as a strip of
word blocks, since the painter has no fonts, and is the part of the logo that answers a press.
"""
import math

from drawing import Picture, capsule, circle, ring, rounded_rect
from pictures import music_note

ACCENT = (0, 160, 230, 255)
ACCENT_SOFT = (0, 160, 230, 110)
LIGHT = (222, 222, 230, 255)
DIM = (96, 96, 104, 255)
PLATE = (26, 26, 32, 220)
PLATE_RIM = (70, 70, 80, 255)


def gear(p, cx, cy, radius, colour):
    """A gear of eight teeth around an open hub, centred at (cx, cy)."""
    p.fill(ring(cx, cy, radius * 0.55, radius * 0.36), colour)
    for i in range(8):
        angle = math.pi * 2 * i / 8
        c, s = math.cos(angle), math.sin(angle)
        p.fill(capsule(cx + c * radius * 0.7, cy + s * radius * 0.7, cx + c * radius * 0.92, cy + s * radius * 0.92,
                       radius * 0.26), colour)


def settings_icon(look):
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        cx, cy = across / 2, 0.5
        if look == "press":
            p.fill(rounded_rect(0.04, 0.04, across - 0.04, 0.96, 0.2), ACCENT)
            gear(p, cx, cy, 0.36, LIGHT)
        elif look == "hover":
            p.fill(ring(cx, cy, 0.42, 0.06), ACCENT_SOFT)
        else:
            gear(p, cx, cy, 0.36, DIM if look == "disabled" else LIGHT)
        return p
    return draw


def store_mark(p, across):
    p.fill(circle(0.5, 0.5, 0.34), ACCENT)
    music_note(p, LIGHT, 0.46, 0.68, 0.46)


def radio_mark(p, across):
    p.fill(capsule(0.5, 0.42, 0.5, 0.86, 0.08), ACCENT)
    p.fill(circle(0.5, 0.36, 0.08), ACCENT)
    for r in (0.18, 0.3):
        for side in (-1, 1):
            p.fill(capsule(0.5 + side * r * 0.7, 0.36 - r * 0.7, 0.5 + side * r, 0.36, 0.05), LIGHT)
            p.fill(capsule(0.5 + side * r, 0.36, 0.5 + side * r * 0.7, 0.36 + r * 0.7, 0.05), LIGHT)


def logo(mark):
    """The plate with the mark at its left; the right part stays dark, where the lettering lies."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        p.fill(rounded_rect(0.0, 0.0, across, 1.0, 0.22), PLATE_RIM)
        p.fill(rounded_rect(0.03, 0.03, across - 0.03, 0.97, 0.2), PLATE)
        mark(p, across)
        return p
    return draw


def lettering(size, width):
    """Two lines of word blocks: a small one over a bold one."""
    p = Picture(size, width=width)
    across = width / size
    x = 0.1
    for w in (0.9, 0.5):
        p.fill(rounded_rect(x, 0.16, x + w, 0.36, 0.08), DIM)
        x += w + 0.15
    p.fill(rounded_rect(0.1, 0.52, across - 0.15, 0.84, 0.12), LIGHT)
    return p


DRAWINGS = {f"settings2_{look}": settings_icon(look) for look in ("normal", "disabled", "hover", "press")}
DRAWINGS.update({
    "powered_by_napster": logo(store_mark),
    "powered_by_radiotime": logo(radio_mark),
    "powered_by_words": lettering,
})
