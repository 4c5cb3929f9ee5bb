#!/usr/bin/python3
"""Writes image files of every kind the runtime's decoders read, with their reference pixels.

Usage: make_image_corpus.py FOLDER

Every file is made from one deterministic pattern (with partial transparency where the format has
alpha) by Pillow, or written here byte by byte where Pillow cannot write that variant (interlaced and
16-bit colour PNGs, low-bit grey PNGs, GIFs whose frame is smaller than the screen or has its own
colour table). Beside each file NAME the script writes NAME.rgba: the width and height as
little-endian 32-bit numbers, then the file's pixels as Pillow decodes them, as RGBA bytes, top row
first. FOLDER/manifest.txt lists one file a line with how its pixels are to be compared:
  exact    every byte;
  visible  colours only where the pixel is not fully transparent (GIF transparency keeps no colour);
  rgb      colour only: BMP files of 32 bits keep a fourth byte that Pillow reads as padding.
"""
import io
import struct
import sys
import zlib

from PIL import Image

WIDTH, HEIGHT = 19, 17  # odd sides, and at least 16 so that Pillow interlaces GIFs
COLOURS = [(0, 0, 0), (255, 255, 255), (200, 30, 40), (20, 180, 60), (30, 60, 210), (250, 220, 10),
           (0, 200, 200), (180, 0, 190), (128, 128, 128), (90, 50, 20), (255, 140, 0), (1, 2, 3)]
ALPHAS = [255, 128, 0, 64, 255, 200]


def index_at(x, y):
    return (x * 3 + y * 5 + (x * y) % 4) % len(COLOURS)


def alpha_at(x, y):
    return ALPHAS[(x + 2 * y) % len(ALPHAS)]


def grey_at(x, y):
    return (x * 13 + y * 7) % 256


def pixels(fn):
    return [fn(x, y) for y in range(HEIGHT) for x in range(WIDTH)]


def palette_image(colours=COLOURS, index=index_at):
    im = Image.new("P", (WIDTH, HEIGHT))
    im.putpalette([c for rgb in colours for c in rgb])
    im.putdata(pixels(lambda x, y: index(x, y) % len(colours)))
    return im


def rgba_image():
    im = Image.new("RGBA", (WIDTH, HEIGHT))
    im.putdata(pixels(lambda x, y: COLOURS[index_at(x, y)] + (alpha_at(x, y),)))
    return im


def grey_image(mode="L"):
    im = Image.new(mode, (WIDTH, HEIGHT))
    im.putdata(pixels(grey_at))
    return im


def bw_image():
    return grey_image().point(lambda v: 255 if v > 127 else 0).convert("1")


def reference(data):
    """The RGBA bytes of the file as Pillow decodes it, top row first."""
    im = Image.open(io.BytesIO(data))
    im.load()
    if im.mode in ("I;16", "I;16B", "I"):  # 16-bit grey: its high byte
        grey = bytes(min(v, 65535) >> 8 for v in im.getdata())
        return im.size, b"".join(bytes((g, g, g, 255)) for g in grey)
    return im.size, im.convert("RGBA").tobytes()


# PNG files written here: Pillow writes neither interlaced files nor 16-bit colour nor 2- and 4-bit grey.
def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, used = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        used += depth
        if used == 8:
            out.append(acc)
            acc, used = 0, 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def write_png(colour_type, depth, sample_fn, interlaced=False, plte=None, trns=None):
    """sample_fn(x, y) gives the pixel's samples as a tuple."""
    def rows(xs, ys):
        return b"".join(b"\0" + pack_row([s for x in xs for s in sample_fn(x, y)], depth) for y in ys)
    if interlaced:
        raw = b"".join(rows(range(x0, WIDTH, dx), range(y0, HEIGHT, dy))
                       for x0, y0, dx, dy in ADAM7 if x0 < WIDTH and y0 < HEIGHT)
    else:
        raw = rows(range(WIDTH), range(HEIGHT))
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour_type, 0, 0, int(interlaced)))
    if plte:
        out += png_chunk(b"PLTE", bytes(c for rgb in plte for c in rgb))
    if trns:
        out += png_chunk(b"tRNS", trns)
    out += png_chunk(b"IDAT", zlib.compress(raw, 9))
    return out + png_chunk(b"IEND", b"")


def wide(v):  # an 8-bit value spread over 16 bits, with a low byte that differs from the high one
    return v * 256 + (255 - v)


# GIF surgery: Pillow writes the first frame over the whole screen with the global table.
def gif_blocks(data):
    """Offsets of the image descriptor and the length of the global table in a GIF from Pillow."""
    flags = data[10]
    table = 3 << ((flags & 7) + 1) if flags & 0x80 else 0
    at = 13 + table
    while data[at] == 0x21:
        at += 2
        while data[at]:
            at += data[at] + 1
        at += 1
    assert data[at] == 0x2C
    return at, table


def gif_small_frame(data, screen_w, screen_h, left, top):
    """The same frame placed at (left, top) on a larger screen."""
    at, _ = gif_blocks(data)
    out = bytearray(data)
    out[6:10] = struct.pack("<HH", screen_w, screen_h)
    out[11] = 0  # background index 0: the colour Pillow fills the screen with
    out[at + 1:at + 5] = struct.pack("<HH", left, top)
    return bytes(out)


def gif_local_table(data):
    """The global table moved into the image descriptor as a local one."""
    at, table = gif_blocks(data)
    flags = data[10]
    colours = data[13:13 + table]
    header = bytearray(data[:13])
    header[10] = flags & 0x70  # no global table
    descriptor = bytearray(data[at:at + 10])
    descriptor[9] |= 0x80 | (flags & 7)
    return bytes(header) + data[13 + table:at] + bytes(descriptor) + colours + data[at + 10:]


def main():
    folder = sys.argv[1]
    files = []  # (name, bytes, comparison)

    def saved(im, fmt, **options):
        buffer = io.BytesIO()
        im.save(buffer, fmt, **options)
        return buffer.getvalue()

    def add(name, data, compare="exact"):
        files.append((name, data, compare))

    # PNG through Pillow: every colour type and depth it writes.
    add("grey1.png", saved(bw_image(), "PNG"))
    add("grey8.png", saved(grey_image(), "PNG"))
    add("grey8_trns.png", saved(grey_image(), "PNG", transparency=grey_at(3, 2)))
    la = Image.merge("LA", (grey_image(), Image.new("L", (WIDTH, HEIGHT))))
    la.putdata(pixels(lambda x, y: (grey_at(x, y), alpha_at(x, y))))
    add("grey_alpha8.png", saved(la, "PNG"))
    i16 = Image.new("I;16", (WIDTH, HEIGHT))
    i16.putdata(pixels(lambda x, y: wide(grey_at(x, y))))
    add("grey16.png", saved(i16, "PNG"))
    for colours, name in ((COLOURS[:2], "palette1"), (COLOURS[:4], "palette2"), (COLOURS, "palette4"),
                          ([(i, 255 - i, (i * 7) % 256) for i in range(256)], "palette8")):
        add(name + ".png", saved(palette_image(colours), "PNG"))
    add("palette4_trns_alphas.png",
        saved(palette_image(), "PNG", transparency=bytes(ALPHAS[i % len(ALPHAS)] for i in range(len(COLOURS)))))
    add("palette4_trns_index.png", saved(palette_image(), "PNG", transparency=2))
    rgb = rgba_image().convert("RGB")
    add("rgb8.png", saved(rgb, "PNG"))
    add("rgb8_trns.png", saved(rgb, "PNG", transparency=COLOURS[5]))
    add("rgba8.png", saved(rgba_image(), "PNG"))

    # PNG written here, decoded by Pillow for the reference.
    colour = lambda x, y: COLOURS[index_at(x, y)]
    add("rgba8_interlaced.png", write_png(6, 8, lambda x, y: colour(x, y) + (alpha_at(x, y),), interlaced=True))
    add("palette2_interlaced.png", write_png(3, 2, lambda x, y: (index_at(x, y) % 4,), interlaced=True,
                                             plte=COLOURS[:4], trns=bytes([255, 0, 128])))
    add("grey2.png", write_png(0, 2, lambda x, y: (grey_at(x, y) >> 6,)))
    add("grey4_interlaced.png", write_png(0, 4, lambda x, y: (grey_at(x, y) >> 4,), interlaced=True))
    add("rgb16.png", write_png(2, 16, lambda x, y: tuple(wide(c) for c in colour(x, y))))
    add("rgba16_interlaced.png", write_png(6, 16, lambda x, y: tuple(wide(c) for c in colour(x, y)) +
                                           (wide(alpha_at(x, y)),), interlaced=True))
    add("grey_alpha16.png", write_png(4, 16, lambda x, y: (wide(grey_at(x, y)), wide(alpha_at(x, y)))))

    # GIF.
    gif87 = saved(palette_image(), "GIF", interlace=0)
    assert gif87[:6] == b"GIF87a", gif87[:6]
    add("plain87a.gif", gif87)
    gif89 = saved(palette_image(), "GIF", interlace=0, transparency=3)
    assert gif89[:6] == b"GIF89a", gif89[:6]
    add("transparent89a.gif", gif89, "visible")
    add("interlaced.gif", saved(palette_image(), "GIF", interlace=1))
    add("grey.gif", saved(grey_image(), "GIF", interlace=0))
    many = Image.new("P", (97, 61))
    many.putpalette([c for i in range(256) for c in (i, (i * 3) % 256, 255 - i)])
    many.putdata([(x * 5 + y * 11 + (x * y) % 7) % 256 for y in range(61) for x in range(97)])
    add("colours256.gif", saved(many, "GIF", interlace=0))
    add("small_frame.gif", gif_small_frame(gif87, WIDTH + 9, HEIGHT + 4, 5, 3))
    add("small_frame_transparent.gif", gif_small_frame(gif89, WIDTH + 9, HEIGHT + 4, 5, 3), "visible")
    add("local_table.gif", gif_local_table(gif87))

    # TGA: true colour, colour-mapped and grey, plain and run-length coded, both row orders.
    for compression, suffix in ((None, ""), ("tga_rle", "_rle")):
        options = {"compression": compression} if compression else {}
        add(f"rgb24{suffix}.tga", saved(rgb, "TGA", **options))
        add(f"rgba32{suffix}.tga", saved(rgba_image(), "TGA", **options))
        add(f"mapped{suffix}.tga", saved(palette_image(), "TGA", **options))
        add(f"grey8{suffix}.tga", saved(grey_image(), "TGA", **options))
        add(f"grey_alpha16{suffix}.tga", saved(la, "TGA", **options))
    add("rgba32_top_first.tga", saved(rgba_image(), "TGA", orientation=1))

    # BMP: the depths Pillow writes.
    add("grey1.bmp", saved(bw_image(), "BMP"))
    add("grey8.bmp", saved(grey_image(), "BMP"))
    add("palette8.bmp", saved(palette_image(), "BMP"))
    add("rgb24.bmp", saved(rgb, "BMP"))
    add("rgba32.bmp", saved(rgba_image(), "BMP"), "rgb")

    with open(f"{folder}/manifest.txt", "w") as manifest:
        for name, data, compare in files:
            with open(f"{folder}/{name}", "wb") as f:
                f.write(data)
            (w, h), rgba = reference(data)
            assert len(rgba) == w * h * 4
            with open(f"{folder}/{name}.rgba", "wb") as f:
                f.write(struct.pack("<II", w, h) + rgba)
            manifest.write(f"{name} {compare}\n")


if __name__ == "__main__":
    main()
