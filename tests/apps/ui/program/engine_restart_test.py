"""The user interface when the engine that plays is killed: a command to it starts a new engine at
once, the new engine takes up the queue, and the transport bar shows it stopped and works at once.

The engine runs beside the user interface in a fake HOME whose music folder holds three tracks (as
for transport_engine_test.py); the watcher hears every report an engine sends the user interface.
The first track plays, the engine is killed (SIGKILL, as a crash), and then:

- a click on pause reaches no engine: the proxy says so and the user interface starts a new engine,
  which takes up the three entries of the queue;
- the bar shows play, its seek bar still at the start without the loading animation, and the
  queue's first track (screenshot; the title line, which turns to the artist and back, is masked);
- play starts the first track on the new engine, and next moves to the second.
"""
import os
import re
import signal

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, P, start_beside
import transport_bar as bar

PROTOCOL = ui_session.words(os.path.join(APPS, "common", "engine_protocol.u"))
# The bar's title line: it turns from the title to the artist every ten seconds.
TITLE_LINE = (bar.BAR_X + 164, bar.BAR_Y + 14, bar.BAR_X + 358, bar.BAR_Y + 38)


def kill_engine(s, watcher, engine):
    """SIGKILL to the engine that plays, then a click on pause; returns once a new engine is online
    and the user interface has handed it the queue."""
    online_before = watcher.heard(P.engine_text_online)
    engine.process.send_signal(signal.SIGKILL)
    engine.close()
    bar.click(s, bar.ACTION)
    s.wait_line(re.escape(PROTOCOL.log_engine_not_reached), timeout=WAIT)
    wait_for("a new engine online", lambda: watcher.heard(P.engine_text_online) > online_before, WAIT)
    s.wait_line(re.escape(PROTOCOL.log_engine_queue_taken_up + "3"), timeout=WAIT)


def main(s):
    bar.make_tracks(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        bar.queue_and_play(s, watcher, engine)
        packets = len(watcher.packets())
        kill_engine(s, watcher, engine)
        # The new engine answers the sync, sent after the queue's entries: it has taken them up then.
        watcher.wait_packet("the new engine's controls", {P.packet_key_engine: P.eng_sync}, packets)
        wait_for("the transport bar standing still", lambda: bar.bar_still(s), WAIT)
        bar.bar_screenshot(s, "stopped", masked=[TITLE_LINE])
        packets = len(watcher.packets())
        bar.click(s, bar.ACTION)
        bar.play_mode(watcher, P.play_mode_play, "1", packets)
        packets = len(watcher.packets())
        bar.click(s, bar.NEXT)
        bar.play_mode(watcher, P.play_mode_play, "2", packets)
        s.check("play and next work on the new engine", True, True)
        s.check("no runtime exception", [line for line in s.program.lines if bar.RUNTIME_EXCEPTION in line], [])
        s.stop()
    finally:
        engine.close()
        watcher.close()


ui_session.run(main)
