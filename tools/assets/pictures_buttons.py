"""The pictures of the toolkit's buttons, bars and busy indicators.

Frames are nine-sliced by the widgets, so each is a rounded panel whose corners stay inside the
slices; the one accent colour marks what is pressed, toggled, focused or filled. The spinner frames
are a ring of dots whose bright head moves one step per frame.
"""
import math

from drawing import ACCENT, ACCENT_DARK, Picture, circle, ellipse, ring, rounded_rect

PANEL = (58, 58, 66, 255)
PANEL_RIM = (96, 96, 106, 255)
PANEL_DOWN = (30, 30, 36, 255)
PANEL_DISABLED = (44, 44, 48, 255)
RIM_DISABLED = (62, 62, 68, 255)
TRACK = (22, 22, 26, 255)
TRACK_RIM = (74, 74, 82, 255)
DIALOG = (34, 34, 40, 250)
DIALOG_RIM = (84, 84, 94, 255)
LIGHT = (236, 236, 242, 255)
GREY_DOT = (150, 150, 158, 255)


def panel(size, fill, rim, radius=0.13, rim_width=0.025):
    """A rounded panel with a rim: the rim's colour first, the fill inset by the rim's width."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, radius), rim)
    p.fill(rounded_rect(rim_width, rim_width, 1.0 - rim_width, 1.0 - rim_width, radius - rim_width), fill)
    return p


def button_default(size):
    p = panel(size, PANEL, PANEL_RIM)
    # A faint sheen on the upper half, so the button reads as raised.
    p.fill(rounded_rect(0.05, 0.05, 0.95, 0.5, 0.09), (255, 255, 255, 14))
    return p


def button_down(size):
    return panel(size, PANEL_DOWN, ACCENT)


def button_disabled(size):
    return panel(size, PANEL_DISABLED, RIM_DISABLED)


def button_toggle(size):
    p = panel(size, ACCENT, ACCENT_DARK)
    p.fill(rounded_rect(0.05, 0.05, 0.95, 0.5, 0.09), (255, 255, 255, 26))
    return p


def cut(picture, shape):
    """Clears the shape out of the picture: alpha falls by the shape's cover of each pixel."""
    dist, _ = shape
    n = picture.size
    for py in range(n):
        for px in range(n):
            cover = min(1.0, max(0.0, 0.5 - dist((px + 0.5) / n, (py + 0.5) / n) * n))
            if cover > 0.0:
                picture.pixels[py * n + px][3] *= 1.0 - cover


def button_glow(size):
    """The press and hover glow: an accent rim with a faint accent wash inside."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.13), (*ACCENT[:3], 210))
    cut(p, rounded_rect(0.035, 0.035, 0.965, 0.965, 0.1))
    p.fill(rounded_rect(0.035, 0.035, 0.965, 0.965, 0.1), (*ACCENT[:3], 46))
    return p


def button_remote_glow(size):
    """The focus highlight of keyboard and remote control: a bright accent ring round the frame."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.15), ACCENT)
    cut(p, rounded_rect(0.06, 0.06, 0.94, 0.94, 0.1))
    return p


def bar_background(size):
    """The progress bar's own background: a dark recessed panel."""
    return panel(size, (28, 28, 32, 255), (64, 64, 72, 255), radius=0.22, rim_width=0.04)


def bar_track(size):
    """The track, stretched to any height: full-height with round caps inside its side slices."""
    return panel(size, TRACK, TRACK_RIM, radius=0.24, rim_width=0.06)


def bar_fill(size):
    p = panel(size, ACCENT, ACCENT_DARK, radius=0.15, rim_width=0.05)
    p.fill(rounded_rect(0.08, 0.1, 0.92, 0.42, 0.06), (255, 255, 255, 40))
    return p


def bar_sweep(size):
    """The light sweeping along a bar that has no known position: a soft bright blob."""
    p = Picture(size)
    for i in range(8, 0, -1):
        k = i / 8
        p.fill(ellipse(0.5, 0.5, 0.5 * k, 0.48 * k), (150, 220, 255, 34))
    return p


def knob_hover(size):
    """The slider's knob while touched or hovered: the light disc with an accent rim."""
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.48), (*ACCENT[:3], 120))
    p.fill(circle(0.5, 0.5, 0.4), LIGHT)
    p.fill(ring(0.5, 0.5, 0.4, 0.06), ACCENT)
    return p


def dialog_background(size):
    return panel(size, DIALOG, DIALOG_RIM, radius=0.12, rim_width=0.012)


def dialog_progress_background(size):
    return panel(size, TRACK, TRACK_RIM, radius=0.2, rim_width=0.06)


def dialog_progress_bar(size):
    return panel(size, ACCENT, ACCENT_DARK, radius=0.2, rim_width=0.04)


def dot_ring(size, frame, frames, dots, head, tail, dim):
    """A ring of dots; the dot at the frame's turn is the head, the ones behind it fade to dim."""
    p = Picture(size)
    turn = frame / frames
    for d in range(dots):
        angle = 2 * math.pi * d / dots - math.pi / 2
        # The ring keeps well inside its square, so text set close below the spinner stays clear.
        x, y = 0.5 + 0.25 * math.cos(angle), 0.5 + 0.25 * math.sin(angle)
        behind = (turn * dots - d) % dots
        fade = max(0.0, 1.0 - behind / tail)
        colour = tuple(int(dim[i] + (head[i] - dim[i]) * fade) for i in range(4))
        p.fill(circle(x, y, 0.04 + 0.022 * fade), colour)
    return p


def spinner_frame(frame):
    """Frame `frame` (1, 3 ... 59) of the loading spinner: 60 steps to the turn."""
    return lambda size: dot_ring(size, frame - 1, 60, 12, ACCENT, 5.0, (70, 70, 80, 200))


def petal_frame(frame):
    """Frame `frame` (1, 3 ... 15) of the side panel's grey loader: 16 steps to the turn."""
    def draw(size):
        p = Picture(size)
        turn = (frame - 1) / 16
        for d in range(8):
            angle_degrees = 360 * d / 8
            angle = math.radians(angle_degrees) - math.pi / 2
            behind = (turn * 8 - d) % 8
            fade = max(0.0, 1.0 - behind / 4.0)
            grey = int(90 + 110 * fade)
            x, y = 0.5 + 0.3 * math.cos(angle), 0.5 + 0.3 * math.sin(angle)
            p.fill(ellipse(x, y, 0.16, 0.07, angle_degrees - 90), (grey, grey, grey + 6, 255))
        return p
    return draw


DRAWINGS = {
    "button_default": button_default,
    "button_down": button_down,
    "button_disabled": button_disabled,
    "button_toggle": button_toggle,
    "button_glow": button_glow,
    "button_remote_glow": button_remote_glow,
    "bar_background": bar_background,
    "bar_track": bar_track,
    "bar_fill": bar_fill,
    "bar_sweep": bar_sweep,
    "knob_hover": knob_hover,
    "dialog_background": dialog_background,
    "dialog_progress_background": dialog_progress_background,
    "dialog_progress_bar": dialog_progress_bar,
}
for _frame in range(1, 60, 2):
    DRAWINGS[f"spinner_{_frame}"] = spinner_frame(_frame)
for _frame in range(1, 16, 2):
    DRAWINGS[f"petals_{_frame}"] = petal_frame(_frame)
