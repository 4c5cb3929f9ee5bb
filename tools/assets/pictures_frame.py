"""The pictures of the window frame, the tabbed dialog, the check box and the ribbon dialog.

Dark panels with a faint rim, light grey glyphs, and the one accent colour for pressed, glowing and
ticked states. Frame backgrounds are stretched without slices, so they are flat; the nine-slice
pictures keep their rims inside their slices.
"""
from drawing import ACCENT, Picture, capsule, circle, polygon, ring, rounded_rect

ACCENT_SOFT = (0, 160, 230, 110)
WINDOW_BG = (22, 22, 26, 255)
TITLE_BG = (34, 34, 40, 255)
PANEL_BG = (30, 30, 35, 250)
PANEL_RIM = (70, 70, 80, 255)
STRIP_BG = (40, 40, 47, 255)
GLYPH = (200, 200, 208, 255)
GLYPH_DISABLED = (90, 90, 98, 255)
WHITE = (240, 240, 244, 255)


def rim(x0, y0, x1, y1, radius, width):
    """The band of a rounded rectangle's edge, `width` wide, lying inside the rectangle."""
    dist, box = rounded_rect(x0, y0, x1, y1, radius)
    half = width / 2
    return (lambda x, y: abs(dist(x, y) + half) - half), box


def outline(p, x0, y0, x1, y1, width, colour):
    p.fill(rim(x0, y0, x1, y1, 0.02, width), colour)


def flat(colour):
    def draw(size):
        p = Picture(size)
        p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), colour)
        return p
    return draw


def title_shine(size):
    """The title bar: a band a little lighter than the window, with a faint line at its top."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), TITLE_BG)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 0.03, 0.0), (60, 60, 68, 255))
    return p


def title_shine_bottom(size):
    """The line under the title bar."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), (14, 14, 16, 255))
    return p


# The window buttons' glyphs, drawn into a square picture.

def glyph_minimize(p, colour):
    p.fill(capsule(0.3, 0.64, 0.7, 0.64, 0.08), colour)


def glyph_maximize(p, colour):
    outline(p, 0.3, 0.3, 0.7, 0.7, 0.07, colour)
    p.fill(rounded_rect(0.3, 0.3, 0.7, 0.38, 0.0), colour)


def glyph_restore(p, colour):
    # The window behind shows only its top and right edges.
    p.fill(capsule(0.4, 0.27, 0.73, 0.27, 0.06), colour)
    p.fill(capsule(0.73, 0.27, 0.73, 0.6, 0.06), colour)
    outline(p, 0.27, 0.4, 0.6, 0.73, 0.07, colour)


def glyph_close(p, colour):
    p.fill(capsule(0.32, 0.32, 0.68, 0.68, 0.08), colour)
    p.fill(capsule(0.68, 0.32, 0.32, 0.68, 0.08), colour)


def window_button(glyph, state):
    def draw(size):
        p = Picture(size)
        if state == "down":
            p.fill(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.14), (0, 110, 160, 255))
            glyph(p, WHITE)
        elif state == "hover":
            # The glow lies over the icon: a soft accent rim that leaves the glyph readable.
            p.fill(rim(0.06, 0.06, 0.94, 0.94, 0.14, 0.06), ACCENT_SOFT)
        else:
            glyph(p, GLYPH_DISABLED if state == "disabled" else GLYPH)
        return p
    return draw


def dialog_background(size):
    """The tabbed dialog's panel: rounded, dark, with a faint rim."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.12), PANEL_RIM)
    p.fill(rounded_rect(0.012, 0.012, 0.988, 0.988, 0.11), PANEL_BG)
    return p


def tab_strip(size):
    """The band behind the tabs."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.08), STRIP_BG)
    return p


def dialog_button(state):
    def draw(size):
        p = Picture(size)
        if state == "default":
            p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2), (80, 80, 90, 255))
            p.fill(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.18), (52, 52, 60, 255))
        elif state == "down":
            p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2), ACCENT)
            p.fill(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.18), (0, 105, 150, 255))
        elif state == "glow":
            p.fill(rim(0.0, 0.0, 1.0, 1.0, 0.2, 0.06), ACCENT_SOFT)
        else:  # the remote-control glow: a firm accent rim
            p.fill(rim(0.0, 0.0, 1.0, 1.0, 0.2, 0.06), ACCENT)
        return p
    return draw


def rule_line(size):
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), (70, 70, 80, 255))
    return p


def close_button(state):
    """The dialog's round close button with a cross."""
    def draw(size):
        p = Picture(size)
        if state == "default":
            p.fill(circle(0.5, 0.5, 0.46), (56, 56, 64, 255))
            glyph_close(p, GLYPH)
        elif state == "down":
            p.fill(circle(0.5, 0.5, 0.46), ACCENT)
            glyph_close(p, WHITE)
        elif state == "glow":
            p.fill(ring(0.5, 0.5, 0.44, 0.08), ACCENT_SOFT)
        else:
            p.fill(ring(0.5, 0.5, 0.44, 0.08), ACCENT)
        return p
    return draw


def check_box(state):
    def draw(size):
        p = Picture(size)
        if state == "glow":
            p.fill(rim(0.0, 0.0, 1.0, 1.0, 0.2, 0.1), ACCENT_SOFT)
            return p
        edge = ACCENT if state == "ticked" else (130, 130, 140, 255)
        inside = {"default": (26, 26, 30, 255), "down": (60, 60, 70, 255), "ticked": ACCENT}[state]
        p.fill(rounded_rect(0.08, 0.08, 0.92, 0.92, 0.16), edge)
        p.fill(rounded_rect(0.16, 0.16, 0.84, 0.84, 0.1), inside)
        if state == "ticked":
            p.fill(capsule(0.28, 0.52, 0.44, 0.68, 0.1), WHITE)
            p.fill(capsule(0.44, 0.68, 0.73, 0.33, 0.1), WHITE)
        return p
    return draw


def ribbon(size):
    """The ribbon dialogs' band: dark and nearly opaque, an accent line along both long edges."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), (18, 18, 22, 240))
    p.fill(rounded_rect(0.0, 0.0, 1.0, 0.025, 0.0), ACCENT)
    p.fill(rounded_rect(0.0, 0.975, 1.0, 1.0, 0.0), ACCENT)
    return p


DRAWINGS = {
    "frame_window": flat(WINDOW_BG),
    "frame_title_shine": title_shine,
    "frame_title_shine_bottom": title_shine_bottom,
    "tabbed_dialog_background": dialog_background,
    "tabbed_dialog_tab_strip": tab_strip,
    "tabbed_dialog_rule": rule_line,
    "ribbon_band": ribbon,
}
for _name, _glyph in (("minimize", glyph_minimize), ("maximize", glyph_maximize), ("restore", glyph_restore),
                      ("close", glyph_close)):
    for _state in ("normal", "disabled", "down", "hover"):
        DRAWINGS[f"frame_{_name}_{_state}"] = window_button(_glyph, _state)
for _state in ("default", "down", "glow", "remote_glow"):
    DRAWINGS[f"tabbed_dialog_button_{_state}"] = dialog_button(_state)
    DRAWINGS[f"tabbed_dialog_close_{_state}"] = close_button(_state)
for _state in ("default", "ticked", "down", "glow"):
    DRAWINGS[f"check_box_{_state}"] = check_box(_state)
