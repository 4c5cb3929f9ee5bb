"""A section's submenu as a screenshot shows it: which tabs are lit (the lit tab's label wears the
accent blue, the others a grey) and whether the row is drawn at all (its backdrop and a label in
every tab's box). A section's test gives the tabs' label boxes (left, top, right, bottom) by name.
"""


def tab_centre(box):
    """The middle of a tab's label box, where a click presses the tab."""
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def lit_tabs(picture, tabs):
    """The names of the tabs whose label shows the accent blue."""
    pixels = picture.convert("RGB").load()
    lit = []
    for name, (left, top, right, bottom) in tabs.items():
        blue = sum(1 for x in range(left, right) for y in range(top, bottom)
                   if pixels[x, y][2] > pixels[x, y][0] + 80 and pixels[x, y][2] > 150)
        if blue >= 20:
            lit.append(name)
    return lit


def submenu_shown(picture, tabs, backdrop_pixel):
    """The backdrop (at backdrop_pixel, off every label) differs from the page below it, and every
    tab's box holds a label."""
    pixels = picture.convert("RGB").load()
    backdrop = pixels[backdrop_pixel]
    labelled = all(any(max(pixels[x, y]) > 120 for x in range(box[0], box[2]) for y in range(box[1], box[3]))
                   for box in tabs.values())
    return labelled and backdrop != pixels[backdrop_pixel[0], 300]
