"""A first start of the user interface with page=radiotime against the real engine and the fake radio
directory, at 1280 x 800, through the screen:

- the radio section opens on its world view, the world tab and the radio's entry of the main
  navigation lit, and stays on the screen once the music database is there (the start no longer
  falls back to the home screen);
- the browse panel's see-all row opens the station list of the nearby stations under its title,
  the world tab still lit (against its reference);
- a row's play icon plays its station: the engine reports it playing, the row and the transport bar
  show it;
- the back-to-map button returns to the world view; the home button then hides the section.
"""
from ui_session import wait_for
from engine_beside import WAIT, bar_moving
import radio_section_fixture as F
import ui_session

SEE_ALL = (1032, 297)
SECOND_ROW_PLAY = (37, 249)
BACK_TO_MAP = (1175, 87)
EMPTY_SPOT = (700, 700)


def main(s):
    directory, watcher, engine = F.start_radio_beside(s, args=["page=radiotime"])
    try:
        wait_for("the window filling the screen", lambda: s.window_geometry()[2:] == F.SCREEN, WAIT)
        # The page opens as the window is built, before the program has found the engine.
        wait_for("the radio's submenu drawn", lambda: F.submenu_drawn(s.grab()), WAIT)
        wait_for("the window still", lambda: F.settled(s), WAIT)
        s.screenshot("start")
        s.check("the start shows the radio, its world tab lit", F.lit(s.grab()), ["world"])
        shown = [line for line in s.program.lines if F.RADIO.music_radio_log_shown + F.SUB_VIEWS.view_radio_world in line]
        left = [line for line in s.program.lines if F.RADIO.music_radio_log_left in line]
        s.check("the radio showed its world view and never left the screen on the way", (len(shown) > 0, left), (True, []))
        s.click(*SEE_ALL)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_list), WAIT)
        s.wait_line(F.filled_line("music_radio_list_view", 2), WAIT)
        s.move(*EMPTY_SPOT)
        wait_for("the station list still", lambda: F.settled(s), WAIT)
        s.screenshot("list")
        s.match("list")
        s.check("the station list keeps the world tab lit", F.lit(s.grab()), ["world"])

        start = len(watcher.packets())
        s.click(*SECOND_ROW_PLAY)
        F.wait_playing(watcher, "s-local2", start)
        s.move(*EMPTY_SPOT)
        wait_for("the playing row still", lambda: F.settled(s, (bar_moving(F.SCREEN),)), WAIT)
        s.screenshot("list_playing")
        s.match("list_playing", masked=[bar_moving(F.SCREEN)])

        s.click(*BACK_TO_MAP)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_world), WAIT)
        s.check("back to the map: the world tab lit", F.lit(s.grab()), ["world"])
        F.leave_for_home(s)
        s.stop()
    finally:
        F.close_all(directory, watcher, engine)


ui_session.run(main)
