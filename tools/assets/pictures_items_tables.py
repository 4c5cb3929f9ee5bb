"""Pictures of the track rows and album tiles: the row's playing band, focus band and download band,
the quick-play, playing and sample icons, the explicit mark, the price button's frames, and the
album tile's highlighted shadow, label, hover outline, quick-play button and all-albums square.

Bands are stretched across a row, so they are plain horizontal washes of the accent that fade out at
both ends. Icons sit on the dark rows, light with the accent where they say "playing" or "hovered".
Frames nine-sliced by their widgets keep their rims inside the slices at both qualities.
"""
from drawing import ACCENT, ACCENT_DARK, Picture, capsule, circle, polygon, ring, rounded_rect
from pictures_frame import flat

R, G, B, _ = ACCENT
LIGHT = (232, 232, 238, 255)
DIM = (150, 150, 160, 255)
DARK = (30, 30, 34, 255)


def band(alpha_middle, alpha_edge):
    """A wash of the accent across the picture, strongest in the middle, for stretched row bands."""
    def draw(size, width=None):
        p = Picture(size, width=width)
        n, w = p.size, p.width
        for px in range(w):
            t = abs((px + 0.5) / w - 0.5) * 2.0          # 0 in the middle, 1 at the ends
            alpha = alpha_middle + (alpha_edge - alpha_middle) * t * t
            for py in range(n):
                p.pixels[py * w + px] = [R, G, B, alpha]
        return p
    return draw


def playing_bg(size, width=None):
    """The playing row: an accent wash with a brighter line along its top and bottom."""
    p = band(70, 30)(size, width)
    w = p.width
    for px in range(w):
        for py in (0, p.size - 1):
            p.pixels[py * w + px] = [R, G, B, 150]
    return p


def triangle(cx, cy, r):
    """A play triangle pointing right, centred on (cx, cy)."""
    return polygon([(cx - r * 0.55, cy - r), (cx + r, cy), (cx - r * 0.55, cy + r)])


def quickplay(ring_colour, fill, arrow):
    def draw(size):
        p = Picture(size)
        p.fill(circle(0.5, 0.5, 0.46), fill)
        p.fill(ring(0.5, 0.5, 0.42, 0.05), ring_colour)
        p.fill(triangle(0.53, 0.5, 0.2), arrow)
        return p
    return draw


def playing_icon(size):
    """The playing row's icon: three equaliser bars in the accent."""
    p = Picture(size)
    for x, top in ((0.3, 0.42), (0.5, 0.24), (0.7, 0.52)):
        p.fill(capsule(x, top, x, 0.78, 0.12), ACCENT)
    return p


def sample(ring_colour, fill, arrow):
    """A store sample: a small play arrow inside a pair of headphones."""
    def draw(size):
        p = Picture(size)
        p.fill(circle(0.5, 0.5, 0.46), fill)
        p.fill(ring(0.5, 0.56, 0.3, 0.06), ring_colour)
        p.fill(rounded_rect(0.12, 0.5, 0.95, 1.0, 0.0), fill)       # the lower half of the band goes
        p.fill(rounded_rect(0.15, 0.5, 0.3, 0.78, 0.05), ring_colour)
        p.fill(rounded_rect(0.7, 0.5, 0.85, 0.78, 0.05), ring_colour)
        p.fill(triangle(0.52, 0.62, 0.11), arrow)
        return p
    return draw


def explicit(size):
    """The explicit mark: a light rounded square with a dark E cut in it."""
    p = Picture(size)
    p.fill(rounded_rect(0.04, 0.04, 0.96, 0.96, 0.16), (200, 200, 208, 255))
    stroke = 0.13
    p.fill(rounded_rect(0.3, 0.22, 0.3 + stroke, 0.78, 0.0), DARK)
    for y in (0.22, 0.5 - stroke / 2, 0.78 - stroke):
        p.fill(rounded_rect(0.3, y, 0.7, y + stroke, 0.0), DARK)
    return p


def purchase(fill, rim):
    """The price button: a pill with a rim, cut into slices of 15 and 19 pixels."""
    def draw(size):
        p = Picture(size)
        p.fill(rounded_rect(0.06, 0.2, 0.94, 0.8, 0.14), rim)
        p.fill(rounded_rect(0.085, 0.225, 0.915, 0.775, 0.115), fill)
        return p
    return draw


def shadow_highlight(size):
    """The tile's shadow while highlighted: the accent glowing softly round an opaque square."""
    p = Picture(size)
    for step, alpha in ((0.0, 50), (0.02, 90), (0.04, 140)):
        p.fill(rounded_rect(step, step, 1.0 - step, 1.0 - step * 0.7, 0.05), (R, G, B, alpha))
    p.fill(rounded_rect(0.06, 0.05, 0.94, 0.9, 0.02), (0, 0, 0, 255))
    return p


def hover_outline(size):
    """The hover frame: an accent rim, clear inside, within the four-pixel slices."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.0), ACCENT)
    inside = p.pixels
    n = p.size
    rim = max(1, n // 8)
    for py in range(rim, n - rim):
        for px in range(rim, n - rim):
            inside[py * n + px] = [0, 0, 0, 0]
    return p


def square_album(size):
    """The all-albums tile: a dark square with a small fan of record sleeves in its top corner, the
    middle left clear for the centred texts."""
    p = Picture(size)
    p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.02), (40, 40, 46, 255))
    for i, shade in enumerate((50, 56, 62)):
        o = 0.05 * i
        p.fill(rounded_rect(0.08 + o, 0.08 + o, 0.3 + o, 0.3 + o, 0.015), (shade, shade, shade + 6, 255))
    p.fill(rounded_rect(0.1, 0.86, 0.9, 0.87, 0.0), (62, 62, 70, 255))
    return p


DRAWINGS = {
    "tables_playing_bg": playing_bg,
    "tables_remote_highlight": band(120, 60),
    "tables_download_band": band(200, 200),
    "tables_quickplay": quickplay(DIM, (0, 0, 0, 0), DIM),
    "tables_quickplay_hover": quickplay(ACCENT, (R, G, B, 40), LIGHT),
    "tables_playing_icon": playing_icon,
    "tables_sample": sample(DIM, (0, 0, 0, 0), DIM),
    "tables_sample_hover": sample(ACCENT, (R, G, B, 40), LIGHT),
    "tables_sample_press": sample(ACCENT_DARK, (R, G, B, 90), LIGHT),
    "tables_explicit": explicit,
    "tables_purchase": purchase((34, 40, 46, 255), ACCENT),
    "tables_purchase_disabled": purchase((40, 40, 44, 255), (70, 70, 78, 255)),
    "tables_purchase_press": purchase(ACCENT_DARK, ACCENT),
    "tables_shadow_highlight": shadow_highlight,
    # The tile's labels: the normal one is tinted black by the tile, so it is drawn white.
    "tables_label": flat((255, 255, 255, 200)),
    "tables_label_hover": flat((R // 3, G // 3, B // 3, 225)),
    "tables_hover_outline": hover_outline,
    "tables_tile_quickplay": quickplay(LIGHT, (0, 0, 0, 170), LIGHT),
    "tables_tile_quickplay_press": quickplay(ACCENT, (R // 2, G // 2, B // 2, 230), LIGHT),
    "tables_tile_quickplay_hover": quickplay(ACCENT, (0, 0, 0, 200), ACCENT),
    "tables_square_album": square_album,
}
