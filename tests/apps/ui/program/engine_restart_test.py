"""The user interface when the engine that plays is killed: a command to it starts a new engine at
once, every screen takes the new engine's state (nothing playing, nothing queued), and the transport
bar works at once for the next queue.

The engine runs beside the user interface in a fake HOME whose music folder holds three tracks (as
for transport_engine_test.py); the watcher hears every report an engine sends the user interface and
sets queues as the screens do. The first track plays, the engine is killed (SIGKILL, as a crash),
and then:

- a click on pause reaches no engine: the proxy says so and the user interface starts a new engine;
- once it is online the window shows nothing playing: no transport bar with a frozen pause and
  progress, an empty now-playing panel (screenshot);
- a new queue plays on the new engine, and pause and next on the bar work at once.
"""
import os
import re
import signal

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, start_beside
import transport_bar as bar

PROTOCOL = ui_session.words(os.path.join(APPS, "common", "engine_protocol.u"))


def kill_engine(s, watcher, engine):
    """SIGKILL to the engine that plays, then a click on pause; returns once the user interface
    has taken the new engine's empty queue."""
    online_before = watcher.heard(P.engine_text_online)
    engine.process.send_signal(signal.SIGKILL)
    engine.close()
    bar.click(s, bar.ACTION)
    s.wait_line(re.escape(PROTOCOL.log_engine_not_reached), timeout=WAIT)
    wait_for("a new engine online", lambda: watcher.heard(P.engine_text_online) > online_before, WAIT)
    s.wait_line(re.escape(bar.APP.music_app_log_queue + "0"), timeout=WAIT)


def main(s):
    bar.make_tracks(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        bar.queue_and_play(s, watcher, engine)
        packets = len(watcher.packets())
        kill_engine(s, watcher, engine)
        # The new engine answers the user interface's sync with its controls.
        watcher.wait_packet("the new engine's controls", {P.packet_key_engine: P.eng_sync}, packets)
        s.screenshot("nothing_playing")
        s.match("nothing_playing")
        bar.queue_and_play(s, watcher, engine)
        packets = len(watcher.packets())
        bar.click(s, bar.ACTION)
        bar.play_mode(watcher, P.play_mode_pause, "1", packets)
        packets = len(watcher.packets())
        bar.click(s, bar.NEXT)
        bar.play_mode(watcher, P.play_mode_play, "2", packets)
        s.check("pause and next work on the new engine", True, True)
        s.check("no runtime exception", [line for line in s.program.lines if bar.RUNTIME_EXCEPTION in line], [])
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
