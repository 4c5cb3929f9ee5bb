"""The transport bar of the user interface against the real engine, watched from the engine's side.

The engine runs beside the user interface in a fake HOME whose music folder holds three tracks of
forty seconds; its log (every command it receives, with its own uptime) is read here, and a peer
of the test's own provides the user interface's receiver service too, so it hears every report the
engine sends the user interface. Through the bar:

- two quick clicks on play/pause reach the engine as one command;
- next and previous move the engine to the next and the previous track of the queue;
- a press, drag and release on the seek bar seeks once, on the release, to the released place;
- dragging the volume slider sends the volume at most every 200 ms while pressed and the final
  value on the release;
- a track without a duration (a radio station) leaves the seek bar where it is, a click on it
  sends nothing, and both programs keep running.
"""
import os
import re
import sqlite3
import time

import ui_session
from ui_session import wait_for
from PIL import ImageChops
from engine_beside import WAIT, P, start_beside
from transport_bar import (ACTION, NEXT, PREVIOUS, RUNTIME_EXCEPTION, SEEK_LEFT, SEEK_WIDTH, SEEK_Y,
                           SLIDER_LEFT, SLIDER_WIDTH, SLIDER_Y, TRACK_MS, TRACKS, VOLUME,
                           bar_screenshot, click, make_tracks, play_mode, queue_and_play, ui_took_play_mode)


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    make_tracks(os.path.join(music, "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        queue_and_play(s, watcher, engine)
        play_pause(s, watcher, engine)
        next_and_previous(s, watcher, engine)
        seek(s, watcher, engine)
        volume(s, watcher, engine)
        station(s, watcher, engine)
        s.check("the engine still runs", engine.running(), True)
        s.stop()
    finally:
        engine.close()
        watcher.close()




def play_pause(s, watcher, engine):
    """Two quick clicks (a double click) on play/pause: one pause reaches the engine; the next
    click, on next, is ordered after anything the second click sent."""
    start = len(engine.commands())
    packets = len(watcher.packets())
    s.move(ACTION[0] + 4, ACTION[1])
    s.xdotool("click", "--repeat", 2, "--delay", 10, 1)
    play_mode(watcher, P.play_mode_pause, "1", packets)
    packets = len(watcher.packets())
    click(s, NEXT)
    play_mode(watcher, P.play_mode_play, "2", packets)
    sent = [pairs[P.packet_key_command] for _, pairs in engine.commands()[start:]]
    s.check("two quick clicks on play/pause reach the engine as one pause",
            [c for c in sent if c in (P.cmd_play, P.cmd_pause)], [P.cmd_pause])


def next_and_previous(s, watcher, engine):
    """Next and previous step the engine through the queue, one command each."""
    for button, command, track_id in ((PREVIOUS, P.cmd_prev_track, "1"), (NEXT, P.cmd_next_track, "2")):
        start = len(engine.commands())
        packets = len(watcher.packets())
        click(s, button)
        play_mode(watcher, P.play_mode_play, track_id, packets)
        sent = [pairs[P.packet_key_command] for _, pairs in engine.commands()[start:]]
        s.check(f"{command} plays track {track_id} of the queue", sent.count(command), 1)


def seek(s, watcher, engine):
    """A press, a drag across the seek bar and a release: one seek, to the released place."""
    start = len(engine.commands())
    packets = len(watcher.packets())
    pressed, released = 40, 150
    s.drag(SEEK_LEFT + pressed, SEEK_Y, SEEK_LEFT + released, SEEK_Y, steps=12)
    answer = watcher.wait_packet("the engine reports the new position", P.ack(P.ack_play_position_changed), packets)
    # A pause clicked next is ordered after anything the drag sent; play goes on afterwards.
    packets = len(watcher.packets())
    click(s, ACTION)
    play_mode(watcher, P.play_mode_pause, "2", packets)
    ui_took_play_mode(s, P.play_mode_pause, "2")
    packets = len(watcher.packets())
    click(s, ACTION)
    play_mode(watcher, P.play_mode_play, "2", packets)
    seeks = engine.received(P.cmd_seek_to, start)
    s.check("the drag seeks once", len(seeks), 1)
    wanted = TRACK_MS * released / SEEK_WIDTH
    position = float(seeks[0][1][P.packet_key_pos])
    # Two pixels either side: the pointer's place on the bar is rounded twice on its way.
    s.check("to the place of the release", abs(position - wanted) <= 2 * TRACK_MS / SEEK_WIDTH, True)
    s.check("and the engine plays from there", abs(float(answer[P.packet_key_value]) - position) <= 1, True)


def volume(s, watcher, engine):
    """A slow drag of the volume slider: the volume reaches the engine at most every 200 ms while the
    slider is held, and its final value on the release."""
    box = (PREVIOUS[0] - 15, PREVIOUS[1] - 15, PREVIOUS[0] + 15, PREVIOUS[1] + 15)
    playback = s.grab().crop(box)
    click(s, VOLUME)
    bar_screenshot(s, "volume_face")
    start = len(engine.commands())
    steps, pause = 40, 0.05
    x0, x1 = SLIDER_LEFT + 60, SLIDER_LEFT + 200
    left, top, _, _ = s.window_geometry()
    words = ["mousemove", "--sync", left + x0, top + SLIDER_Y, "mousedown", 1]
    for step in range(1, steps + 1):
        words += ["sleep", pause, "mousemove", "--sync", left + x0 + (x1 - x0) * step // steps, top + SLIDER_Y]
    began = time.monotonic()
    s.xdotool(*words, "mouseup", 1)
    held = time.monotonic() - began
    wanted = (x1 - SLIDER_LEFT) / SLIDER_WIDTH

    def final():
        volumes = engine.received(P.cmd_set_volume, start)
        return volumes and abs(float(volumes[-1][1][P.packet_key_volume]) - wanted) < 0.01
    wait_for("the final volume reaches the engine", final)
    volumes = engine.received(P.cmd_set_volume, start)
    gaps = [later[0] - earlier[0] for earlier, later in zip(volumes, volumes[1:])]
    print(f"note: {len(volumes)} volumes in {held:.2f} s of holding, {steps} moves; the engine's gaps (ms): {gaps}")
    s.check("the slider sends while it is held", len(volumes) >= 3, True)
    # One more for a release the user interface takes late on a loaded machine.
    s.check("at most one volume every 200 ms of holding, and the final one",
            len(volumes) <= int(held / 0.2) + 3, True)

    # A touch outside the bar gives the playback face back, its previous button where the mute
    # button stood.
    s.click(1280 // 2, 800 // 2)
    wait_for("the playback face back",
             lambda: ui_session.differing_pixels(s.grab().crop(box), playback, ui_session.DEFAULT_TOLERANCE)[0] == 0)


STATION = "s12345"


def add_station(path):
    """A station of the radio directory in the engine's music database whose stream is the file:
    a station's record has no duration, whatever it plays."""
    settings = [os.path.join(folder, "settings.db") for folder, _, files in os.walk(os.environ["HOME"])
                if "settings.db" in files]
    with sqlite3.connect(settings[0]) as db:
        active = db.execute("SELECT [value] FROM [settings] WHERE [name] = 'active_db'").fetchone()[0]
    with sqlite3.connect(active, timeout=WAIT) as db:
        db.execute("INSERT INTO [radio_stations] ([name], [radio_id], [url], [subtext]) VALUES (?, ?, ?, ?)",
                   ("Test Station", STATION, path, "Tests"))


def seek_strip(s):
    """The seek bar's picture."""
    return s.grab().crop((SEEK_LEFT, SEEK_Y - 4, SEEK_LEFT + SEEK_WIDTH, SEEK_Y + 4))


def station(s, watcher, engine):
    """A radio station: no duration, so the seek bar stays at its start while the station plays on,
    a click on it seeks nothing, and both programs go on."""
    add_station(TRACKS[0])
    start = len(engine.commands())
    packets = len(watcher.packets())
    watcher.command(P.cmd_set_track_queue, track_id=STATION, source=P.source_radio)
    watcher.command(P.cmd_jump_to, track_id=STATION, start_playback="1")
    played = play_mode(watcher, P.play_mode_play, STATION, packets)
    s.check("the station comes without a duration", played.get(P.packet_key_duration), "0")

    def positions():
        return [float(p[P.packet_key_pos]) for p in watcher.packets()[packets:]
                if p.get(P.packet_key_acknowledge) == P.ack_update_position]
    wait_for("the station's position reported", lambda: any(pos > 0 for pos in positions()))
    # The first position after the start stops the bar's loading animation; one report later the user
    # interface has drawn that, so the picture taken now is the bar standing still.
    first = len(positions())
    wait_for("one more position reported", lambda: len(positions()) >= first + 1)
    before = seek_strip(s)
    reported = len(positions())
    # The bar asks for the position every second: two more reports, and it has asked at least once.
    wait_for("two more positions reported", lambda: len(positions()) >= reported + 2)
    s.check("the seek bar stands still while the station plays",
            ImageChops.difference(before, seek_strip(s)).getbbox(), None)

    click(s, (SEEK_LEFT + SEEK_WIDTH * 3 // 4, SEEK_Y))
    packets = len(watcher.packets())
    click(s, ACTION)
    play_mode(watcher, P.play_mode_pause, STATION, packets)
    s.check("a click on the seek bar sends nothing, play/pause goes on",
            [pairs[P.packet_key_command] for _, pairs in engine.commands()[start:]
             if pairs[P.packet_key_command] in (P.cmd_seek_to, P.cmd_pause)], [P.cmd_pause])
    bar_screenshot(s, "station")
    s.check("both programs still run", (s.program.ended(), engine.running()), (False, True))
    s.check("neither met a runtime exception",
            [line for line in s.program.lines + engine.snapshot() if RUNTIME_EXCEPTION in line], [])


ui_session.run(main)
