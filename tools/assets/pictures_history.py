"""The tooltip's pictures: the panel behind its texts."""
from drawing import Picture, rounded_rect

PANEL = (48, 48, 56, 255)
RIM = (96, 96, 106, 255)


def tooltip_background(size):
    """A dark panel with a thin light rim and corners rounded within the 4-pixel slices."""
    p = Picture(size)
    rim = 1.0 / size
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 3.0 / 32), RIM)
    p.fill(rounded_rect(rim, rim, 1.0 - rim, 1.0 - rim, 2.0 / 32), PANEL)
    return p


DRAWINGS = {
    "tooltip_background": tooltip_background,
}
