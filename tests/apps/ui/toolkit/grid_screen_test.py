"""The grid screen worked from outside: a mouse drag scrolls the list with the pointer and it coasts
on after the release; the wheel coasts the later tracks into view; Ctrl and the wheel zoom the
cells, and past a width the columns reflow from two to one and back; End, Home, Page Down and Page
Up jump and page as the grid's keys do; the arrow keys move the highlight down the realised rows and
scroll the list on at its last row; and screenshots of the list and of its scroll bar with the
handle shown under the mouse match their references."""
import re

import ui_session

w = ui_session.words("grid_screen_words.u")

SETTLED = re.escape(w.grid_settled) + r" pos (-?\d+) top (\d+) width (\d+) columns (\d+) bar (\w+)"
RELEASED = re.escape(w.grid_released) + r" pos (-?\d+) velocity (-?[\d.e+-]+)"
BAR = (472, 120)         # over the scroll bar, 8 pixels inside the window's right edge


def paced_drag(s, x, y0, y1, steps, pause):
    """A drag as a hand makes it: the pointer moves in steps with a pause after each (seconds), so
    that the program sees the finger's speed over several frames, and lets go at the end."""
    words = ["mousemove", "--sync", *s.at(x, y0), "mousedown", 1]
    for step in range(1, steps + 1):
        words += ["sleep", pause, "mousemove", "--sync", *s.at(x, y0 + (y1 - y0) * step // steps)]
    s.xdotool(*words, "mouseup", 1)


def settled(s):
    m = s.wait_line(SETTLED)
    return {"pos": int(m.group(1)), "top": int(m.group(2)), "width": int(m.group(3)),
            "columns": int(m.group(4)), "bar": m.group(5)}


def main(s):
    s.start()
    s.wait_drawn()
    x, y, width, height = s.window_geometry()
    s.check("the screen's drawn area", (width, height), (480, 320))
    s.screenshot("grid_top")
    s.match("grid_top")

    paced_drag(s, 200, 280, 80, steps=10, pause=0.015)
    released = s.wait_line(RELEASED)
    at_release, velocity = int(released.group(1)), float(released.group(2))
    rest = settled(s)
    s.check("a mouse drag up moves the list with the pointer", at_release >= 150, True)
    s.check("and lets it go coasting on", (velocity < 0, rest["pos"] > at_release), (True, True))

    s.wheel(200, 160, -2)
    wheeled = settled(s)
    s.check("two notches of the wheel towards the user bring later tracks", wheeled["pos"] > rest["pos"], True)

    s.xdotool("keydown", "ctrl")
    s.wheel(200, 160, 10)
    s.xdotool("keyup", "ctrl")
    zoomed = settled(s)
    s.check("Ctrl and ten notches away from the user widen the cells by 30, reflowed into one column",
            (zoomed["width"], zoomed["columns"]), (242, 1))
    s.xdotool("keydown", "ctrl")
    s.wheel(200, 160, -10)
    s.xdotool("keyup", "ctrl")
    back = settled(s)
    s.check("ten notches back give two columns of 212 again", (back["width"], back["columns"]), (212, 2))

    s.key("End")
    end = settled(s)
    s.check("End shows the last tracks", end["top"] > 10000, True)
    s.key("Home")
    s.check("Home returns to the top", settled(s)["pos"], 0)
    s.key("Next")
    s.check("Page Down moves a page (and the pixel after it)", settled(s)["pos"], 321)
    s.key("Prior")
    s.check("Page Up moves the page back", settled(s)["pos"], 2)
    s.key("Home")
    settled(s)

    s.key("Down")
    first = s.wait_line(re.escape(w.grid_highlight) + r" (\d+)")
    s.key("Down Down Down Down Down Down Down Down")
    for _ in range(7):
        s.wait_line(re.escape(w.grid_highlight) + r" (\d+)")
    scrolled = settled(s)
    s.check("the arrow keys move the highlight down the rows and scroll on at the last one",
            (int(first.group(1)) > 0, scrolled["pos"] > 0), (True, True))
    s.key("Home")
    settled(s)

    s.move(*BAR)
    s.wait_drawn(w.grid_handle_shown)
    s.screenshot("grid_scroll_bar")
    s.match("grid_scroll_bar")
    s.stop()


ui_session.run(main)
