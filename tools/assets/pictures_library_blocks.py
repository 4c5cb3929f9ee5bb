"""The genre pictures of the library's genre list: one rounded tile per genre of the genre lookup,
in a colour of its own, with a light glyph of its family: a guitar for the rock family, equaliser
bars for electronic music, a microphone for the spoken and sung word, a horn for jazz and latin,
two beamed notes for classical music and a film strip for soundtracks, a star for the sacred
music, a globe for world music, a balloon for children, a dumbbell for fitness, a book for audio
books and a single note for the rest. The generic picture is the shelf's (pictures_items_shelf.py).
"""
from drawing import Picture, capsule, circle, polygon, ring, rounded_rect

GLYPH = (236, 236, 242, 255)


def _note(p, colour):
    p.fill(circle(0.42, 0.66, 0.09), colour)
    p.fill(capsule(0.5, 0.66, 0.5, 0.3, 0.045), colour)
    p.fill(polygon([(0.5, 0.28), (0.64, 0.36), (0.64, 0.44), (0.5, 0.38)]), colour)


def _notes(p, colour):
    p.fill(circle(0.36, 0.66, 0.08), colour)
    p.fill(circle(0.6, 0.6, 0.08), colour)
    p.fill(capsule(0.43, 0.66, 0.43, 0.32, 0.04), colour)
    p.fill(capsule(0.67, 0.6, 0.67, 0.26, 0.04), colour)
    p.fill(polygon([(0.41, 0.3), (0.69, 0.24), (0.69, 0.31), (0.41, 0.37)]), colour)


def _guitar(p, colour):
    p.fill(circle(0.42, 0.64, 0.14), colour)
    p.fill(circle(0.52, 0.52, 0.1), colour)
    p.fill(capsule(0.52, 0.52, 0.72, 0.26, 0.05), colour)
    p.fill(circle(0.42, 0.64, 0.04), (0, 0, 0, 120))


def _bars(p, colour):
    for i, h in enumerate((0.2, 0.38, 0.28, 0.46, 0.24)):
        x = 0.3 + i * 0.1
        p.fill(capsule(x, 0.7, x, 0.7 - h, 0.06), colour)


def _mic(p, colour):
    p.fill(capsule(0.5, 0.3, 0.5, 0.46, 0.16), colour)
    p.fill(ring(0.5, 0.48, 0.15, 0.03), colour)
    p.fill(capsule(0.5, 0.63, 0.5, 0.72, 0.04), colour)
    p.fill(capsule(0.4, 0.73, 0.6, 0.73, 0.04), colour)


def _horn(p, colour):
    p.fill(capsule(0.3, 0.5, 0.56, 0.5, 0.07), colour)
    p.fill(polygon([(0.54, 0.5), (0.74, 0.3), (0.74, 0.7)]), colour)
    for x in (0.36, 0.43, 0.5):
        p.fill(circle(x, 0.42, 0.025), colour)


def _film(p, colour):
    p.fill(rounded_rect(0.28, 0.3, 0.72, 0.7, 0.04), colour)
    for i in range(4):
        x = 0.33 + i * 0.11
        p.fill(rounded_rect(x, 0.33, x + 0.05, 0.37, 0.01), (0, 0, 0, 160))
        p.fill(rounded_rect(x, 0.63, x + 0.05, 0.67, 0.01), (0, 0, 0, 160))


def _star(p, colour):
    import math
    points = []
    for i in range(10):
        r = 0.22 if i % 2 == 0 else 0.09
        a = math.pi / 2 + i * math.pi / 5
        points.append((0.5 + r * math.cos(a), 0.52 - r * math.sin(a)))
    p.fill(polygon(points), colour)


def _globe(p, colour):
    p.fill(ring(0.5, 0.5, 0.2, 0.035), colour)
    p.fill(capsule(0.32, 0.5, 0.68, 0.5, 0.03), colour)
    p.fill(capsule(0.5, 0.32, 0.5, 0.68, 0.03), colour)
    p.fill(capsule(0.36, 0.4, 0.64, 0.4, 0.025), colour)
    p.fill(capsule(0.36, 0.6, 0.64, 0.6, 0.025), colour)


def _balloon(p, colour):
    p.fill(circle(0.5, 0.42, 0.15), colour)
    p.fill(polygon([(0.5, 0.56), (0.46, 0.61), (0.54, 0.61)]), colour)
    p.fill(capsule(0.5, 0.61, 0.47, 0.76, 0.02), colour)


def _dumbbell(p, colour):
    p.fill(capsule(0.32, 0.5, 0.68, 0.5, 0.04), colour)
    p.fill(rounded_rect(0.26, 0.36, 0.34, 0.64, 0.03), colour)
    p.fill(rounded_rect(0.66, 0.36, 0.74, 0.64, 0.03), colour)


def _book(p, colour):
    p.fill(rounded_rect(0.28, 0.32, 0.49, 0.68, 0.03), colour)
    p.fill(rounded_rect(0.51, 0.32, 0.72, 0.68, 0.03), colour)


def _tile(glyph, colour):
    """A rounded tile of the genre's colour, darker at the foot, with the family's glyph."""
    def draw(size):
        p = Picture(size)
        p.fill(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.08), colour)
        shade = tuple(int(c * 0.72) for c in colour[:3]) + (255,)
        p.fill(rounded_rect(0.0, 0.78, 1.0, 1.0, 0.08), shade)
        p.fill(rounded_rect(0.0, 0.78, 1.0, 0.86, 0.0), shade)
        glyph(p, GLYPH)
        return p
    return draw


# Each genre of the lookup: its family's glyph and its own colour.
GENRES = {
    "alternative": (_guitar, (92, 64, 140, 255)),
    "americana": (_guitar, (150, 96, 52, 255)),
    "audiobook": (_book, (84, 96, 112, 255)),
    "blues": (_guitar, (36, 70, 150, 255)),
    "childrens": (_balloon, (220, 120, 40, 255)),
    "christian": (_star, (170, 140, 60, 255)),
    "classical": (_notes, (120, 40, 52, 255)),
    "classic_rock": (_guitar, (168, 52, 40, 255)),
    "comedy": (_mic, (200, 150, 30, 255)),
    "comedy_spoken_work": (_mic, (176, 120, 36, 255)),
    "country": (_guitar, (168, 120, 60, 255)),
    "dance": (_bars, (196, 48, 140, 255)),
    "easylistening": (_note, (70, 140, 130, 255)),
    "electronic": (_bars, (30, 140, 200, 255)),
    "fitness": (_dumbbell, (60, 160, 80, 255)),
    "hiphop": (_mic, (60, 60, 70, 255)),
    "folk": (_guitar, (110, 120, 56, 255)),
    "jazz": (_horn, (40, 52, 100, 255)),
    "latin": (_horn, (200, 72, 48, 255)),
    "gospel": (_star, (120, 84, 150, 255)),
    "indie_rock": (_guitar, (64, 110, 120, 255)),
    "kids": (_balloon, (60, 150, 200, 255)),
    "metal": (_guitar, (70, 70, 78, 255)),
    "newage": (_note, (90, 110, 170, 255)),
    "pop": (_note, (210, 70, 110, 255)),
    "podcast": (_mic, (120, 60, 150, 255)),
    "songwriter": (_note, (140, 100, 70, 255)),
    "techno": (_bars, (40, 110, 90, 255)),
    "spoken_word": (_mic, (100, 120, 90, 255)),
    "trance": (_bars, (110, 50, 170, 255)),
    "religious": (_star, (90, 70, 120, 255)),
    "rnb": (_mic, (150, 40, 80, 255)),
    "rock": (_guitar, (190, 40, 40, 255)),
    "soundtrack": (_film, (50, 50, 60, 255)),
    "world": (_globe, (30, 130, 110, 255)),
    "world_regae": (_globe, (60, 140, 50, 255)),
}

DRAWINGS = {"genre_" + name: _tile(glyph, colour) for name, (glyph, colour) in GENRES.items()}
