"""The radio section's genres against the real engine and the fake radio directory, at 1280 x 800,
through the screen:

- the radio button opens the world view with the world tab lit and the radio's entry of the main
  navigation lit;
- the genres tab lights its tab and shows the directory's three genres as tiles, names with quotes,
  "&" and non-ASCII letters as the directory sent them (against its reference);
- the rock tile opens its genre: the heading names it, its two stations stand in the table with the
  place column, its one named sub-genre as a button at the right, the genres tab still lit (against its
  reference);
- a station row's play icon plays the station: the engine reports it playing and the transport bar
  shows it;
- the first sub-genre's button opens it under the genre it came from: the directory lists nothing
  for it, and the view says so (against its reference); back returns to the rock genre;
- the directory stalls: the jazz tile's genre waits until the engine gives up, then the view says the
  directory could not be reached, the spinner gone (against its reference);
- the world tab lights its tab again, and the home button hides the section and its submenu.

The section tells the log which sub-view it showed and when it left the screen, the lists when they
are filled or failed.
"""
from PIL import Image

from ui_session import wait_for
from engine_beside import WAIT, bar_moving
import radio_section_fixture as F
import ui_session

FIRST_TILE = (122, 280)
SECOND_TILE = (332, 280)
FIRST_ROW_PLAY = (37, 208)
FIRST_SUB_GENRE = (1120, 265)
EMPTY_SPOT = (700, 700)


def still(s, name, masked=(), compare=True):
    """The screen, the pointer out of the way, once it stands still: its screenshot, against the
    reference unless compare is false."""
    s.move(*EMPTY_SPOT)
    wait_for(name + " drawn and still", lambda: F.settled(s, masked), WAIT)
    s.screenshot(name)
    if compare:
        s.match(name, masked=list(masked))


def main(s):
    directory, watcher, engine = F.start_radio_beside(s)
    try:
        F.open_radio(s)
        wait_for("the radio's submenu drawn", lambda: F.submenu_drawn(s.grab()), WAIT)
        s.check("the radio opens on the world view, its tab lit", F.lit(s.grab()), ["world"])

        F.open_tab(s, "genres", F.SUB_VIEWS.view_radio_genres)
        s.wait_line(F.filled_line("music_radio_genres_view", len(F.GENRES)), WAIT)
        still(s, "genres")
        s.check("the genres tab lit", F.lit(Image.open(s.screenshot("genres_lit"))), ["genres"])

        s.click(*FIRST_TILE)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_selected_genre), WAIT)
        s.wait_line(F.filled_line("music_radio_selected_genre_view"), WAIT)
        still(s, "rock")
        s.check("a genre keeps the genres tab lit", F.lit(s.grab()), ["genres"])

        start = len(watcher.packets())
        s.click(*FIRST_ROW_PLAY)
        F.wait_playing(watcher, "s-local2", start)
        still(s, "rock_playing", masked=(bar_moving(F.SCREEN),), compare=False)

        s.click(*FIRST_SUB_GENRE)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_selected_sub_genre + "-Classic-Rock"), WAIT)
        s.wait_line(F.filled_line("music_radio_selected_genre_view", 0), WAIT)
        still(s, "classic_rock", masked=(bar_moving(F.SCREEN),))
        s.click(*F.BACK_ARROW)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_selected_genre), WAIT)
        s.wait_line(F.filled_line("music_radio_selected_genre_view"), WAIT)

        directory.set_mode("stall")
        F.open_tab(s, "genres", F.SUB_VIEWS.view_radio_genres)
        s.wait_line(F.filled_line("music_radio_genres_view", len(F.GENRES)), WAIT)
        s.click(*SECOND_TILE)
        s.wait_line(F.shown_line(F.SUB_VIEWS.view_radio_selected_genre), WAIT)
        s.wait_line(F.failed_line("music_radio_selected_genre_view"), WAIT)
        still(s, "jazz_failed", masked=(bar_moving(F.SCREEN),))
        directory.set_mode("normal")

        F.open_tab(s, "world", F.SUB_VIEWS.view_radio_world)
        wait_for("the world tab lit again", lambda: F.lit(s.grab()) == ["world"], WAIT)
        F.leave_for_home(s)
        s.stop()
    finally:
        F.close_all(directory, watcher, engine)


ui_session.run(main)
