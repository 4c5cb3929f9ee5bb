"""The tooltip in a real window: hovering a target shows its tooltip a second later, 20 pixels below
the pointer; leaving the target hides it, and so does a click on the target; near the window's bottom right corner the panel stays 5
pixels inside the right edge and sits above the pointer; the screenshots match their references."""
import re

import ui_session

w = ui_session.words("tooltip_screen_words.u")
SHOWN = re.escape(w.tooltip_screen_shown) + r" (\d+) at (-?\d+),(-?\d+) panel (\d+)x(\d+) pointer (-?\d+),(-?\d+)"


def main(s):
    s.start()
    s.wait_line(re.escape(w.tooltip_screen_drawn))
    s.check("the window's drawn area", s.window_geometry()[2:], (480, 320))

    s.move(100, 60)
    s.wait_line(re.escape(w.tooltip_screen_entered) + " 31")
    shown = s.wait_line(SHOWN)
    s.check("the target's own tooltip", shown.group(1), "31")
    s.check("the pointer as the program sees it", shown.group(6, 7), ("100", "60"))
    s.check("20 below the pointer", shown.group(2, 3), ("100", "80"))
    s.screenshot("shown")
    s.match("shown")

    s.move(250, 160)
    s.wait_line(re.escape(w.tooltip_screen_left) + " 31")
    s.wait_line(re.escape(w.tooltip_screen_hidden))

    s.move(60, 50)
    s.wait_line(re.escape(w.tooltip_screen_entered) + " 31")
    s.wait_line(SHOWN)
    s.click(60, 50)
    after_click = s.wait_line("(" + re.escape(w.tooltip_screen_hidden) + "|" + re.escape(w.tooltip_screen_left) + ")")
    s.check("the click hides it while the pointer stays on the target", after_click.group(1), w.tooltip_screen_hidden)
    s.screenshot("clicked")
    s.match("clicked")
    s.move(250, 160)
    s.wait_line(re.escape(w.tooltip_screen_left) + " 31")

    s.move(430, 290)
    s.wait_line(re.escape(w.tooltip_screen_entered) + " 32")
    corner = s.wait_line(SHOWN)
    width, height = int(corner.group(4)), int(corner.group(5))
    s.check("the corner's tooltip", corner.group(1), "32")
    s.check("5 inside the right edge and above the pointer", (int(corner.group(2)), int(corner.group(3))),
            (480 - width - 5, 290 + 20 - height - 17))
    s.screenshot("corner")
    s.match("corner")
    s.stop()


ui_session.run(main)
