"""The transport bar's pictures: its panel, the seek and volume bars, and the round icon buttons.

Each button comes in four looks drawn from one icon: normal (light grey on a dark disc), pressed
(the disc in the accent colour), hover (an accent ring) and disabled (dimmed). The bar pictures are
stretched sideways only, so their rounded ends stay inside the side slices.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, capsule, circle, polygon, ring, rounded_rect

PANEL = (30, 30, 36, 240)
PANEL_RIM = (84, 84, 94, 255)
DISC = (52, 52, 60, 255)
DISC_DISABLED = (40, 40, 44, 255)
LIGHT = (222, 222, 230, 255)
DIM = (110, 110, 118, 255)
TRACK = (18, 18, 22, 255)
TRACK_RIM = (70, 70, 78, 255)
GREY_FILL = (128, 128, 136, 255)


def playback_bg(size):
    """The bar's panel: rounded corners well inside the 32 to 43 pixel slices."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2), PANEL_RIM)
    p.fill(rounded_rect(0.02, 0.02, 0.98, 0.98, 0.18), PANEL)
    return p


def bar_picture(fill, rim=None):
    """A seek or volume bar picture: a rounded strip, with a rim when one is given."""
    def draw(size):
        p = Picture(size)
        p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2), rim or fill)
        if rim:
            p.fill(rounded_rect(0.05, 0.05, 0.95, 0.95, 0.17), fill)
        return p

    return draw


# Icons, drawn in the unit square over the disc.
def icon_back(colour):
    return [(polygon([(0.62, 0.3), (0.62, 0.7), (0.38, 0.5)]), colour), (capsule(0.34, 0.32, 0.34, 0.68, 0.05), colour)]


def icon_forward(colour):
    return [(polygon([(0.38, 0.3), (0.38, 0.7), (0.62, 0.5)]), colour), (capsule(0.66, 0.32, 0.66, 0.68, 0.05), colour)]


def icon_play(colour):
    return [(polygon([(0.4, 0.28), (0.4, 0.72), (0.72, 0.5)]), colour)]


def icon_pause(colour):
    return [(capsule(0.41, 0.32, 0.41, 0.68, 0.09), colour), (capsule(0.59, 0.32, 0.59, 0.68, 0.09), colour)]


def speaker(colour):
    return [(polygon([(0.28, 0.42), (0.38, 0.42), (0.52, 0.3), (0.52, 0.7), (0.38, 0.58), (0.28, 0.58)]), colour)]


def icon_volume(colour):
    return speaker(colour) + [(ring(0.56, 0.5, 0.1, 0.035), colour), (ring(0.56, 0.5, 0.18, 0.035), colour)]


def icon_mute(colour):
    return speaker(colour) + [(capsule(0.58, 0.4, 0.72, 0.6, 0.04), colour), (capsule(0.58, 0.6, 0.72, 0.4, 0.04), colour)]


def icon_close(colour):
    return [(capsule(0.36, 0.36, 0.64, 0.64, 0.06), colour), (capsule(0.36, 0.64, 0.64, 0.36, 0.06), colour)]


LOOKS = {
    # disc colour, icon colour, rim colour
    "normal": (DISC, LIGHT, None),
    "press": (ACCENT, (255, 255, 255, 255), None),
    "hover": (DISC, LIGHT, ACCENT),
    "disabled": (DISC_DISABLED, DIM, None),
    "toggled": (ACCENT_DARK, (255, 255, 255, 255), ACCENT),
}


def button(icon, look):
    disc, colour, rim = LOOKS[look]

    def draw(size):
        p = Picture(size)
        p.fill(circle(0.5, 0.5, 0.48), disc)
        if rim is not None:
            p.fill(ring(0.5, 0.5, 0.46, 0.04), rim)
        for shape, fill in icon(colour):
            p.fill(shape, fill)
        return p

    return draw


DRAWINGS = {
    "transport_playback_bg": playback_bg,
    "transport_progress_bg": bar_picture(TRACK, TRACK_RIM),
    "transport_progress_fill": bar_picture(ACCENT),
    "transport_progress_fill_grey": bar_picture(GREY_FILL),
}
for _name, _icon in (("back", icon_back), ("forward", icon_forward), ("play", icon_play), ("pause", icon_pause),
                     ("volume", icon_volume), ("close", icon_close)):
    for _look in ("normal", "press", "hover", "disabled"):
        DRAWINGS[f"transport_{_name}_{_look}"] = button(_icon, _look)
for _look in ("normal", "press", "hover", "toggled"):
    DRAWINGS[f"transport_mute_{_look}"] = button(icon_mute, _look)
