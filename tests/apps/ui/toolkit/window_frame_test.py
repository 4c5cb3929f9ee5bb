"""The window frame under a window manager: a first start opens maximised as a new settings file
says; F11 makes the window cover the screen, one pixel taller (a normal window the frame calls full
screen), and F11 again maximises it again; the restore button gives it its windowed place, whose
look matches its reference; the window resized by its corner and moved by its title bar is stored
at quit and opens there at the next start."""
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


def frame_drag(s, x0, y0, x1, y1, steps=10):
    """A drag by the frame: the press first, and the moves only once the program has had it (and
    asked the desktop to take over the pointer), so that the desktop sees the whole drag."""
    # The points on the screen are taken before the window moves under them.
    left, top, _, _ = s.window_geometry()
    s.press(x0, y0)
    s.wait_line(re.escape(w.frame_pressed))
    for step in range(1, steps + 1):
        s.xdotool("mousemove", "--sync", left + x0 + (x1 - x0) * step // steps, top + y0 + (y1 - y0) * step // steps)
    s.xdotool("mouseup", 1)


def main(s):
    # A first start finds the rows a new settings file is made with: maximised, the default size.
    s.start()
    s.check("a first start finds the new settings file's rows",
            s.wait_line(re.escape(w.frame_stored) + "(.*)").group(1),
            " window_x= window_y=0 window_width=1024 window_height=650 window_display= window_state=2")
    s.wait_line(re.escape(w.frame_drawn))
    screen = (0, 0) + SCREEN
    s.check("the stored maximised state maximises the window", settled_geometry(s, screen), screen)

    s.key("F11")
    s.wait_line(re.escape(w.frame_entered_fullscreen))
    cover = (0, 0, SCREEN[0], SCREEN[1] + 1)
    s.check("F11 from maximised: the window covers the screen, one pixel taller", settled_geometry(s, cover), cover)
    s.key("F11")
    s.wait_line(re.escape(w.frame_left_fullscreen))
    s.check("F11 again: maximised again", settled_geometry(s, screen), screen)

    # The restore button (left of the close button, 10 from the right edge) gives the window its
    # windowed place: the stored one.
    s.click(SCREEN[0] - 10 - 43 - 10 - 43 + 21, 15)
    s.wait_line(re.escape(w.frame_pressed))
    windowed = (0, 0, 1024, 650)
    s.check("the restore button puts the window at its windowed place", settled_geometry(s, windowed), windowed)
    s.screenshot("windowed")
    s.match("windowed")

    # The bottom-right corner is a resize band, the title bar the caption.
    frame_drag(s, 1021, 647, 821, 497)
    resized = changed_geometry(s, windowed)
    s.check("dragging the corner resizes the window by the drag", resized, (0, 0, 824, 500))
    frame_drag(s, 300, 20, 400, 120)
    moved = changed_geometry(s, resized)
    s.check("dragging the title bar moves the window by the drag", moved, (100, 100, 824, 500))
    # Dragged far smaller than it may be, the window stops at the frame's smallest size.
    frame_drag(s, moved[2] - 3, moved[3] - 3, 150, 100)
    smallest = changed_geometry(s, moved)
    s.check("the window is no smaller than 300 x 200", (smallest[:2], smallest[2:]), (moved[:2], (300, 200)))
    moved = smallest
    s.stop()

    s.start()
    s.check("the quit stored the window's place and size on its display, windowed",
            s.wait_line(re.escape(w.frame_stored) + "(.*)").group(1),
            " window_x=%d window_y=%d window_width=%d window_height=%d window_display=%s window_state=0"
            % (moved + (FIRST_DISPLAY,)))
    s.wait_line(re.escape(w.frame_drawn))
    s.check("the next start opens the window where it was", settled_geometry(s, moved), moved)
    s.stop()


ui_session.run(main)
