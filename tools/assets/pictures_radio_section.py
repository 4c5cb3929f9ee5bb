"""The radio section's back-to-map button of the station list: a dark rounded face with a light
arrow pointing left and a small globe of two meridians and the equator; pressed, the face wears the
accent's darker shade. The button carries no words, so every language reads it alike.
"""
from drawing import ACCENT_DARK, Picture, capsule, circle, ring, rounded_rect, ellipse

FACE = (52, 52, 60, 255)
RIM = (84, 84, 96, 255)
INK = (220, 220, 228, 255)


def back_to_map(face):
    def draw(size, width=None):
        p = Picture(size, width=width)
        across = p.width / size
        p.fill(rounded_rect(0.0, 0.0, across, 1.0, 0.3), RIM)
        p.fill(rounded_rect(0.04, 0.06, across - 0.04, 0.94, 0.26), face)
        # the arrow, left of the middle
        middle = across / 2
        p.fill(capsule(middle - 0.9, 0.5, middle - 0.2, 0.5, 0.08), INK)
        p.fill(capsule(middle - 0.9, 0.5, middle - 0.65, 0.28, 0.08), INK)
        p.fill(capsule(middle - 0.9, 0.5, middle - 0.65, 0.72, 0.08), INK)
        # the globe, right of the middle
        cx = middle + 0.6
        p.fill(ring(cx, 0.5, 0.3, 0.06), INK)
        p.fill(ellipse(cx, 0.5, 0.12, 0.3), INK)
        p.fill(ellipse(cx, 0.5, 0.07, 0.25), face)
        p.fill(capsule(cx - 0.3, 0.5, cx + 0.3, 0.5, 0.05), INK)
        p.fill(circle(cx, 0.5, 0.03), INK)
        return p
    return draw


DRAWINGS = {
    "radio_back_to_map": back_to_map(FACE),
    "radio_back_to_map_down": back_to_map(ACCENT_DARK),
}
