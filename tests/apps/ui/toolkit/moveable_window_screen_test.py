"""The movable window on a real window: its look matches the reference; a drag of its left edge by
-30 pixels widens it by 30 and keeps its right edge in place; a drag on its body does nothing; a drag
on its header moves it by the drag, and the moved, widened window matches its reference too; a click
on its close button reaches the window."""
import re

import ui_session

w = ui_session.words("moveable_window_screen_words.u")
RELEASED = re.escape(w.movable_released) + r" (-?\d+),(-?\d+) (\d+)x(\d+)"
# Where the screen program puts the window, and its header's height.
LEFT, TOP, WIDTH, HEIGHT, HEADER = 150, 90, 420, 300, 60


def rectangle(match):
    return tuple(int(v) for v in match.group(1, 2, 3, 4))


def main(s):
    s.start()
    s.wait_drawn()
    s.screenshot("window")
    s.match("window")

    # The left edge handle: 20 pixels wide at the window's left, between the corner handles.
    s.drag(LEFT + 8, TOP + 150, LEFT + 8 - 30, TOP + 150)
    widened = rectangle(s.wait_line(RELEASED))
    s.check("the left edge dragged by -30: 30 wider, moved left by 30", widened, (LEFT - 30, TOP, WIDTH + 30, HEIGHT))
    s.check("the right edge stays in place", widened[0] + widened[2], LEFT + WIDTH)

    # The body below the header takes no drag.
    s.drag(LEFT + 200, TOP + 150, LEFT + 260, TOP + 190)
    s.check("a drag on the body leaves the window", rectangle(s.wait_line(RELEASED)), widened)

    # The header below the top edge's handle, left of the buttons.
    x, y = widened[0] + 150, widened[1] + 40
    s.drag(x, y, x + 60, y + 40)
    moved = rectangle(s.wait_line(RELEASED))
    s.check("a drag on the header moves the window by the drag", moved, (widened[0] + 60, widened[1] + 40) + widened[2:])
    s.wait_drawn(w.movable_state_released)
    s.screenshot("moved")
    s.match("moved")

    # The close button: the right-most, 19 pixels in from the right edge, 13 down.
    s.click(moved[0] + moved[2] - 19 - 20, moved[1] + 13 + 20)
    s.wait_line(re.escape(w.movable_exit))
    s.stop()


ui_session.run(main)
