"""The album card of the home screen's wall on a screenshot: the end-to-end tests find its head by its
colour, to click it or a track row below it."""

CARD_HEAD = (40, 40, 48)  # the colour of the album card's head


def card_head(picture):
    """The box (left, top, right, bottom) of the album card's head: the first band of rows of its
    colour (the rules between the card's rows may blend to it too, but are thin)."""
    pixels = picture.convert("RGB").load()
    width, height = picture.size
    band = []
    for y in range(80, height, 2):
        xs = [x for x in range(200, width, 2) if pixels[x, y] == CARD_HEAD]
        if len(xs) >= 50:
            band.append((y, min(xs), max(xs)))
        elif len(band) >= 10:
            break
        else:
            band = []
    if len(band) < 10:
        return None
    return min(b[1] for b in band), band[0][0], max(b[2] for b in band), band[-1][0]
