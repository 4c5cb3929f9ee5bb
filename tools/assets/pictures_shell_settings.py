"""The settings dialog's About logo: an accent disc holding a light ring and a beamed pair of notes,
the program's mark."""
from drawing import Picture, capsule, circle, ellipse, ring

ACCENT = (0, 160, 230, 255)
ACCENT_DARK = (0, 104, 150, 255)
LIGHT = (236, 236, 242, 255)


def orvelle_logo(size):
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.48), ACCENT_DARK)
    p.fill(circle(0.5, 0.5, 0.44), ACCENT)
    p.fill(ring(0.5, 0.5, 0.36, 0.03), LIGHT)
    # Two note heads, their stems and the beam across their tops.
    p.fill(ellipse(0.40, 0.64, 0.075, 0.055, -20.0), LIGHT)
    p.fill(ellipse(0.62, 0.58, 0.075, 0.055, -20.0), LIGHT)
    p.fill(capsule(0.465, 0.36, 0.465, 0.63, 0.035), LIGHT)
    p.fill(capsule(0.685, 0.30, 0.685, 0.57, 0.035), LIGHT)
    p.fill(capsule(0.465, 0.36, 0.685, 0.30, 0.06), LIGHT)
    return p


DRAWINGS = {"orvelle_logo": orvelle_logo}
