"""The pictures of the title bar's menu, navigation arrows, search box and full-screen close button.

Units follow the picture's height (x runs from 0 to width / size). The arrows are chevrons, light
grey when usable, dark when not and the accent colour when pressed or hovered; the search box is a
rounded field whose corners stay inside its slices, so it stretches to any width.
"""
from drawing import ACCENT, Picture, capsule, circle, polygon, ring, rounded_rect

LIGHT = (214, 214, 222, 255)
DARK = (88, 88, 96, 255)
FIELD = (22, 22, 26, 255)
FIELD_RIM = (92, 92, 102, 255)
STRIP = (44, 44, 50, 255)
STRIP_RIM = (70, 70, 78, 255)
PANEL = (52, 52, 60, 255)
PANEL_DOWN = (30, 30, 36, 255)
SELECTED = (56, 56, 66, 255)


def chevron(p, across, pointing_left, colour, stroke):
    """A chevron in the middle of a picture `across` units wide and one unit high."""
    cx = across / 2
    half = min(across, 1.0) * 0.2
    tip, back = (cx - half, cx + half) if pointing_left else (cx + half, cx - half)
    p.fill(capsule(back, 0.5 - 2 * half, tip, 0.5, stroke), colour)
    p.fill(capsule(tip, 0.5, back, 0.5 + 2 * half, stroke), colour)


def menu_arrow(pointing_left, colour, fill, rim):
    """The menu's scroll arrow: a chevron on a small rounded key."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        p.fill(rounded_rect(0.04, 0.04, across - 0.04, 0.96, 0.2), rim)
        p.fill(rounded_rect(0.08, 0.08, across - 0.08, 0.92, 0.17), fill)
        chevron(p, across, pointing_left, colour, 0.09)
        return p
    return draw


def menu_bar_end(size, width):
    """The end piece beside the visible part of the menu: a thin upright rule."""
    p = Picture(size, width=width)
    across = width / size
    line = max(1.0 / size, across * 0.2)
    p.fill(rounded_rect(across / 2 - line / 2, 0.1, across / 2 + line / 2, 0.9, 0.0), STRIP_RIM)
    return p


def navigation_background(size, width):
    """The plate behind the back and forward arrows: a pill split in two by a faint line."""
    p = Picture(size, width=width)
    across = width / size
    p.fill(rounded_rect(0.02, 0.06, across - 0.02, 0.94, 0.44), STRIP_RIM)
    p.fill(rounded_rect(0.05, 0.09, across - 0.05, 0.91, 0.41), STRIP)
    p.fill(rounded_rect(across / 2 - 0.012, 0.24, across / 2 + 0.012, 0.76, 0.0), STRIP_RIM)
    return p


def navigation_arrow(pointing_left, colour):
    """A bare chevron, as large as its picture allows."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        x_tip, x_back = (0.12 * across, 0.88 * across) if pointing_left else (0.88 * across, 0.12 * across)
        stroke = 0.16
        p.fill(capsule(x_back, 0.12, x_tip, 0.5, stroke), colour)
        p.fill(capsule(x_tip, 0.5, x_back, 0.88, stroke), colour)
        return p
    return draw


def search_box(size, width):
    """The search field: a dark rounded field with a rim, its corners inside the slices."""
    p = Picture(size, width=width)
    across = width / size
    p.fill(rounded_rect(0.0, 0.0, across, 1.0, 0.3), FIELD_RIM)
    rim = max(1.5 / size, 0.03)
    p.fill(rounded_rect(rim, rim, across - rim, 1.0 - rim, 0.3 - rim), FIELD)
    return p


def search_icon_of(colour):
    """A magnifying glass: a ring and a handle towards the lower right."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        cx, cy, r = across * 0.42, 0.4, min(across, 1.0) * 0.27
        p.fill(ring(cx, cy, r, 0.1), colour)
        p.fill(capsule(cx + r * 0.75, cy + r * 0.75, across * 0.86, 0.86, 0.13), colour)
        return p
    return draw


def close_mark(p, colour, stroke):
    p.fill(capsule(0.36, 0.36, 0.64, 0.64, stroke), colour)
    p.fill(capsule(0.64, 0.36, 0.36, 0.64, stroke), colour)


def fullscreen_close_default(size):
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.4), (20, 20, 24, 200))
    p.fill(ring(0.5, 0.5, 0.4, 0.03), FIELD_RIM)
    close_mark(p, LIGHT, 0.07)
    return p


def fullscreen_close_down(size):
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.4), ACCENT)
    close_mark(p, (255, 255, 255, 255), 0.07)
    return p


def fullscreen_close_glow(size):
    p = Picture(size)
    p.fill(circle(0.5, 0.5, 0.48), ACCENT[:3] + (60,))
    p.fill(ring(0.5, 0.5, 0.42, 0.05), ACCENT)
    return p


def embedded_down(size):
    """A selected section of the title bar's menu: a sunken panel with an accent line at its foot."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.14), SELECTED)
    p.fill(rounded_rect(0.12, 0.84, 0.88, 0.97, 0.04), ACCENT)
    return p


def down_border(size):
    """The remote-control highlight of a submenu button: an accent rim around a clear middle."""
    p = Picture(size)
    rim = 0.05
    p.fill(rounded_rect(0.0, 0.0, 1.0, rim, 0.0), ACCENT)
    p.fill(rounded_rect(0.0, 1.0 - rim, 1.0, 1.0, 0.0), ACCENT)
    p.fill(rounded_rect(0.0, rim, rim, 1.0 - rim, 0.0), ACCENT)
    p.fill(rounded_rect(1.0 - rim, rim, 1.0, 1.0 - rim, 0.0), ACCENT)
    return p


DRAWINGS = {
    "menu_bar_end": menu_bar_end,
    "menu_arrow_left_normal": menu_arrow(True, LIGHT, PANEL, STRIP_RIM),
    "menu_arrow_left_disabled": menu_arrow(True, DARK, STRIP, STRIP),
    "menu_arrow_left_press": menu_arrow(True, (255, 255, 255, 255), PANEL_DOWN, ACCENT),
    "menu_arrow_left_hover": menu_arrow(True, ACCENT, PANEL, ACCENT),
    "menu_arrow_right_normal": menu_arrow(False, LIGHT, PANEL, STRIP_RIM),
    "menu_arrow_right_disabled": menu_arrow(False, DARK, STRIP, STRIP),
    "menu_arrow_right_press": menu_arrow(False, (255, 255, 255, 255), PANEL_DOWN, ACCENT),
    "menu_arrow_right_hover": menu_arrow(False, ACCENT, PANEL, ACCENT),
    "navigation_background": navigation_background,
    "navigation_arrow_left": navigation_arrow(True, LIGHT),
    "navigation_arrow_left_dark": navigation_arrow(True, DARK),
    "navigation_arrow_right": navigation_arrow(False, LIGHT),
    "navigation_arrow_right_dark": navigation_arrow(False, DARK),
    "search_box": search_box,
    "search_icon": search_icon_of(LIGHT),
    "search_icon_disabled": search_icon_of(DARK),
    "fullscreen_close_default": fullscreen_close_default,
    "fullscreen_close_down": fullscreen_close_down,
    "fullscreen_close_glow": fullscreen_close_glow,
    "button_embedded_down": embedded_down,
    "button_down_border": down_border,
}
