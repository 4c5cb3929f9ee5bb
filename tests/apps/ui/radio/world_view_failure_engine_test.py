"""The radio world view against the real engine and a fake radio directory that never answers: the
engine gives up on it, and the view's wait for the nearby stations ends, the panel and its spinner
gone from the globe and the line saying that the directory could not be reached in their place
(matched with its reference)."""
import ui_session
from radio_section_fixture import close_all, failed_line, open_radio, start_radio_beside, WAIT


def main(s):
    directory, watcher, engine = start_radio_beside(s, "--mode", "stall")
    try:
        open_radio(s)
        s.wait_line(failed_line("music_radio_world_view"), WAIT)
        s.check("a directory that never answers ends the wait", True, True)
        s.screenshot("failed")
        s.match("failed")
        s.stop()
    finally:
        close_all(directory, watcher, engine)


ui_session.run(main)
