"""The home shelf on the screen: the wall of covers under its title, then the album card a click on
the first cover flips it into (a title too long for its row cut before its length), then the large
tilted cover a click on a track turns it into, each matched with its reference. The program runs in debug mode, as a logged program does, and the
card's list must still lie on its dark face. The covers are drawn here before the program starts:
twelve squares in different colours with a ring and the album's number, so that a cover out of
place shows."""
import colorsys
import os
import re

from PIL import Image, ImageDraw

import ui_session

w = ui_session.words("shelf_screen_words.u")


def draw_covers(folder):
    os.makedirs(folder, exist_ok=True)
    for n in range(1, 13):
        r, g, b = colorsys.hsv_to_rgb((n * 0.083) % 1.0, 0.55, 0.75)
        picture = Image.new("RGB", (240, 240), (int(r * 255), int(g * 255), int(b * 255)))
        pen = ImageDraw.Draw(picture)
        pen.ellipse((50, 50, 190, 190), outline=(240, 240, 240), width=10)
        pen.ellipse((105, 105, 135, 135), fill=(20, 20, 24))
        for bar in range(n):
            pen.rectangle((12 + bar * 18, 212, 24 + bar * 18, 228), fill=(250, 250, 250))
        picture.save(os.path.join(folder, f"cover{n}.png"))


def main(s):
    covers = os.path.join(s.work, "covers")
    draw_covers(covers)
    s.start(args=[f"{w.shelf_screen_covers_key}={covers}"])
    at = s.wait_line(re.escape(w.shelf_screen_cover_at) + r" (\d+) (\d+)")
    s.wait_drawn(w.shelf_screen_wall)
    s.screenshot("wall")
    s.match("wall")

    s.click(int(at.group(1)), int(at.group(2)))
    track = s.wait_line(re.escape(w.shelf_screen_track_at) + r" (\d+) (\d+)")
    s.wait_drawn(w.shelf_screen_card)
    card = Image.open(s.screenshot("card")).convert("RGB")
    # The list's empty part, well below the five rows, shows the card's dark face.
    face = card.getpixel((int(track.group(1)), int(track.group(2)) + 8 * 32))
    s.check("the card's list lies on its dark face", max(face) < 50, True)
    s.match("card")

    s.click(int(track.group(1)), int(track.group(2)))
    s.wait_drawn(w.shelf_screen_cover)
    s.screenshot("cover")
    s.match("cover")
    s.stop()


ui_session.run(main)
