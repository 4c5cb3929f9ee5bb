"""A normal session of the user interface beside the real engine leaves no warning in either log.

The engine broadcasts bare texts to every program of the user (the hover list it writes at each
change of track among them); the user interface must let those pass quietly rather than read them
as broken message pieces, and its start must run no statement on a database it never opened. Two
tracks are played in a row; then a malformed piece sent to the user interface is still reported, so
that the quiet is the readers telling bare texts from pieces, not the log being silent.
"""
import os
import re
import sys

import ui_session
from engine_beside import WAIT, WIRE, P, start_beside

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fixtures"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import make_library  # noqa: E402

# What a normal session must never log: a bare text read as a piece, the piece count of that
# misread, and a statement on a database connection that names no file.
WARNINGS = ("Invalid packet received", "Dropped piece", "Statement failed", "no database file is named")
# The endpoint's line for a bare text it lets pass.
LET_PASS = re.escape("[COM_PROVIDER] - Not a message piece, let pass")


def make_tracks(folder):
    """Two short tagged tracks of one album."""
    album = os.path.join(folder, "Tester", "Quiet Album")
    os.makedirs(album)
    for number, title in enumerate(("First", "Second"), 1):
        make_library.encode(os.path.join(album, f"0{number} {title}.mp3"),
                            make_library.full_tags(title, "Tester", "Quiet Album", 2020, number, "Rock"),
                            seconds=20, frequency=300 + 100 * number)


def warnings_in(lines):
    return [line for line in lines if any(w in line for w in WARNINGS)]


def main(s):
    make_tracks(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        hover_list = P.suite_text_refresh_hover_list
        for track_id in ("1", "2"):
            start = len(watcher.packets())
            broadcasts = watcher.heard_starting(hover_list)
            if track_id == "1":
                watcher.command(P.cmd_set_track_queue, track_id="1,2", source=P.source_local)
                watcher.command(P.cmd_jump_to, track_id="1", start_playback="1")
            else:
                watcher.command(P.cmd_next_track)
            watcher.wait_packet(f"the engine plays track {track_id}",
                                P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id=track_id), start)
            ui_session.wait_for(f"the hover list broadcast after track {track_id}",
                                lambda: watcher.heard_starting(hover_list) > broadcasts, WAIT)
            # The user interface has read the broadcast once it says it let it pass (the lines are
            # waited for in order, so this is the broadcast of this track).
            s.wait_line(LET_PASS + r'.*' + re.escape(hover_list), timeout=WAIT)
        s.check("no warning in the user interface's log", warnings_in(s.program.lines), [])
        s.check("no warning in the engine's log", warnings_in(engine.snapshot()), [])

        watcher.send(f"text={WIRE.com_service_gui}:1|{WIRE.com_service_gui}|77|0/1")
        s.check("a malformed piece is still reported",
                bool(s.wait_line(re.escape("Invalid packet received, wrong number of bits, expecting 6, got 4"),
                                 timeout=WAIT)), True)
        s.check("both programs still run", (s.program.ended(), engine.running()), (False, True))
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
