"""The page of a stored playlist of the player's own when the music database refuses its delete: a
click on Delete leaves the playlist listed, with its buttons, and the page says under them that
nothing was changed (reference)."""
import re

import ui_session

w = ui_session.words("playlist_delete_screen_words.u")


def main(s):
    s.start()
    m = s.wait_line(re.escape(w.playlist_screen_delete) + r" (\d+) (\d+)")
    delete = (int(m.group(1)), int(m.group(2)))
    s.wait_drawn(w.playlist_screen_listed)
    s.click(*delete)
    s.wait_drawn(w.playlist_screen_not_deleted)
    s.screenshot("not_deleted")
    s.match("not_deleted")
    s.stop()


ui_session.run(main)
