"""The globe's earth map, made from the equirectangular NASA Visible Earth picture that Debian's
xplanet-images package installs (see the README for its source and licence).

The runtime's sphere lays a texture's u from +z towards -x (the sphere's seam faces the viewer),
while the globe's anchors put longitude 0 at +z and east towards +x. A standard map, with longitude
-180 at its left edge and 0 in its middle, therefore has to be mirrored left to right and turned by
half a width: column u of the texture shows longitude (1 - u) * 360 degrees. Rows run from the south
pole (the texture's v = 0, the TGA's first stored row) to the north pole, as the sphere's rows do.

ffmpeg (installed for the tests) decodes, scales and flips the picture; the TGA is written here in
the same form as the drawn pictures (32-bit BGRA, bottom row first).
"""
import os
import struct
import subprocess

SOURCE = "/usr/share/xplanet/images/earth.jpg"

# Mirror, then swap the halves: the half-width turn.
_FILTER = ("scale={w}:{h}:flags=area,hflip,split[a][b];[a]crop={half}:{h}:0:0[left];"
           "[b]crop={half}:{h}:{half}:0[right];[right][left]hstack,vflip,format=bgra")


class EarthMap:
    """A drawing of the manifest's kind: built with its size, it writes itself as a TGA file."""

    def __init__(self, size, width=None):
        self.size = size
        self.width = size * 2 if width is None else width

    def pixels_bottom_first(self):
        if not os.path.exists(SOURCE):
            raise FileNotFoundError(f"{SOURCE} is missing: install xplanet-images (tools/bootstrap)")
        w, h = self.width, self.size
        graph = _FILTER.format(w=w, h=h, half=w // 2)
        out = subprocess.run(["ffmpeg", "-v", "error", "-i", SOURCE, "-filter_complex", graph,
                              "-f", "rawvideo", "-"], check=True, capture_output=True).stdout
        if len(out) != w * h * 4:
            raise ValueError(f"ffmpeg gave {len(out)} bytes for a {w} x {h} earth map")
        return out

    def tga_bytes(self):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, self.width, self.size, 32, 8)
        return header + self.pixels_bottom_first()
