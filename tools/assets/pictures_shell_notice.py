"""The notice strip's pictures: the line's dark face with a rule along its bottom edge (drawn inside
the bottom slice, so it stretches to any width), the round warning mark at the line's left, and
the close button's cross in its normal, pressed and hover looks."""
from drawing import ACCENT, Picture, capsule, circle, rounded_rect
from pictures_frame import glyph_close

FACE = (40, 40, 47, 255)
RULE = (90, 90, 102, 255)
# Warm, so a notice reads as a warning beside the accent-coloured selections around it.
MARK = (236, 164, 36, 255)
MARK_GLYPH = (30, 30, 35, 255)
CROSS = (208, 208, 216, 255)
CROSS_DOWN = (255, 255, 255, 255)
GLOW = (0, 160, 230, 90)


def background(size):
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), FACE)
    p.fill(rounded_rect(0.0, 0.95, 1.0, 1.0, 0.0), RULE)
    return p


def mark(size):
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.46), MARK)
    p.fill(capsule(0.5, 0.24, 0.5, 0.58, 0.12), MARK_GLYPH)
    p.fill(circle(0.5, 0.75, 0.07), MARK_GLYPH)
    return p


def close(look):
    def draw(size):
        p = Picture(size)
        if look == "down":
            p.fill(circle(0.5, 0.5, 0.46), ACCENT)
            glyph_close(p, CROSS_DOWN)
        elif look == "glow":
            p.fill(circle(0.5, 0.5, 0.46), GLOW)
        else:
            glyph_close(p, CROSS)
        return p
    return draw


DRAWINGS = {
    "notice_background": background,
    "notice_mark": mark,
    "notice_close": close("normal"),
    "notice_close_down": close("down"),
    "notice_close_glow": close("glow"),
}
