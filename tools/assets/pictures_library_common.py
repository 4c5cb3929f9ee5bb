"""The pictures the library screens share: the three parts of the grouped toggle buttons (the sort
buttons of the album grid and the search results' tabs) and the dark text button of the album page.

The toggle's parts join side by side into one strip: the left part is rounded on its left, the right
part on its right, the middle part on neither. The part that is on wears the accent colour, the others
the dark panel; pressing darkens a part, the pointer over it lightens it. Each is drawn 96 high and
144 wide (half that in the low quality folder, still above the slices), nine-sliced by the buttons
(top 15, bottom 30, the rounded side 25 to 30).
"""
from drawing import ACCENT, ACCENT_DARK, Picture, rounded_rect

PANEL = (52, 52, 60, 255)
PANEL_RIM = (84, 84, 94, 255)
PANEL_DOWN = (32, 32, 38, 255)
PANEL_HOVER = (70, 70, 80, 255)
ACCENT_HOVER = (40, 186, 246, 255)
RADIUS = 0.3


def toggle_part(side, fill, rim):
    """One part of the grouped toggle: a rim with the fill inside; the rounded ends lie past the
    picture's edges on the sides where the part joins another."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        left = 0.0 if side == "left" else -1.0
        right = across if side == "right" else across + 1.0
        p.fill(rounded_rect(left, 0.08, right, 0.92, RADIUS), rim)
        inset = 0.035
        inner_left = left + inset if side == "left" else left
        inner_right = right - inset if side == "right" else right
        p.fill(rounded_rect(inner_left, 0.08 + inset, inner_right, 0.92 - inset, RADIUS - inset), fill)
        # The seam between two parts, so that the strip reads as three buttons.
        if side != "right":
            p.fill(rounded_rect(across - 0.02, 0.08, across, 0.92, 0.0), rim)
        return p
    return draw


def dark_button(fill, rim):
    """The album page's text button: a dark rounded panel with a rim."""
    def draw(size, width):
        p = Picture(size, width=width)
        across = width / size
        p.fill(rounded_rect(0.02, 0.04, across - 0.02, 0.96, 0.2), rim)
        p.fill(rounded_rect(0.05, 0.08, across - 0.05, 0.92, 0.17), fill)
        return p
    return draw


DRAWINGS = {}
for _side in ("left", "middle", "right"):
    DRAWINGS["library_toggle_%s_active_normal" % _side] = toggle_part(_side, ACCENT, ACCENT_DARK)
    DRAWINGS["library_toggle_%s_active_press" % _side] = toggle_part(_side, ACCENT_DARK, ACCENT_DARK)
    DRAWINGS["library_toggle_%s_active_hover" % _side] = toggle_part(_side, ACCENT_HOVER, ACCENT_DARK)
    DRAWINGS["library_toggle_%s_inactive_normal" % _side] = toggle_part(_side, PANEL, PANEL_RIM)
    DRAWINGS["library_toggle_%s_inactive_press" % _side] = toggle_part(_side, PANEL_DOWN, ACCENT)
    DRAWINGS["library_toggle_%s_inactive_hover" % _side] = toggle_part(_side, PANEL_HOVER, PANEL_RIM)
DRAWINGS["library_dark_button_normal"] = dark_button(PANEL, PANEL_RIM)
DRAWINGS["library_dark_button_down"] = dark_button(PANEL_DOWN, ACCENT)
DRAWINGS["library_dark_button_hover"] = dark_button(PANEL_HOVER, ACCENT)
