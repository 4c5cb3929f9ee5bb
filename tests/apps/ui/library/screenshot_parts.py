"""A part of a screenshot compared with the same part of its reference with no pixel off, beside the
whole screenshot's comparison: a line of text that reads otherwise (one letter in another case, a
"0" for a "3") is a few pixels only, fewer than the share of the whole that may differ; and the
pixels that changed between two screenshots of one window.
"""
import os

from PIL import Image, ImageChops

import ui_session


def part_as_reference(s, name, box, what):
    """Checks that the box (left, top, right, bottom) of the last screenshot NAME matches the box of
    its reference; nothing to compare while the references are being written."""
    if s.update_references:
        return
    got = Image.open(s.shots[name]).convert("RGB").crop(box)
    want = Image.open(os.path.join(s.references, name + ".png")).convert("RGB").crop(box)
    differing, _ = ui_session.differing_pixels(got, want, ui_session.DEFAULT_TOLERANCE)
    s.check("screenshot %s: %s drawn as the reference's" % (name, what), differing, 0)


def changed_pixels(before, after):
    """How many pixels of two pictures of one size differ by more than a rounding's worth."""
    difference = ImageChops.difference(before, after).convert("L")
    return sum(1 for value in difference.getdata() if value > ui_session.DEFAULT_TOLERANCE)
