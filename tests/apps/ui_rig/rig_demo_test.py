"""The rig's own test: a click lands at the window point the rig names (right under the window
manager's decoration), reaches the program as the toolkit's touch of the mouse and lets go of it
again; a key arrives by its code, and so do a drag, the wheel and typed characters; the window's text is drawn with a real font; the program runs on
the test clock; and the screenshots before and after match their references."""
import os
import re

import ui_session

w = ui_session.words("rig_demo_words.u")


def main(s):
    s.start()
    s.wait_drawn()
    # The test runs on the fixed-step clock its registration sets: two frames, two steps. (The line
    # comes after the drawn one: the rig's handler of the frame is defined first.)
    clock = s.wait_line(re.escape(w.demo_clock) + r" (\d+)")
    s.check("the program's clock is the test clock", clock.group(1), str(2 * int(os.environ["QUOREL_FIXED_STEP"])))
    x, y, width, height = s.window_geometry()
    s.check("the window's drawn area", (width, height), (320, 240))
    s.screenshot("start")
    s.match("start")

    s.click(75, 90)
    down = s.wait_line(re.escape(w.demo_touch_down) + r" id (-?\d+) at (\d+),(\d+)")
    s.check("the press is the mouse's touch at the window point", down.group(1, 2, 3), ("-1", "75", "90"))
    up = s.wait_line(re.escape(w.demo_touch_up) + r" id (-?\d+) at (\d+),(\d+), slots free (\d+)")
    s.check("the release lets the touch go where it was pressed", up.group(1, 2, 3, 4), ("-1", "75", "90", "1"))
    s.wait_drawn(w.demo_left_box_pressed)

    s.key("b")
    s.check("the key b arrives with its code", s.wait_line(re.escape(w.demo_key_down) + r" (\d+)").group(1), "98")
    s.wait_drawn(w.demo_key_pressed)
    s.screenshot("after_input")
    s.match("after_input")

    # Past the screenshots: a drag, the wheel and typed characters reach the program too.
    s.drag(220, 60, 280, 120, steps=6)
    moves = s.wait_line(re.escape(w.demo_touch_moves) + r" (\d+) to (\d+),(\d+)")
    s.check("a drag moves the mouse's touch to where it ends", (int(moves.group(1)) > 0, moves.group(2, 3)),
            (True, ("280", "120")))
    s.wheel(100, 100, -2)
    turns = [s.wait_line(re.escape(w.demo_wheel) + r" (-?\d+) at (\d+),(\d+)") for _ in range(2)]
    # The runtime counts a notch towards the user (down) as a positive delta, a notch away as negative.
    s.check("two turns of the wheel down, over the window point",
            [t.group(1, 2, 3) for t in turns], [("120", "100", "100")] * 2)
    s.type("Az1")
    s.check("typed characters arrive in order", s.wait_line(re.escape(w.demo_typed) + r" .*Az1$") is not None, True)

    s.check("every font family the text asks for is installed",
            [line for line in s.program.lines if "unable to load font" in line], [])
    s.stop()


ui_session.run(main)
