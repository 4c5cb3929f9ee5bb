"""A long run of the player as a user keeps it open, with the faults of a normal life injected while it
plays: the engine killed three times, the settings database locked for 10 s, the music folder renamed
away and back. Run on demand (it is no ctest: it lasts SOAK_SECONDS, 1200 unless set):

    SDL_AUDIODRIVER=dummy tools/run_ui_test --screen 1280x800x24 --timeout 3000 --results soak-results \
        build/bin/orvelle tests/apps/soak/fault_soak.py

The user interface starts its own engine, which scans a generated library and plays it with repeat
all on (short tracks, so the track changes every second or two). At the end the window is closed as
the user does; then every track, playlist and setting that existed before the faults must still be
there, and the logs may hold no warning or error beyond those the faults themselves explain (the
lines are counted by kind and printed, so the run's report shows what was seen). Screenshots are
taken after each fault once the player came back (soak-results/*.png): look at them.
"""
import os
import re
import signal
import sqlite3
import subprocess
import sys
import threading
import time

import ui_session
from ui_session import wait_for
from engine_beside import WAIT, Watcher, engines

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
import protocol as P  # noqa: E402

MAKE_LIBRARY = os.path.join(HERE, "..", "fixtures", "make_library.py")
SOAK_SECONDS = int(os.environ.get("SOAK_SECONDS", "1200"))
TRACKS = 60
# Warnings and errors that a fault explains: the lost engine's sends, the folder that went away, the
# locked settings, and start-up lines of the test's own watcher (it has no theme).
EXPLAINED = [
    r"watcher: ",
    r"database is locked",
    r"No engine took the command|Package send failed|Connection refused",
    r"Library|not found|cannot be listed|missing",
]
TROUBLE = re.compile(r"\((WARNING|ERROR) @|^(engine: |scanner: )?(WARN|ERROR)\t|Invalid packet|Dropped piece|Statement failed")


def settings_path():
    for folder, _, files in os.walk(os.environ["HOME"]):
        if "settings.db" in files:
            return os.path.join(folder, "settings.db")
    return None


def read_db(path, sql):
    with sqlite3.connect(path, timeout=WAIT) as db:
        return db.execute(sql).fetchall()


def music_db():
    return read_db(settings_path(), "SELECT [value] FROM [settings] WHERE [name] = 'active_db'")[0][0]


def scanned_tracks():
    """The tracks the engine has stored so far; 0 before its music database exists."""
    try:
        return read_db(music_db(), "SELECT COUNT(*) FROM [tracks]")[0][0] if settings_path() else 0
    except (sqlite3.Error, IndexError):
        return 0


def track_ids():
    return [r[0] for r in read_db(music_db(), "SELECT [id] FROM [tracks] ORDER BY [id]")]


def kept_state():
    """What must survive the run: the track paths, the playlists, and the settings but the music
    database in use (each engine start scans into a new one) and the window's place."""
    music = music_db()
    tracks = sorted(r[0] + "/" + r[1] for r in read_db(music, "SELECT [folder], [filename] FROM [tracks]"))
    playlists = sorted(read_db(music, "SELECT [playlist].[title], [tracks].[folder] || '/' || [tracks].[filename] "
                                      "FROM [playlist] JOIN [playlist_track] ON [playlist_track].[playlist_id] = "
                                      "[playlist].[id] LEFT JOIN [tracks] ON [tracks].[id] = [playlist_track].[track_id]"))
    settings = dict(read_db(settings_path(), "SELECT [name], [value] FROM [settings]"))
    return tracks, playlists, settings


def add_playlist():
    """The user's own playlist of every track, as the user interface stores one."""
    with sqlite3.connect(music_db(), timeout=WAIT) as db:
        playlist = db.execute("INSERT INTO [playlist] ([folder], [filename], [type], [title], [last_updated], "
                              "[delflag], [visible]) VALUES ('', 'Kept.m3u', 'TULA', 'Kept', 0, 0, 1)").lastrowid
        db.executemany("INSERT INTO [playlist_track] ([playlist_id], [track_id], [delflag]) VALUES (?, ?, 0)",
                       [(playlist, track) for track in track_ids()])


def stored_playlist():
    """Adds the playlist; False when the database was being swapped under it (try again)."""
    try:
        add_playlist()
        return True
    except sqlite3.Error:
        return False


class Soak:
    def __init__(self, s):
        self.s = s
        self.music = os.path.join(os.environ["HOME"], "Music")
        self.watcher = None
        self.faults = []

    def lines(self):
        with open(os.path.join(self.s.results, "program.log"), encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()

    def engine_online_count(self):
        return self.watcher.heard(P.engine_text_online)

    def play(self, what):
        """Plays the whole library with repeat all on, and waits until the engine says it plays. The
        queue is emptied first, as the user interface's screens do: set-track-queue appends."""
        before = len(self.watcher.packets())
        ids = ",".join(str(i) for i in track_ids())
        self.watcher.command(P.cmd_repeat_all)
        self.watcher.command(P.cmd_clear_queue)
        self.watcher.command(P.cmd_set_track_queue, track_id=ids, source=P.source_local)
        self.watcher.command(P.cmd_jump_to, track_id=ids.split(",")[0], start_playback="1")
        self.watcher.wait_packet(what, P.ack(P.ack_changed_play_mode, state=P.play_mode_play), start=before)

    def kill_engine(self, n):
        online = self.engine_online_count()
        for pid in engines():
            os.kill(pid, signal.SIGKILL)
        self.faults.append(f"engine killed ({n})")
        wait_for("a new engine online", lambda: self.engine_online_count() > online, timeout=WAIT)
        self.play("the new engine playing")
        self.s.screenshot(f"after_kill_{n}")

    def lock_settings(self, seconds=10):
        self.faults.append("settings locked")
        db = sqlite3.connect(settings_path(), timeout=WAIT, isolation_level=None)
        db.execute("BEGIN EXCLUSIVE")
        time.sleep(seconds)  # the fault itself lasts this long; nothing waits on the player here
        db.execute("COMMIT")
        db.close()
        self.s.screenshot("after_lock")

    def folder_away(self, seconds=60):
        self.faults.append("music folder renamed away and back")
        away = self.music + ".away"
        os.rename(self.music, away)
        self.s.screenshot("folder_away")
        time.sleep(seconds)  # the folder stays away this long, as a drive unplugged for a while
        os.rename(away, self.music)
        self.s.screenshot("folder_back")

    def idle(self, until):
        """Lets the player play until that time, looking at it now and then."""
        while time.monotonic() < until:
            time.sleep(min(5, max(0, until - time.monotonic())))
            if not self.s.program or self.s.program.ended():
                raise ui_session.Failure("the user interface ended during the soak")


def main(s):
    soak = Soak(s)
    subprocess.run([sys.executable, MAKE_LIBRARY, os.path.join(soak.music, "Library"), "--count", str(TRACKS)],
                   check=True)
    s.start()
    soak.watcher = Watcher(s.log, s.work)
    wait_for("the engine online", lambda: engines(), timeout=WAIT)
    wait_for("the library scanned", lambda: scanned_tracks() == TRACKS, timeout=300)
    # The engine takes up the scanned copy as its database once the scan is done: the playlist goes
    # into the one in use after that.
    soak.watcher.wait_packet("the scanned database in use", P.eng(P.eng_local_scan_done, new_db="1"), timeout=300)
    wait_for("the playlist stored", stored_playlist, timeout=WAIT)
    soak.watcher.command(P.cmd_set_volume, volume="0.37")
    soak.play("the first play")
    s.screenshot("playing")
    before = kept_state()

    start = time.monotonic()
    plan = [(0.10, lambda: soak.kill_engine(1)), (0.25, soak.lock_settings), (0.40, soak.folder_away),
            (0.60, lambda: soak.kill_engine(2)), (0.80, lambda: soak.kill_engine(3))]
    for share, fault in plan:
        soak.idle(start + share * SOAK_SECONDS)
        fault()
    soak.idle(start + SOAK_SECONDS)
    # After the kills the user interface handed each new engine the queue of the one before while
    # the stand-in set its own: one queue is left, one row of it playing.
    s.check("one queue with one row playing", read_db(music_db(), "SELECT COUNT(*), SUM([playing]) FROM [track_queue]")[0],
            (TRACKS, 1))
    s.screenshot("end")
    s.stop(timeout=WAIT)
    wait_for("the engine ended", lambda: not engines(), timeout=WAIT)

    after = kept_state()
    s.check("every track kept", after[0], before[0])
    s.check("every playlist kept", after[1], before[1])
    lost = {k: v for k, v in before[2].items() if after[2].get(k) != v and k != "active_db" and not k.startswith("window")}
    s.check("every setting kept", lost, {})
    s.check("the volume set before the faults", after[2].get("volume"), "0.37")

    seen = {}
    for line in soak.lines():
        if TROUBLE.search(line) and not any(re.search(e, line) for e in EXPLAINED):
            kind = re.sub(r"\d+", "N", line.split("): ", 1)[-1])[:160]
            seen[kind] = seen.get(kind, 0) + 1
    print("faults injected: " + ", ".join(soak.faults))
    for kind, count in sorted(seen.items(), key=lambda item: -item[1]):
        print(f"{count:6d}  {kind}")
    s.check("no warning beyond the faults", sorted(seen), [])
    soak.watcher.close()


ui_session.run(main)
