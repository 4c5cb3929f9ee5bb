"""The window frame under a window manager: F11 makes the window cover the screen, one pixel taller
(a normal window the frame calls full screen), and F11 again puts it back; the window moved by its
title bar and resized by its corner is stored at quit and opens there at the next start; and the
frame's first look matches its reference."""
import re
import time

import ui_session

w = ui_session.words("window_frame_words.u")
SCREEN = (1024, 768)
FIRST_DISPLAY = "\\\\.\\DISPLAY1"      # the runtime's name of the first display


def settled_geometry(s, wanted, timeout=10):
    """The window's geometry once it equals `wanted`, or the last one seen after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        got = s.window_geometry()
        if got == wanted or time.monotonic() > deadline:
            return got
        time.sleep(0.05)


def changed_geometry(s, before, timeout=10):
    """The window's geometry once it differs from `before` and has stayed the same for a moment."""
    deadline = time.monotonic() + timeout
    last = before
    while time.monotonic() < deadline:
        got = s.window_geometry()
        if got != before and got == last:
            return got
        last = got
        time.sleep(0.1)
    return last


def main(s):
    s.start()
    s.check("a first start finds nothing stored", s.wait_line(re.escape(w.frame_stored) + "(.*)").group(1),
            " window_x= window_y= window_width= window_height= window_display= window_state=")
    s.wait_line(re.escape(w.frame_drawn))
    windowed = s.window_geometry()
    s.check("a first start opens at the work area's corner with the default size", windowed, (0, 0, 800, 600))
    s.screenshot("windowed")
    s.match("windowed")

    s.key("F11")
    s.wait_line(re.escape(w.frame_entered_fullscreen))
    s.check("F11: the window covers the screen, one pixel taller",
            settled_geometry(s, (0, 0, SCREEN[0], SCREEN[1] + 1)), (0, 0, SCREEN[0], SCREEN[1] + 1))
    s.key("F11")
    s.wait_line(re.escape(w.frame_left_fullscreen))
    s.check("F11 again: back at its windowed place", settled_geometry(s, windowed), windowed)

    # The title bar is the caption: dragging it moves the window (the desktop's move).
    s.drag(300, 20, 400, 120, steps=10)
    moved = changed_geometry(s, windowed)
    s.check("dragging the title bar moves the window by the drag", moved, (100, 100, 800, 600))
    # The bottom-right corner is a resize band.
    s.drag(798, 598, 738, 558, steps=10)
    resized = changed_geometry(s, moved)
    s.check("dragging the corner resizes the window", resized, (100, 100, 740, 560))
    s.stop()

    s.start()
    s.check("the quit stored the window's place and size on its display",
            s.wait_line(re.escape(w.frame_stored) + "(.*)").group(1),
            " window_x=100 window_y=100 window_width=740 window_height=560 window_display=%s window_state=0"
            % FIRST_DISPLAY)
    s.wait_line(re.escape(w.frame_drawn))
    s.check("the next start opens the window where it was", settled_geometry(s, resized), resized)
    s.stop()


ui_session.run(main)
