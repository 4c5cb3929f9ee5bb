"""A small vector painter for the theme's pictures, in plain Python.

Shapes are signed-distance functions in picture units (0..1 across the picture, y downwards): a
pixel's cover is taken from the distance at its centre, so edges come out anti-aliased at any size
without supersampling. Pictures are RGBA with straight alpha and are written as 32-bit TGA files,
the format the runtime's image reader takes for theme pictures.
"""
import math
import struct


# The theme's one accent colour (highlights, focus glows, progress fills, toggled states) and its
# darker shade for pressed faces; every picture module takes them from here so they stay one colour.
ACCENT = (0, 160, 230, 255)
ACCENT_DARK = (0, 104, 150, 255)


def _clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


# Shapes: each returns (distance function, bounding box). The distance is negative inside.

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    half = width / 2
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half), (cx - r - half, cy - r - half, cx + r + half, cy + r + half)


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def dist(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return dist, (x0, y0, x1, y1)


def ellipse(cx, cy, rx, ry, angle_degrees=0.0):
    """An ellipse turned by the angle; the distance is the usual scaled approximation."""
    c, s = math.cos(math.radians(angle_degrees)), math.sin(math.radians(angle_degrees))
    r = max(rx, ry)

    def dist(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * min(rx, ry)

    return dist, (cx - r, cy - r, cx + r, cy + r)


def capsule(x0, y0, x1, y1, width):
    """A stroke from one point to another with round ends."""
    half = width / 2
    lx, ly = x1 - x0, y1 - y0
    length2 = lx * lx + ly * ly or 1e-12

    def dist(x, y):
        t = _clamp(((x - x0) * lx + (y - y0) * ly) / length2)
        return math.hypot(x - (x0 + t * lx), y - (y0 + t * ly)) - half

    return dist, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)


def polygon(points):
    """A closed polygon (even-odd rule)."""
    edges = list(zip(points, points[1:] + points[:1]))
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def dist(x, y):
        best, inside = float("inf"), False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            t = _clamp(((x - ax) * ex + (y - ay) * ey) / ((ex * ex + ey * ey) or 1e-12))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    return dist, (min(xs), min(ys), max(xs), max(ys))


class Picture:
    """An RGBA picture of size × size pixels, or width × size when a width is given, painted shape
    over shape. Picture units follow the height: x runs from 0 to width / size."""

    def __init__(self, size, background=(0, 0, 0, 0), width=None):
        self.size = size
        self.width = size if width is None else width
        self.pixels = [list(background) for _ in range(self.width * size)]

    def fill(self, shape, colour):
        """Paints the shape in an RGBA colour (0-255 each) over what is there."""
        dist, (bx0, by0, bx1, by1) = shape
        n, w = self.size, self.width
        x_from, x_to = max(0, int(bx0 * n) - 2), min(w, int(bx1 * n) + 3)
        y_from, y_to = max(0, int(by0 * n) - 2), min(n, int(by1 * n) + 3)
        r, g, b, a = colour
        for py in range(y_from, y_to):
            y = (py + 0.5) / n
            row = py * w
            for px in range(x_from, x_to):
                cover = _clamp(0.5 - dist((px + 0.5) / n, y) * n)
                if cover <= 0.0:
                    continue
                self._blend(row + px, r, g, b, a / 255.0 * cover)

    def _blend(self, index, r, g, b, alpha):
        dst = self.pixels[index]
        dst_alpha = dst[3] / 255.0
        out_alpha = alpha + dst_alpha * (1.0 - alpha)
        if out_alpha <= 0.0:
            return
        for i, src in enumerate((r, g, b)):
            dst[i] = (src * alpha + dst[i] * dst_alpha * (1.0 - alpha)) / out_alpha
        dst[3] = out_alpha * 255.0

    def tga_bytes(self):
        """The picture as an uncompressed 32-bit TGA file (BGRA, bottom row first)."""
        n, w = self.size, self.width
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, n, 32, 8)
        body = bytearray()
        for py in range(n - 1, -1, -1):
            for px in range(w):
                r, g, b, a = (int(round(_clamp(v, 0.0, 255.0))) for v in self.pixels[py * w + px])
                body += bytes((b, g, r, a))
        return header + bytes(body)
