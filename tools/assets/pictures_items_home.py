"""The now-playing panel's pictures: the row looks, the progress strip and the shuffle and repeat toggles.

The row looks are flat bands (they are stretched over a whole row with slices 1): a faint wash for
hover, a stronger one for a press, and the accent for the playing row, whose progress strip is a
brighter accent band over it. The toggles are line icons on a dark disc in the transport bar's four
looks: normal, pressed (accent disc), hover (accent ring) and toggled (dark accent disc, accent rim).
"""
from drawing import ACCENT, ACCENT_DARK, Picture, capsule, circle, polygon, ring
from pictures_frame import flat

DISC = (52, 52, 60, 255)
LIGHT = (222, 222, 230, 255)
WHITE = (255, 255, 255, 255)


def icon_shuffle(colour):
    """Two crossing arrows."""
    return [(capsule(0.28, 0.36, 0.68, 0.64, 0.06), colour),
            (capsule(0.28, 0.64, 0.68, 0.36, 0.06), colour),
            (polygon([(0.66, 0.28), (0.76, 0.36), (0.66, 0.44)]), colour),
            (polygon([(0.66, 0.56), (0.76, 0.64), (0.66, 0.72)]), colour)]


def icon_repeat(colour):
    """A loop with an arrow head."""
    return [(ring(0.5, 0.5, 0.2, 0.06), colour),
            (polygon([(0.62, 0.22), (0.76, 0.3), (0.62, 0.4)]), colour)]


LOOKS = {
    # disc colour, icon colour, rim colour
    "normal": (DISC, LIGHT, None),
    "press": (ACCENT, WHITE, None),
    "hover": (DISC, LIGHT, ACCENT),
    "toggle": (ACCENT_DARK, WHITE, ACCENT),
}


def toggle_picture(icon, look):
    disc, colour, rim = LOOKS[look]

    def draw(size):
        p = Picture(size)
        if rim:
            p.fill(circle(0.5, 0.5, 0.48), rim)
            p.fill(circle(0.5, 0.5, 0.42), disc)
        else:
            p.fill(circle(0.5, 0.5, 0.48), disc)
        for shape, c in icon(colour):
            p.fill(shape, c)
        return p

    return draw


DRAWINGS = {
    "nowplaying_hover": flat((255, 255, 255, 28)),
    "nowplaying_press": flat((255, 255, 255, 60)),
    "nowplaying_selected": flat((ACCENT_DARK[0], ACCENT_DARK[1], ACCENT_DARK[2], 150)),
    "nowplaying_progress": flat((ACCENT[0], ACCENT[1], ACCENT[2], 110)),
}
for _name, _icon in (("shuffle", icon_shuffle), ("repeat", icon_repeat)):
    for _look in LOOKS:
        DRAWINGS[f"nowplaying_{_name}_{_look}"] = toggle_picture(_icon, _look)
