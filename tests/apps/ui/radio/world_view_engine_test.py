"""The radio world view against the real engine and the fake radio directory: the browse panel lists
the nearby stations (20 of the fake's 27, then the see-all row); a tap on London's marker, found
where the camera's and the sphere's values put it, lists London's place; a place lists its
stations under the row back to London, which lists London's places again, whose back row returns to
the nearby stations; a tap on a station row plays it (the engine reports it playing on SDL's dummy
driver) and the transport bar comes up. The globe with the nearby stations and the panel at London are
matched with their references."""
import math
import os
import re

from PIL import Image, ImageChops

import ui_session
from radio_section_fixture import close_all, open_radio, start_radio_beside, wait_playing, WAIT
from engine_beside import APPS

VIEW = ui_session.words(os.path.join(APPS, "ui", "radio", "music_radio_world_view.u"))
SEEDS = os.path.join(APPS, "common", "media_seed_rows.u")

# Where the radio section puts its views at 1280 x 800: below the title bar.
VIEW_BOX = (0, 58, 1280, 740)             # x, y, width, height
# The globe's values, and its markers' touch target: 50 x 50, its origin (36, 49) on the location.
EYE_Z, FOV, RADIUS, CENTRE_Y = 20.0, 30.0, 12600 * 0.00038, -1.0
TARGET = (36, 49, 50, 50)
# The panel's rows in the window: the list's top, its rows' left and right, and the rows' heights.
LIST_TOP = VIEW_BOX[1] + 10 + 47
ROWS_X = 1110
PLACE_ROW, STATION_ROW = 40, 60
BAR = (0, 700, 1280, 800)                 # where the transport bar comes up


def locations():
    """The table's locations in its order: (id, latitude, longitude)."""
    with open(SEEDS, encoding="utf-8") as module:
        return [(m.group(1), float(m.group(2)), float(m.group(3))) for m in
                re.finditer(r'city_insert\("city_\w+", "(r\d+)", "([-\d.]+)", "([-\d.]+)"\)', module.read())]


def on_screen(lat, long):
    """A location's window point and depth with the globe unturned (latitude and longitude 0 face
    the camera), seen by the camera over the globe's window: 200 narrower and 200 higher than the
    view, at (100, -100) in it, its own viewport with the vertical field of view over its height."""
    a, b = math.radians(lat), math.radians(long)
    x, y, z = RADIUS * math.cos(a) * math.sin(b), RADIUS * math.sin(a) + CENTRE_Y, RADIUS * math.cos(a) * math.cos(b)
    vx, vy, vw, vh = VIEW_BOX
    left, top, height = vx + 100, vy - 100, vh + 200
    focal = height / (2 * math.tan(math.radians(FOV / 2)))
    return left + (vw - 200) / 2 + focal * x / (EYE_Z - z), top + height / 2 - focal * y / (EYE_Z - z), z


def target_box(point):
    """The touch target's box (left, top, right, bottom) of a marker at the point."""
    ox, oy, w, h = TARGET
    return point[0] - ox, point[1] - oy, point[0] - ox + w, point[1] - oy + h


def tap_point(name):
    """A point of the location's touch target that no marker drawn over it (one added later, on the
    near side) covers, as far from their edges as can be."""
    table = locations()
    index = [i for i, (id_, _, _) in enumerate(table) if id_ == name][0]
    box = target_box(on_screen(*table[index][1:]))
    above = [target_box(p) for p in (on_screen(lat, long) for _, lat, long in table[index + 1:]) if p[2] > 0]
    best, margin = None, -1
    for x in range(int(box[0]) + 2, int(box[2]) - 1):
        for y in range(int(box[1]) + 2, int(box[3]) - 1):
            if any(l <= x <= r and t <= y <= b for l, t, r, b in above):
                continue
            clear = min([x - box[0], box[2] - x, y - box[1], box[3] - y] +
                        [max(l - x, x - r, t - y, y - b) for l, t, r, b in above])
            if clear > margin:
                best, margin = (x, y), clear
    return best, margin


def listed(s, rows, title):
    """The view's log line for a list on the panel: its rows and its title (the title's start)."""
    return s.wait_line(re.escape(f"{VIEW.radio_world_log_listed}{rows} rows: {title}"), WAIT)


def row_y(heights, index):
    """The middle of a row of the panel's list, given the heights of the rows above and its own."""
    return LIST_TOP + sum(heights[:index]) + heights[index] // 2


def bar_changed(before, after):
    box = ImageChops.difference(Image.open(before).convert("RGB").crop(BAR),
                                Image.open(after).convert("RGB").crop(BAR)).getbbox()
    return box is not None


def main(s):
    directory, watcher, engine = start_radio_beside(s, "--local-extra", "25")
    try:
        open_radio(s)
        listed(s, 22, "Local stations")
        s.check("the nearby stations: the row to the regions, 20 stations and the see-all row", True, True)
        local = s.screenshot("local")
        s.match("local")

        # London's marker stands among others drawn over it (Dublin, Brussels, Paris): the tap goes on
        # the part of it that is its own.
        point, margin = tap_point("r100780")
        s.check("London's marker has a point of its own", margin >= 3, True)
        s.click(*point)
        listed(s, 2, "London")
        s.check("a tap on London's marker lists its place under the back row", True, True)
        s.screenshot("london")
        s.match("london")

        s.click(ROWS_X, row_y([PLACE_ROW] * 2, 1))
        listed(s, 2, "Camden")
        s.check("a place without places lists its stations (none) under the row back to London", True, True)
        s.click(ROWS_X, row_y([PLACE_ROW] * 2, 0))
        listed(s, 2, "London")
        s.check("the back row lists London's places again", True, True)
        s.click(ROWS_X, row_y([PLACE_ROW] * 2, 0))
        listed(s, 22, "Local stations")
        s.check("and London's back row the nearby stations", True, True)

        s.click(ROWS_X, row_y([PLACE_ROW] + [STATION_ROW] * 20, 1))
        wait_playing(watcher, "s-local1")
        s.check("a tap on a station row plays the station", True, True)
        playing = s.screenshot("playing")
        s.check("the transport bar comes up", bar_changed(local, playing), True)
        s.stop()
    finally:
        close_all(directory, watcher, engine)


ui_session.run(main)
