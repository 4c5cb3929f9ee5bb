"""The radio globe on the screen, checked against a projection of its own: the camera's and the
sphere's values are written here, and the marker of a location the globe faces must stand where
they put the sphere's nearest point. London's marker with the globe turned to London, Sydney's with
the globe turned to Sydney, each within a few pixels; Berlin east of London on the screen; with the
markers hidden the map there is land (and east of Sydney the sea), so the map is neither mirrored
nor upside down. Then a drag turns the globe and it comes to rest, the wheel holds the scale to its
range, and hiding the view stops its timer. The lit, textured globe with its markers is matched
with its reviewed reference."""
import math
import re

from PIL import Image

import ui_session

w = ui_session.words("globe_screen_words.u")

# The globe's values; the view lays the globe's window out at (100, -100), 200 narrower and 200
# higher than the view.
EYE_Z = 20.0                    # the camera's eye at (0, 0, 20), looking at the origin
FOV = 30.0                      # vertical field of view in degrees
RADIUS = 12600 * 0.00038        # the sphere's radius times its scale at rest
CENTRE_Y = -1.0                 # the sphere's position
TOLERANCE = 3                   # pixels
ZOOM_RANGE = (0.0002, 0.0007)
# Latitude and longitude as the table of radio locations has them.
LONDON = (51.5002, -0.1262)
BERLIN = (52.5234, 13.4114)
SYDNEY = (-33.8671, 151.2071)


def project(view_width, view_height, lat, long, facing_lat, facing_long):
    """Where a location's anchor lands in the window with the globe turned to a location as a turn
    turns it (the tilt held to 45 degrees either way, the spin the opposite of the longitude): the
    anchor on the sphere, spun about y, then tilted about x, moved to the sphere's centre, and seen
    by the camera. The camera's rectangle (the globe's window) is its own viewport, centred on the
    rectangle's centre, with the vertical field of view over the rectangle's height."""
    a, b = math.radians(lat), math.radians(long)
    x, y, z = RADIUS * math.cos(a) * math.sin(b), RADIUS * math.sin(a), RADIUS * math.cos(a) * math.cos(b)
    spin = math.radians(-facing_long)
    x, z = x * math.cos(spin) + z * math.sin(spin), -x * math.sin(spin) + z * math.cos(spin)
    tilt = math.radians(max(-45.0, min(45.0, facing_lat)))
    y, z = y * math.cos(tilt) - z * math.sin(tilt), y * math.sin(tilt) + z * math.cos(tilt)
    y += CENTRE_Y
    left, top, width, height = 100, -100, view_width - 200, view_height + 200
    focal = height / (2 * math.tan(math.radians(FOV / 2)))
    depth = EYE_Z - z
    return left + width / 2 + focal * x / depth, top + height / 2 - focal * y / depth


def marker(s, name):
    found = s.wait_line(re.escape(w.globe_screen_marker) + " " + name + r" (-?\d+),(-?\d+) (\d)")
    return int(found.group(1)), int(found.group(2)), found.group(3) == "1"


def near(point, expected):
    return abs(point[0] - expected[0]) <= TOLERANCE and abs(point[1] - expected[1]) <= TOLERANCE


def is_land(rgb):
    """Land on the map is green or brown; the sea is a dark blue."""
    r, g, b = rgb
    return b < max(r, g) + 8


def colour(shot, x, y):
    """The mean colour of the 3 x 3 pixels around (x, y)."""
    picture = Image.open(shot).convert("RGB")
    pixels = [picture.getpixel((x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return tuple(sum(p[i] for p in pixels) // len(pixels) for i in range(3))


def bare(s, state):
    """The next step hides the markers: the screenshot of the globe alone."""
    s.key("space")
    s.wait_drawn(state)
    return s.screenshot(state.replace(" ", "_"))


def rest(s):
    found = s.wait_line(re.escape(w.globe_screen_rest) + r" (\S+) (\S+) (\S+)", timeout=60)
    return tuple(float(v) for v in found.groups())


def main(s):
    s.start(title=w.globe_screen_title)
    s.wait_drawn()
    s.key("space")
    size = s.wait_line(re.escape(w.globe_screen_size) + r" (\d+)x(\d+)")
    view_width, view_height = int(size.group(1)), int(size.group(2))
    s.check("the globe has a marker for every location of the table",
            s.wait_line(re.escape(w.globe_screen_markers) + r" (\d+)").group(1), "47")
    london = marker(s, "london")
    berlin = marker(s, "berlin")
    sydney = marker(s, "sydney")
    expected = project(view_width, view_height, *LONDON, *LONDON)
    s.check(f"turned to London, its marker is at the projected {expected[0]:.1f},{expected[1]:.1f}",
            (near(london, expected), london[2]), (True, True))
    at_berlin = project(view_width, view_height, *BERLIN, *LONDON)
    s.check(f"Berlin's is at the projected {at_berlin[0]:.1f},{at_berlin[1]:.1f}, east of London",
            (near(berlin, at_berlin), berlin[0] > london[0] + 20, berlin[2]), (True, True, True))
    s.check("Sydney, on the far side, is hidden", sydney[2], False)
    s.wait_drawn("london")
    s.screenshot("london")
    s.match("london")

    x, y = round(expected[0]), round(expected[1])
    s.check("under London's marker the map is land", is_land(colour(bare(s, "london bare"), x, y)), True)

    s.key("space")
    sydney = marker(s, "sydney")
    london = marker(s, "london")
    expected = project(view_width, view_height, *SYDNEY, *SYDNEY)
    s.check(f"turned to Sydney, its marker is at the projected {expected[0]:.1f},{expected[1]:.1f}",
            (near(sydney, expected), sydney[2]), (True, True))
    s.check("Sydney's marker is in the southern half of the window", sydney[1] > view_height / 2, True)
    s.check("London is hidden behind the globe", london[2], False)
    s.wait_drawn("sydney")
    s.screenshot("sydney")
    s.match("sydney")

    globe = bare(s, "sydney bare")
    x, y = round(expected[0]), round(expected[1])
    # Sydney is on the coast: a few pixels west is New South Wales, further east the Tasman Sea.
    s.check("west of Sydney's marker the map is land", is_land(colour(globe, x - 5, y)), True)
    s.check("east of it the sea", is_land(colour(globe, x + 25, y)), False)

    s.key("space")
    found = s.wait_line(re.escape(w.globe_screen_ready) + r" (\S+) (\S+) (\S+)")
    before = tuple(float(v) for v in found.groups())
    s.drag(500, 450, 800, 450, steps=12)
    after = rest(s)
    s.check("a drag to the right turns the globe east, and it comes to rest",
            after[1] > before[1] + 5, True)

    # The program gets a positive delta for a notch towards the user.
    s.wheel(640, 450, -40)
    shrunk = rest(s)
    s.check("a positive wheel delta shrinks the globe, to the least scale",
            abs(shrunk[2] - ZOOM_RANGE[0]) < 1e-6, True)
    s.wheel(640, 450, 80)
    grown = rest(s)
    s.check("a negative one grows it, to the largest", abs(grown[2] - ZOOM_RANGE[1]) < 1e-6, True)

    s.key("space")
    s.wait_line(re.escape(w.globe_screen_hidden))
    s.key("space")
    s.check("hiding the view stops its timer",
            s.wait_line(re.escape(w.globe_screen_timer) + r" (\d+)").group(1), "0")
    s.stop()


ui_session.run(main)
