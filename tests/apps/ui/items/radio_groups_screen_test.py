"""The radio rows and the titled blocks on a real window: the browse panel's head, playing station,
station without a frequency, category and foot; the station list with its playing row; a genre block
with its picture and an artist block without, each with its mini albums. The pointer over a station
row brings its hover wash; over a mini album its highlight and then the album's tooltip; beside the
albums the block's own hover wash. The screenshots
match their references. The pictures the rows borrow from the track table and the covers are drawn here
into the program's working folder."""
import os
import re

from PIL import Image, ImageDraw

import ui_session

w = ui_session.words("radio_groups_screen_words.u")
ACCENT = (0, 160, 230, 255)


def picture(folder, name, size, paint, background=(0, 0, 0, 0)):
    image = Image.new("RGBA", size, background)
    paint(ImageDraw.Draw(image), size)
    image.save(os.path.join(folder, name + ".png"))


def quick_play(colour):
    def paint(d, size):
        d.ellipse((2, 2, size[0] - 3, size[1] - 3), outline=colour, width=2)
        d.polygon([(12, 9), (12, 21), (22, 15)], fill=colour)
    return paint


def playing_icon(d, size):
    d.ellipse((2, 2, size[0] - 3, size[1] - 3), fill=ACCENT)
    for i, h in enumerate((8, 14, 10)):
        x = 9 + i * 5
        d.rectangle((x, 21 - h, x + 2, 21), fill=(255, 255, 255, 255))


def flat(colour):
    def paint(d, size):
        d.rectangle((0, 0, size[0], size[1]), fill=colour)
    return paint


def arrow(d, size):
    d.line([(11, 8), (19, 15), (11, 22)], fill=(200, 200, 210, 255), width=3)


def cover(colour):
    def paint(d, size):
        d.rectangle((0, 0, size[0], size[1]), fill=colour)
        d.ellipse((size[0] // 4, size[1] // 4, size[0] * 3 // 4, size[1] * 3 // 4), fill=(20, 20, 24, 255))
        d.ellipse((size[0] * 7 // 16, size[1] * 7 // 16, size[0] * 9 // 16, size[1] * 9 // 16), fill=colour)
    return paint


def draw_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    picture(folder, "quickplay", (30, 30), quick_play((200, 200, 210, 255)))
    picture(folder, "quickplay_hover", (30, 30), quick_play(ACCENT))
    picture(folder, "playing_icon", (30, 30), playing_icon)
    picture(folder, "playing_bg", (16, 16), flat((0, 160, 230, 70)))
    picture(folder, "listitem", (16, 16), flat((38, 38, 44, 255)))
    picture(folder, "listitem_hover", (16, 16), flat((255, 255, 255, 30)))
    picture(folder, "listitem_press", (16, 16), flat((0, 104, 150, 200)))
    picture(folder, "listitem_playing", (16, 16), flat((0, 160, 230, 90)))
    picture(folder, "listheader", (16, 16), flat((52, 52, 60, 255)))
    picture(folder, "listheader_hover", (16, 16), flat((255, 255, 255, 30)))
    picture(folder, "listheader_press", (16, 16), flat((0, 104, 150, 200)))
    picture(folder, "arrow", (30, 30), arrow)
    for i, colour in enumerate(((200, 90, 60), (70, 150, 90), (90, 110, 200), (210, 180, 70))):
        picture(folder, "cover_%d" % i, (120, 120), cover(colour + (255,)))


def main(s):
    folder = os.path.join(s.work, "pictures")
    draw_pictures(folder)
    s.start(args=["%s=%s" % (w.radio_groups_pictures_key, folder)])
    s.wait_drawn()
    s.check("the window's drawn area", s.window_geometry()[2:], (760, 560))
    s.screenshot("lists")
    s.match("lists")

    # The third station row (no frequency), away from its icon.
    s.move(340 + 250, 20 + 82 + 20)
    s.wait_line(re.escape(w.radio_groups_hovered + " " + w.radio_groups_state_row_hover))
    s.wait_drawn(w.radio_groups_state_row_hover)
    s.screenshot("row_hover")
    s.match("row_hover")

    # The genre block's second mini album: the grid starts 115 right of the block, 60 a cell.
    s.move(20 + 115 + 60 + 25, 290 + 53 + 25)
    s.wait_line(re.escape(w.radio_groups_hovered + " " + w.radio_groups_state_album_hover))
    s.wait_drawn(w.radio_groups_state_album_hover)
    s.screenshot("album_hover")
    s.match("album_hover")

    # The same block right of its albums: the block's own hover, the album's look and tooltip gone.
    s.move(600, 290 + 53 + 25)
    s.wait_line(re.escape(w.radio_groups_hovered + " " + w.radio_groups_state_block_hover))
    s.wait_drawn(w.radio_groups_state_block_hover)
    s.screenshot("block_hover")
    s.match("block_hover")
    s.stop()


ui_session.run(main)
