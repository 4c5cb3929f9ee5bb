"""The engine the user interface starts shows nothing on the desktop.

The real user interface starts in a fake HOME and, finding no engine, starts the real one beside
itself as users get it (without a user interface of its own). The engine runs without a window: a
mapped one would be pulled onto the screen by the window manager (openbox) with a title bar whose
close button ends the engine, and a program with a window loads the display's OpenGL stack (Mesa's
software renderer and its LLVM), tens of MiB the engine never draws with. (The rig names the xcb
platform for every program, which gives a windowless one the display's services; that the engine
loads no display where no platform is named is checked by startup/windowless_on_desktop.) Checked
from outside, through the X server and the window manager:

- the engine made no window, and the window manager manages the user interface's window only;
- with the user interface minimised the desktop is empty (one colour, no stray title bar), and the
  engine still answers the user interface's commands;
- with the user interface shown again and windowed, the desktop beside it is empty too (kept as a
  screenshot for looking at).
"""
import os
import re
import subprocess

import ui_session
from PIL import ImageGrab
from ui_session import wait_for
from engine_beside import P, WAIT, Watcher, engines

SCREEN = (1280, 800)
RESTORE_BUTTON = (1195, 15)  # in the maximised player's title bar, left of its close button


def engine_answers(watcher):
    """Sends the user interface's sync to the engine and waits for its reply."""
    start = len(watcher.packets())
    watcher.command(P.cmd_sync)
    watcher.wait_packet("the engine's sync reply", P.eng(P.eng_sync), start)


def x_windows_of(pid):
    """The X windows that name the process as their owner (_NET_WM_PID), shown or not."""
    return subprocess.run(["xdotool", "search", "--pid", str(pid)], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.split()


def managed_pids():
    """The owner process of every window the window manager manages (wmctrl -l -p)."""
    listed = subprocess.run(["wmctrl", "-l", "-p"], stdout=subprocess.PIPE, text=True, check=True).stdout
    return sorted(int(line.split()[2]) for line in listed.splitlines() if line.strip())


def desktop_grab(s):
    return ImageGrab.grab(xdisplay=s.display).convert("RGB")


def close_button_drawn(s):
    """Whether the player has drawn its close button (light on the dark title bar) at the right
    edge of its window as it is now: a window just resized still shows its old layout."""
    x, y, width, _ = s.window_geometry()
    button = desktop_grab(s).crop((x + width - 45, y + 5, x + width - 20, y + 25))
    return max(min(pixel) for pixel in button.getdata()) > 150


def main(s):
    watcher = Watcher(s.log, s.work)
    try:
        s.start()
        s.wait_line(re.escape(P.log_no_engine))
        wait_for("an engine started", lambda: len(engines()) == 1)
        engine = engines()[0]
        wait_for("the engine online", lambda: watcher.heard(P.engine_text_online) > 0, timeout=WAIT)
        # The engine answers from its frame loop: its start, a window included if it made one, is over.
        engine_answers(watcher)
        # The window manager takes requests in the order the X server had them: once it has
        # minimised the user interface's window, it has seen whatever the engine asked before its
        # answer.
        s.xdotool("windowminimize", "--sync", s.window)

        s.check("the engine made no window", x_windows_of(engine), [])
        s.check("the window manager manages the user interface's window only",
                managed_pids(), [s.program.process.pid])
        desktop = desktop_grab(s)
        desktop.save(os.path.join(s.results, "desktop_minimised.png"))
        s.check("with the user interface minimised the desktop shows nothing",
                desktop.getcolors(1) is not None, True)

        engine_answers(watcher)
        s.check("the engine still runs", engines(), [engine])

        # The player shown again, then windowed with its own restore button, as the user does: the
        # screen's bottom left corner, where the window manager put the engine's window, shows.
        s.xdotool("windowactivate", "--sync", s.window)
        s.click(*RESTORE_BUTTON)
        wait_for("the player windowed", lambda: s.window_geometry()[2:] != SCREEN, WAIT)
        wait_for("the windowed player drawn", lambda: close_button_drawn(s), WAIT)
        x, y, width, height = s.window_geometry()
        desktop = desktop_grab(s)
        desktop.save(os.path.join(s.results, "desktop_with_player.png"))
        desktop.paste((0, 0, 0), (x, y, x + width, y + height))
        s.check("beside the player the desktop shows nothing", desktop.getcolors(1) is not None, True)
        s.check("still no window of the engine", x_windows_of(engine), [])

        s.stop()
        wait_for("the engine ended with the user interface", lambda: engines() == [])
    finally:
        watcher.close()


ui_session.run(main)
