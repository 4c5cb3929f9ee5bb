"""The way in to the library's album grid for the tests against the real engine: the fixture library
(library_fixture.py) made, the engine beside it, the program started full screen at 1280 x 800 and
the library button clicked until the grid is shown."""
import os
import re

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, start_program_beside
from library_fixture import make_albums

LIB = ui_session.words(os.path.join(APPS, "ui", "library", "music_library.u"))
WORDS = ui_session.words(os.path.join(APPS, "ui", "toolkit", "view_words.u"))
SCREEN = (1280, 800)
LIBRARY_BUTTON = (240, 48)  # the title bar's library button at 1280 x 800


def open_album_grid(s):
    """The watcher and the engine (the caller closes them) once the album grid is shown."""
    watcher, engine = start_program_beside(s, make_albums)
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == SCREEN, WAIT)
        s.click(*LIBRARY_BUTTON)
        s.wait_line(re.escape(LIB.music_library_log_shown + WORDS.view_albums) + "$", WAIT)
    except BaseException:
        engine.close()
        watcher.close()
        raise
    return watcher, engine
