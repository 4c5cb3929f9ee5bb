"""The title bar's menu and search box in a real window: the section menu too wide for its room
shows its arrows, and a click on the right one scrolls it by one step of 50 pixels; a click on the
search box's picture builds the box with the keyboard focus, "abc" typed and Return search for
"abc", and the search icon searches for the same text typed again and keeps it in the box. F11
shows the close button at the top right with the search box 10 pixels left of it. The window at the
start, after the scroll, after the icon's search and in full screen matches its references."""
import re

import ui_session

w = ui_session.words("menu_screen_words.u")


def main(s):
    s.start()
    places = s.wait_line(re.escape(w.menu_screen_layout) + r" right_arrow (\d+),(\d+) search (\d+),(\d+) view (\d+)")
    arrow_x, arrow_y, box_x, box_y = (int(places.group(i)) for i in range(1, 5))
    s.check("the search box 10 pixels from the right edge, under the title bar", (box_x, box_y), (720 - 160 - 10, 41))
    s.wait_drawn(w.menu_screen_loaded)
    s.screenshot("frame")
    s.match("frame")

    s.click(arrow_x, arrow_y)
    s.check("a click on the right arrow scrolls the menu one step",
            s.wait_line(re.escape(w.menu_screen_menu_x) + r" (-?\d+)").group(1), "-50")
    s.wait_drawn(w.menu_screen_scrolled)
    s.screenshot("scrolled")
    s.match("scrolled")

    s.click(box_x + 40, box_y + 15)
    s.wait_drawn(w.menu_screen_box_built)
    s.type("abc")
    s.key("Return")
    s.check("Return searches for the typed text",
            s.wait_line(re.escape(w.menu_screen_search) + r" (.*)").group(1), "abc")

    s.click(box_x + 40, box_y + 15)
    s.type("abc")
    s.click(box_x + 140, box_y + 15)
    s.check("the icon searches for the same text",
            s.wait_line(re.escape(w.menu_screen_search) + r" (.*)").group(1), "abc")
    s.wait_drawn(w.menu_screen_searched)
    s.screenshot("searched")
    s.match("searched")

    s.key("F11")
    full = s.wait_line(re.escape(w.menu_screen_full) + r" search (\d+) close (\d+) (\d+)")
    width = int(full.group(3))
    s.check("full screen: the 60 pixel close button at the right, the search box 10 pixels left of it",
            (int(full.group(1)), int(full.group(2))), (width - 60 - 10 - 160, width - 60))
    s.wait_drawn(w.menu_screen_fullscreen)
    s.screenshot("fullscreen")
    s.match("fullscreen")
    s.stop()


ui_session.run(main)
