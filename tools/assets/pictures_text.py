"""The pictures of the text box and the toolbar: the box's frame in its normal, focused and disabled
looks, the bar's background and the thin divider between its items. All are nine-slice pictures:
their corners and edges stay as drawn and their middles stretch, so every edge band is plain.
"""
from drawing import ACCENT, Picture, rounded_rect

FIELD = (24, 24, 28, 255)
FIELD_DISABLED = (34, 34, 38, 255)
EDGE = (84, 84, 94, 255)
EDGE_DISABLED = (56, 56, 62, 255)
BAR = (40, 40, 46, 255)
BAR_TOP = (64, 64, 72, 255)


def box_frame(size, edge, fill, glow=None):
    """A rounded field with a one-pixel-ish rim; a glow of the accent around it when focused."""
    p = Picture(size)
    if glow:
        p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.22), glow[:3] + (70,))
    inset = 0.06
    p.fill(rounded_rect(inset, inset, 1.0 - inset, 1.0 - inset, 0.16), edge)
    rim = inset + max(1.5 / size, 0.03)
    p.fill(rounded_rect(rim, rim, 1.0 - rim, 1.0 - rim, 0.13), fill)
    return p


def text_box(size):
    return box_frame(size, EDGE, FIELD)


def text_box_focus(size):
    return box_frame(size, ACCENT, FIELD, glow=ACCENT)


def text_box_disabled(size):
    return box_frame(size, EDGE_DISABLED, FIELD_DISABLED)


def tool_bar(size):
    """The bar: a dark band with a lighter line along its top edge and a darker one along its bottom."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.12), BAR)
    p.fill(rounded_rect(0.04, 0.0, 0.96, max(2.0 / size, 0.03), 0.0), BAR_TOP)
    p.fill(rounded_rect(0.04, 1.0 - max(2.0 / size, 0.03), 0.96, 1.0, 0.0), (18, 18, 20, 255))
    return p


def divider(size, width):
    """A thin upright line, faint at its ends, between two items of a bar."""
    p = Picture(size, width=width)
    across = width / size
    line = max(1.0 / size, across * 0.5)
    left = (across - line) / 2
    p.fill(rounded_rect(left, 0.22, left + line, 0.78, 0.0), (90, 90, 100, 255))
    p.fill(rounded_rect(left, 0.12, left + line, 0.22, 0.0), (90, 90, 100, 110))
    p.fill(rounded_rect(left, 0.78, left + line, 0.88, 0.0), (90, 90, 100, 110))
    return p


DRAWINGS = {
    "text_box": text_box,
    "text_box_focus": text_box_focus,
    "text_box_disabled": text_box_disabled,
    "tool_bar": tool_bar,
    "toolbar_divider": divider,
}
