"""The queue after the engine that plays was killed, when another program sets the new engine's
queue before the user interface hands over the old one: the queue is the one that program set, once,
with one row playing, and the user interface's hand-over is not appended to it.

The engine runs beside the user interface in a fake HOME whose music folder holds three tracks (as
for engine_restart_test.py); the watcher stands for the other program. The user interface is held
(SIGSTOP) from the moment it has started the new engine until that program has set its queue and
plays, so that the hand-over comes second, then lets go.
"""
import os
import re
import signal

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, engines, query, start_beside
import transport_bar as bar

PROTOCOL = ui_session.words(os.path.join(APPS, "common", "engine_protocol.u"))


def main(s):
    bar.make_tracks(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    held = False
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        bar.queue_and_play(s, watcher, engine)
        online_before = watcher.heard(P.engine_text_online)
        engine.process.send_signal(signal.SIGKILL)
        engine.close()
        bar.click(s, bar.ACTION)
        s.wait_line(re.escape(PROTOCOL.log_engine_not_reached), timeout=WAIT)
        wait_for("the new engine started", lambda: engines(), WAIT)
        s.program.process.send_signal(signal.SIGSTOP)
        held = True
        s.check("the user interface held before it handed over the queue",
                [line for line in s.program.lines if PROTOCOL.log_engine_queue_taken_up in line], [])
        wait_for("the new engine online", lambda: watcher.heard(P.engine_text_online) > online_before, WAIT)

        packets = len(watcher.packets())
        watcher.command(P.cmd_clear_queue)
        watcher.command(P.cmd_set_track_queue, track_id="1,2,3", source=P.source_local)
        watcher.command(P.cmd_jump_to, track_id="2", start_playback="1")
        bar.play_mode(watcher, P.play_mode_play, "2", packets)

        packets = len(watcher.packets())
        s.program.process.send_signal(signal.SIGCONT)
        held = False
        s.wait_line(re.escape(PROTOCOL.log_engine_queue_taken_up + "3"), timeout=WAIT)
        # The user interface asks for the engine's controls after the hand-over: once they are
        # answered, the engine has had the hand-over.
        watcher.wait_packet("the new engine's controls", {P.packet_key_engine: P.eng_sync}, packets)
        s.check("the queue that program set, once, its second track playing",
                query("SELECT [track_id], [playing] FROM [track_queue] ORDER BY [id]"),
                [("1", 0), ("2", 1), ("3", 0)])
        s.check("no runtime exception", [line for line in s.program.lines if bar.RUNTIME_EXCEPTION in line], [])
        s.stop()
    finally:
        if held:
            s.program.process.send_signal(signal.SIGCONT)
        engine.close()
        watcher.close()


ui_session.run(main)
