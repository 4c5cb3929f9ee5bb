"""The theme's pictures, each drawn from shapes by a function of its own.

A manifest entry names its drawing; DRAWINGS maps those names to the functions here, and each
module pictures_*.py beside this one adds the drawings of one area of the program in a DRAWINGS of
its own (all_drawings joins them). Every drawing
takes the picture's size in pixels and returns a drawing.Picture; sizes differ between the quality
folders, the shapes do not.
"""
from drawing import Picture, capsule, circle, ellipse, polygon, ring, rounded_rect

GREY_DARK = (38, 38, 42, 255)
GREY_MID = (92, 92, 100, 255)
GREY_LIGHT = (176, 176, 184, 255)
WHITE = (240, 240, 244, 255)


def music_note(picture, colour, x, y, scale):
    """An eighth note whose head sits at (x, y), about `scale` high."""
    head_rx, head_ry = 0.16 * scale, 0.11 * scale
    picture.fill(ellipse(x, y, head_rx, head_ry, -20), colour)
    stem_x = x + head_rx * 0.88
    top = y - 0.85 * scale
    picture.fill(capsule(stem_x, y - 0.02 * scale, stem_x, top, 0.055 * scale), colour)
    picture.fill(polygon([(stem_x - 0.02 * scale, top), (stem_x + 0.26 * scale, top + 0.26 * scale),
                          (stem_x + 0.22 * scale, top + 0.42 * scale), (stem_x - 0.02 * scale, top + 0.2 * scale)]),
                 colour)


def album_blank(size):
    """The picture of an album without cover art: a record on a dark tile with a note over it."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.06), GREY_DARK)
    p.fill(circle(0.5, 0.5, 0.36), GREY_MID)
    for r in (0.31, 0.26, 0.21):
        p.fill(ring(0.5, 0.5, r, 0.008), (70, 70, 78, 255))
    p.fill(circle(0.5, 0.5, 0.12), GREY_LIGHT)
    p.fill(circle(0.5, 0.5, 0.025), GREY_DARK)
    music_note(p, WHITE, 0.47, 0.66, 0.42)
    return p


def no_artist(size):
    """The picture of an artist without a photograph: a head and shoulders on a dark tile."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.06), GREY_DARK)
    p.fill(circle(0.5, 0.38, 0.16), GREY_LIGHT)
    p.fill(ellipse(0.5, 0.86, 0.3, 0.24), GREY_LIGHT)
    p.fill(rounded_rect(0.0, 0.96, 1.0, 1.0, 0.0), GREY_DARK)
    return p


def toggle(size):
    """The knob of a slider: a light disc with a soft rim."""
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.46), (20, 20, 24, 160))
    p.fill(circle(0.5, 0.5, 0.4), WHITE)
    p.fill(ring(0.5, 0.5, 0.4, 0.04), GREY_LIGHT)
    return p


DRAWINGS = {
    "album_blank": album_blank,
    "no_artist": no_artist,
    "toggle": toggle,
}


def all_drawings():
    """DRAWINGS of this module and of every pictures_*.py beside it; a name drawn twice is an error."""
    import importlib
    import os
    joined = dict(DRAWINGS)
    folder = os.path.dirname(os.path.abspath(__file__))
    for file_name in sorted(os.listdir(folder)):
        if file_name.startswith("pictures_") and file_name.endswith(".py"):
            module = importlib.import_module(file_name[:-3])
            for name, drawing in module.DRAWINGS.items():
                if name in joined:
                    raise ValueError(f"{file_name}: drawing \"{name}\" is defined twice")
                joined[name] = drawing
    return joined
