#!/usr/bin/env python3
"""The engine with the real scanner beside it, on a library generated in a fake HOME, the stand-in
peer acting as the user interface.

    engine_library_test.py --lib DIR --scanner SCANNER --peer PEER ENGINE

First start: the engine announces a scan of a new database (scan-started, sync-scan-started),
scans the library into it, reports it taken up with new-db=1, names it in the setting active_db and
leaves only it in the cache folder. An album plays: the queue table holds its tracks in track-number
order and the play mode is reported; pause, play, next, seek, previous, jump-to, mute and unmute are
answered, positions are reported; volume, shuffle and repeat-all are set and kept in the settings.
Second start: the engine restores volume and shuffle, announces an update (async-scan-started),
rescans a copy in the background and switches to it with new-db=0, the track ids unchanged, again
leaving one database. A track moved into a watched folder is scanned in; the library folder renamed
away keeps every track, album and artist through the watch's rescan, and put back its track ids and
a playlist's entries (a "reliability:" line gives the figures); the library folder taken away while
an album plays with repeat-all on stops playback with one report. Each engine ends with status 0 on
the shutdown text. In a home of its own, two albums played one after the other during an update scan
leave the database switched to with the second album's queue alone.

The database's life cycle, in a home of its own: the settings file removed, and damaged, before a
start; a start beside a program holding the scanner's claim; a start while another program holds
the settings file; a start beside a real scanner waiting after its scan; a start whose update scan
fails while a folder changes. Each start keeps every track and
the user's playlist and ends its scan with "local-scan-done" (a "reliability:" line each).
"""
import glob
import os
import re
import sqlite3
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scanner"))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import make_library  # noqa: E402
import scanner_home  # noqa: E402
from scanner_home import query  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
import engine_test  # noqa: E402
from engine_test import Program, wait_for_packet  # noqa: E402

RUNTIME_OPTIONS = ["--renderer", "null", "--output", "stdout"]


def databases(home):
    return sorted(os.path.basename(p) for p in glob.glob(os.path.join(home.cache, "*.db*")))


def setting(home, name):
    rows = query(os.path.join(home.data, "settings.db"), "SELECT [value] FROM [settings] WHERE [name] = ?", (name,))
    return rows[0][0] if rows else None


def packet_index(ui, pairs, start):
    """The index of the first packet after `start` holding the pairs, once it has come."""
    wait_for_packet(ui, pairs, start)
    return next(i for i, (_, p) in enumerate(ui.packets())
                if i >= start and all(p.get(k) == v for k, v in pairs.items()))


def packet_with(ui, pairs, start):
    """The first packet after `start` holding the pairs, once it has come."""
    index = packet_index(ui, pairs, start)
    return ui.packets()[index][1]


def start_engine(home, engine_program, ui, name, new_db):
    """An engine started in the home; returns it once it took up the scanned library
    (local-scan-done with new-db as given; the folder watch may report its own rescans before).
    Checks that the scan was announced first: scan-started, then sync-scan-started for a new
    database or async-scan-started for an update."""
    start = len(ui.packets())
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], name, home)
    packet_with(ui, P.eng(P.eng_local_scan_done, new_db=new_db), start)
    packet_with(ui, P.eng(P.eng_db_update_complete), start)
    scan_events = (P.eng_scan_started, P.eng_sync_scan_started, P.eng_async_scan_started)
    announced = [p[P.packet_key_engine] for _, p in ui.packets()[start:]
                 if p.get(P.packet_key_engine) in scan_events][:2]
    check(f"the {name} announces its scan", announced,
          [P.eng_scan_started, P.eng_sync_scan_started if new_db == "1" else P.eng_async_scan_started])
    return engine


def send(ui, payload):
    start = len(ui.packets())
    ui.send(f"packet=music_engine:2:{payload}")
    return start


def shut_down(ui, engine, name):
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
    check(f"the {name} ends with status 0 on the shutdown text", engine.wait_end(), 0)


def library_and_ui(home, peer_program):
    """Generates the fixture library in Music/library and starts the stand-in user interface."""
    home.make_library(os.path.join(home.music, "library"))
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    return ui


def run(home, engine_program, peer_program):
    ui = library_and_ui(home, peer_program)

    engine = start_engine(home, engine_program, ui, "first engine", "1")
    active = setting(home, "active_db")
    check("active_db names the only database left in the cache folder",
          (os.path.dirname(active or ""), databases(home)), (home.cache, [os.path.basename(active or "")]))
    tracks = query(active, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]")
    check("the library's tracks are in it", len(tracks) > 30, True)

    album = query(active, "SELECT [id] FROM [album] WHERE [title] = 'First Light'")[0][0]
    tracks_of_album = [row[0] for row in query(active, "SELECT [id] FROM [tracks] WHERE [album_id] = ? "
                                                       "ORDER BY [track_no], [id]", (album,))]
    start = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album))
    changed = packet_with(ui, P.eng(P.eng_track_queue_changed), start)
    # Five: "Broken/truncated.mp3" is the first part of "02 Noon.mp3", tags and all.
    check("play-album reports the album's five tracks queued", changed.get(P.packet_key_has_tracks), "5")
    mode = packet_with(ui, P.ack(P.ack_changed_play_mode), start)
    check("and plays its first track by number", (mode.get(P.packet_key_state), mode.get(P.packet_key_title)),
          (P.play_mode_play, "Morning"))
    queued = query(active, "SELECT [tracks].[track_no], [track_queue].[play_order] FROM [track_queue] "
                           "JOIN [tracks] ON [tracks].[id] = [track_queue].[track_id] ORDER BY [track_queue].[id]")
    check("the queue table holds them in track-number order", queued, [(1, 1), (2, 2), (2, 3), (3, 4), (4, 5)])

    # The transport, each command answered by what the user interface shows. The tracks last 1.2 s, so
    # the album also moves on by itself meanwhile: a report is waited for by its title too.
    def mode_after(payload, state, title=None):
        pairs = P.ack(P.ack_changed_play_mode, state=state)
        if title:
            pairs[P.packet_key_title] = title
        return packet_with(ui, pairs, send(ui, payload))

    check("pause is reported", mode_after(P.command(P.cmd_pause), P.play_mode_pause).get(P.packet_key_source),
          P.source_local)
    check("play resumes", mode_after(P.command(P.cmd_play), P.play_mode_play).get(P.packet_key_source), P.source_local)
    check("next-track plays the next by number",
          mode_after(P.command(P.cmd_next_track), P.play_mode_play, "Noon").get(P.packet_key_title),
          "Noon")
    start = send(ui, P.command(P.cmd_seek_to, pos="500"))
    check("seek-to is acknowledged with the position",
          packet_with(ui, P.ack(P.ack_play_position_changed), start).get(P.packet_key_value), "500")
    mode_after(P.command(P.cmd_jump_to, track_id=tracks_of_album[1], start_playback="1"), P.play_mode_play, "Noon")
    check("prev-track goes back",
          mode_after(P.command(P.cmd_prev_track), P.play_mode_play, "Morning").get(P.packet_key_title),
          "Morning")
    dusk = query(active, "SELECT [id] FROM [tracks] WHERE [title] = 'Dusk'")[0][0]
    start = send(ui, P.command(P.cmd_jump_to, track_id=dusk, start_playback="1"))
    check("jump-to answers and plays that track",
          (packet_with(ui, P.eng(P.eng_jumped_to), start).get(P.packet_key_track_id),
           packet_with(ui, P.ack(P.ack_changed_play_mode, state=P.play_mode_play, title="Dusk"),
                       start).get(P.packet_key_track_id)),
          (str(dusk), str(dusk)))
    start = send(ui, P.command(P.cmd_mute))
    check("mute is acknowledged", packet_with(ui, P.ack(P.ack_changed_volume_state), start).get(P.packet_key_state),
          P.volume_state_muted)
    start = send(ui, P.command(P.cmd_unmute))
    check("unmute is acknowledged", packet_with(ui, P.ack(P.ack_changed_volume_state), start).get(P.packet_key_state),
          P.volume_state_unmuted)
    # From the first track the album plays on for about six seconds: its position is reported every
    # second meanwhile.
    mode_after(P.command(P.cmd_jump_to, track_id=tracks_of_album[0], start_playback="1"), P.play_mode_play, "Morning")
    start = len(ui.packets())
    packet_with(ui, P.ack(P.ack_update_position), start)
    reported = packet_with(ui, P.ack(P.ack_update_position), len(ui.packets()))
    check("positions are reported while the album plays", reported.get(P.packet_key_pos, "") != "", True)

    start = send(ui, P.command(P.cmd_set_volume, volume="0.3"))
    check("set-volume is acknowledged",
          packet_with(ui, P.ack(P.ack_changed_volume), start).get(P.packet_key_volume), "0.3")
    send(ui, P.command(P.cmd_shuffle))
    start = send(ui, P.command(P.cmd_repeat_all))
    packet_with(ui, P.eng(P.eng_control_update, repeat="1"), start)
    shut_down(ui, engine, "first engine")
    check("the settings keep volume, shuffle and repeat",
          (setting(home, "volume"), setting(home, "shuffle"), setting(home, "repeat")), ("0.3", "1", "1"))

    engine = start_engine(home, engine_program, ui, "second engine", "0")
    switched = setting(home, "active_db")
    check("a new active database, the only one left", (switched != active, databases(home)),
          (True, [os.path.basename(switched or "")]))
    check("the rescan keeps every track id",
          query(switched, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]"), tracks)
    start = send(ui, P.command(P.cmd_sync))
    state = packet_with(ui, P.eng(P.eng_sync), start)
    # The repeat setting does not tell repeat-track from repeat-all, so a start restores no repeat.
    check("the second engine restored volume and shuffle",
          (state.get(P.packet_key_volume), state.get(P.packet_key_shuffle)), ("0.3", "1"))

    dropped_file_is_taken_up(home, ui, switched)
    library_renamed_away_is_kept(home, ui, engine, switched)
    missing_library_stops_once(home, ui, engine, album)
    shut_down(ui, engine, "second engine")


def dropped_file_is_taken_up(home, ui, db):
    """A track moved into an album folder is in the database after the folder's rescan, and the
    receiver is told the scan is done. Other rescans (of the album pictures the scan writes) may end
    first: each report of a finished scan is looked at until the track is there."""
    folder = os.path.join(home.music, "library", "The Examples", "First Light (2001)")
    made = os.path.join(home.root, "05 Late.mp3")
    make_library.encode(made, make_library.full_tags("Late", "The Examples", "First Light", 2001, "5/5", "(17)"))
    start = len(ui.packets())
    os.rename(made, os.path.join(folder, "05 Late.mp3"))
    found = []
    for _ in range(5):
        start = packet_index(ui, P.eng(P.eng_local_scan_done, new_db="0"), start) + 1
        found = query(db, "SELECT [title] FROM [tracks] WHERE [filename] = '05 Late.mp3'")
        if found:
            break
    check("a track dropped into a watched folder is scanned in, the receiver told", found, [("Late",)])


# The library taken away while the engine runs (a disk unmounted from its folder, the folder renamed):
# the folder watch's rescan must keep the user's library.

SCAN_ENDED = P.log_scan_of_folder + "{folder}" + P.log_scan_ended


def wait_for_new_line(program, text, seen):
    """Waits until the program printed more than `seen` lines holding the text; returns the next one."""
    while True:
        found = [line for line in program.all_lines() if text in line]
        if len(found) > seen:
            return found[seen]
        program.expect(re.escape(text))


def lines_holding(program, text):
    return len([line for line in program.all_lines() if text in line])


def library_rows(db):
    """The tracks (id and path), albums and artists of the database."""
    return (query(db, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]"),
            query(db, "SELECT [id], [title] FROM [album] ORDER BY [id]"),
            query(db, "SELECT [id], [name] FROM [artist] ORDER BY [id]"))


def add_playlist(db, track_ids):
    """The user's own playlist of the tracks, as the user interface stores one; its id."""
    with sqlite3.connect(db, timeout=peers.HANG) as conn:
        playlist = conn.execute("INSERT INTO [playlist] ([folder], [filename], [type], [title], [last_updated], "
                                "[delflag], [visible]) VALUES ('', 'Kept.m3u', 'TULA', 'Kept', 0, 0, 1)").lastrowid
        conn.executemany("INSERT INTO [playlist_track] ([playlist_id], [track_id], [delflag]) VALUES (?, ?, 0)",
                         [(playlist, track) for track in track_ids])
    return playlist


def playlist_entries(db, playlist):
    """The playlist's entries as the paths of their tracks (None for an entry whose track is gone)."""
    return query(db, "SELECT [playlist_track].[track_id], [tracks].[folder] || '/' || [tracks].[filename] "
                     "FROM [playlist_track] LEFT JOIN [tracks] ON [tracks].[id] = [playlist_track].[track_id] "
                     "WHERE [playlist_track].[playlist_id] = ? ORDER BY [playlist_track].[id]", (playlist,))


def library_renamed_away_is_kept(home, ui, engine, db):
    """The library folder (Music/library) renamed away while the engine runs: the watch's rescan of
    the music folder keeps every track, album and artist and says it failed; the engine answers a
    sync; put back, the rescan finds the same files, so the track ids and a playlist's entries are
    those of before."""
    library = os.path.join(home.music, "library")
    away = os.path.join(home.root, "library-renamed-away")
    before = library_rows(db)
    tracks = before[0]
    # Every track: a library wiped and scanned in again takes the first ids again in walk order, so
    # a short playlist could pass for kept.
    playlist = add_playlist(db, [row[0] for row in tracks])
    entries = playlist_entries(db, playlist)
    music_scan_ended = SCAN_ENDED.format(folder=home.music)
    seen = lines_holding(engine, music_scan_ended)

    os.rename(library, away)
    ended = wait_for_new_line(engine, music_scan_ended, seen)
    kept = library_rows(db)
    check("the library renamed away: the watch's rescan keeps every track, album and artist",
          [len(rows) for rows in kept], [len(rows) for rows in before])
    check("and ends as a failure", "ended: failed" in ended, True)
    started = time.monotonic()
    packet_with(ui, P.eng(P.eng_sync), send(ui, P.command(P.cmd_sync)))
    answered_ms = (time.monotonic() - started) * 1000

    os.rename(away, library)
    ended = wait_for_new_line(engine, music_scan_ended, seen + 1)
    check("put back, the music folder's rescan completes", ended.endswith("ended: completed"), True)
    check("with every track id as before", library_rows(db)[0], tracks)
    check("and the playlist's entries as before", playlist_entries(db, playlist), entries)
    tracks_kept = len(set(kept[0]) & set(tracks))
    playlists_kept = int(playlist_entries(db, playlist) == entries)
    print(f"reliability: library renamed away: tracks kept {tracks_kept}/{len(tracks)}, "
          f"playlists kept {playlists_kept}/1, sync answered in {answered_ms:.0f} ms")


def missing_library_stops_once(home, ui, engine, album):
    """The library folder goes away while an album plays with repeat-all on: every entry of the queue
    fails, playback stops with one report and one error line, and the engine still answers."""
    start = send(ui, P.command(P.cmd_repeat_all))
    packet_with(ui, P.eng(P.eng_control_update, repeat="1"), start)
    start = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album))
    # Emptying the queue for the album reported a stop before the play: only later ones count.
    start = packet_index(ui, P.ack(P.ack_changed_play_mode, state=P.play_mode_play), start) + 1
    os.rename(os.path.join(home.music, "library"), os.path.join(home.root, "library-away"))
    stopped = packet_index(ui, P.ack(P.ack_changed_play_mode, state=P.play_mode_stop), start)
    # The sync reply comes on the reports' own way, after any report sent before it.
    packet_with(ui, P.eng(P.eng_sync), send(ui, P.command(P.cmd_sync, own={"mark": "4"})))
    engine.expect(engine_test.marked(4))
    stops = [p for _, p in ui.packets()[stopped:]
             if p.get(P.packet_key_acknowledge) == P.ack_changed_play_mode
             and p.get(P.packet_key_state) == P.play_mode_stop]
    failed = [line for line in engine.all_lines() if P.log_no_entry_playable in line]
    check("a queue whose files are all gone stops with one report, the engine answering",
          (len(stops), len(failed)), (1, 1))


# The play queue across the switch to a rescanned database.

def album_tracks(db, title):
    album = query(db, "SELECT [id] FROM [album] WHERE [title] = ?", (title,))[0][0]
    tracks = [row[0] for row in query(db, "SELECT [id] FROM [tracks] WHERE [album_id] = ? ORDER BY [track_no], [id]",
                                      (album,))]
    return album, tracks


def queue_after_switch(home, engine_program, peer_program):
    """Album A and then album B are played while the second start's update scan runs: the queue
    table of the database switched to holds B's tracks alone, as the engine's queue does."""
    ui = library_and_ui(home, peer_program)
    engine = start_engine(home, engine_program, ui, "first engine", "1")
    active = setting(home, "active_db")
    album_a, tracks_a = album_tracks(active, "First Light")
    album_b, tracks_b = album_tracks(active, "Été")
    shut_down(ui, engine, "first engine")

    start = len(ui.packets())
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "second engine", home)
    packet_with(ui, P.eng(P.eng_async_scan_started), start)
    # Each play-album reports its count of tracks queued (then, on starting one, "1").
    played = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album_a))
    packet_with(ui, P.eng(P.eng_track_queue_changed, has_tracks=str(len(tracks_a))), played)
    played = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album_b))
    packet_with(ui, P.eng(P.eng_track_queue_changed, has_tracks=str(len(tracks_b))), played)
    sent = time.monotonic()
    synced = send(ui, P.command(P.cmd_sync, own={"mark": "8"}))
    packet_with(ui, P.eng(P.eng_sync), synced)
    answered_ms = (time.monotonic() - sent) * 1000
    during_scan = not any(p.get(P.packet_key_engine) == P.eng_db_update_complete for _, p in ui.packets()[start:synced])
    check("both albums were played while the update scan ran", during_scan, True)
    packet_with(ui, P.eng(P.eng_db_update_complete), start)
    switched = setting(home, "active_db")
    table = [row[0] for row in query(switched, "SELECT [track_id] FROM [track_queue] ORDER BY [id]")]
    check("after the switch the queue table holds album B alone", (switched != active, table),
          (True, [str(t) for t in tracks_b]))
    print(f"reliability: queue across a database switch: {len(table)} rows after playing A then B during the scan "
          f"(B has {len(tracks_b)}), sync answered in {answered_ms:.0f} ms")
    shut_down(ui, engine, "second engine")


# The database's life cycle: whatever happened to the settings or beside the engine, a start keeps
# the library and its playlists and ends its scan in a state the user interface can follow.

SCAN_DONE = P.eng(P.eng_local_scan_done, new_db="0")
CLAIM_REFUSED = P.log_scanner_claim_held
LINGER_CUT = P.log_scanner_linger_cut


def database_files(home):
    return sorted(p for p in glob.glob(os.path.join(home.cache, "*.db")))


def sync_answered_ms(ui):
    started = time.monotonic()
    packet_with(ui, P.eng(P.eng_sync), send(ui, P.command(P.cmd_sync)))
    return (time.monotonic() - started) * 1000


def report_reliability(case, ui, db, tracks, playlist, entries):
    """Checks that the database in use holds every track and the playlist as before, and prints the
    figures of the case."""
    answered_ms = sync_answered_ms(ui)
    now = set(query(db, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]"))
    kept = [row for row in tracks if row in now]
    check(f"{case}: every track is kept with its id", kept, tracks)
    check(f"{case}: the playlist is kept", playlist_entries(db, playlist), entries)
    playlists_kept = int(playlist_entries(db, playlist) == entries)
    print(f"reliability: {case}: tracks kept {len(kept)}/{len(tracks)}, "
          f"playlists kept {playlists_kept}/1, sync answered in {answered_ms:.0f} ms")


def updated_engine(home, engine_program, ui, name):
    """An engine started in the home, once it switched to its rescanned copy."""
    return start_engine(home, engine_program, ui, name, "0")


def database_life_cycle(home, engine_program, peer_program):
    ui = library_and_ui(home, peer_program)
    engine = start_engine(home, engine_program, ui, "first engine of the life cycle", "1")
    active = setting(home, "active_db")
    tracks = query(active, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]")
    playlist = add_playlist(active, [row[0] for row in tracks])
    entries = playlist_entries(active, playlist)
    shut_down(ui, engine, "first engine of the life cycle")
    settings = os.path.join(home.data, "settings.db")

    # A reset of the preferences: the settings file is gone, the databases are not.
    os.remove(settings)
    engine = updated_engine(home, engine_program, ui, "engine after the settings file was removed")
    active = setting(home, "active_db")
    check("settings removed: the database taken up is the only one left", database_files(home), [active])
    report_reliability("settings file removed", ui, active, tracks, playlist, entries)
    shut_down(ui, engine, "engine after the settings file was removed")

    # A damaged settings file: the engine keeps it aside, starts a fresh one and takes up the newest
    # database there as after a reset.
    damaged = b"not a settings database " * 200
    with open(settings, "wb") as f:
        f.write(damaged)
    engine = updated_engine(home, engine_program, ui, "engine with a damaged settings file")
    kept_aside = glob.glob(settings + ".damaged-*")
    check("damaged settings: the damaged file is kept aside as it was",
          [open(path, "rb").read() == damaged for path in kept_aside], [True])
    active = setting(home, "active_db")
    check("damaged settings: the database taken up is the only one left", database_files(home), [active])
    report_reliability("settings file damaged", ui, active, tracks, playlist, entries)
    shut_down(ui, engine, "engine with a damaged settings file")
    os.remove(settings)

    # Another program holds the scanner's claim: the engine's scanner is refused, and the engine waits
    # until the claim is free, then scans.
    holder = home.start(peer_program, "claim holder", ["id=7", "singleton=music_scanner"])
    holder.expect("^registered music_scanner$")
    start = len(ui.packets())
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine beside a claim", home)
    engine.expect(re.escape(CLAIM_REFUSED))
    holder.stop()
    packet_with(ui, SCAN_DONE, start)
    packet_with(ui, P.eng(P.eng_db_update_complete), start)
    active = setting(home, "active_db")
    report_reliability("restart beside a scanner holding the claim", ui, active, tracks, playlist, entries)
    shut_down(ui, engine, "engine beside a claim")

    # Another program holds the settings file while the engine starts (for as long as it takes the
    # engine to choose its database).
    holder = sqlite3.connect(settings, timeout=peers.HANG, isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    start = len(ui.packets())
    started = time.monotonic()
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine under a settings lock", home)
    engine.expect(re.escape(P.log_active_db_unreadable))
    print(f"note: the engine chose its database under the lock after {time.monotonic() - started:.1f} s")
    holder.rollback()
    holder.close()
    packet_with(ui, SCAN_DONE, start)
    packet_with(ui, P.eng(P.eng_db_update_complete), start)
    check("settings held: the start updated the database it found", setting(home, "active_db") != active, True)
    report_reliability("settings file held during the start", ui, setting(home, "active_db"), tracks, playlist,
                       entries)
    shut_down(ui, engine, "engine under a settings lock")

    # A scanner started by hand has completed and waits its 5 s before it ends, holding the claim.
    hand_folder = os.path.join(home.root, "hand")
    os.mkdir(hand_folder)
    hand = home.start_scanner([f"dir={hand_folder}", "mdb=hand.db"])
    # Its log is read as it comes, so a long one never blocks it on a full pipe.
    hand_output = []
    reader = threading.Thread(target=lambda: hand_output.append(hand.stdout.read()), daemon=True)
    reader.start()
    ui.expect(f"^text {re.escape(P.engine_text_scan_finished)}$")
    engine = updated_engine(home, engine_program, ui, "engine beside a waiting scanner")
    hand.wait(timeout=peers.HANG)
    reader.join()
    hand_output = "".join(hand_output)
    check("the waiting scanner ended well", hand.returncode, 0)
    refused = lines_holding(engine, CLAIM_REFUSED) > 0
    print(f"note: the engine's scanner met the waiting scanner's claim: {refused}")
    check("asked to end while it waited, it cut its wait short", LINGER_CUT in hand_output, refused)
    active = setting(home, "active_db")
    report_reliability("restart beside a waiting scanner", ui, active, tracks, playlist, entries)
    shut_down(ui, engine, "engine beside a waiting scanner")

    update_fails_with_a_changed_folder(home, engine_program, ui, playlist, entries)


def update_fails_with_a_changed_folder(home, engine_program, ui, playlist, entries):
    """The update scan fails (a folder the database names is gone while it holds tracks) and a
    track is dropped into a watched folder meanwhile: the scan ends on the database kept with
    "local-scan-done" (no switch, no "no-scan"), and the folder's rescan, kept for the end of the
    update, runs then and is reported after it ran."""
    active = setting(home, "active_db")
    gone = os.path.join(home.root, "gone disk")
    with sqlite3.connect(active, timeout=peers.HANG) as conn:
        conn.execute("INSERT INTO [scan_directory] ([path]) VALUES (?)", (gone,))
        conn.execute("INSERT INTO [tracks] ([folder], [filename], [title], [delflag]) VALUES (?, 'a.mp3', 'A', 0)",
                     (gone,))
    before = query(active, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]")
    start = len(ui.packets())
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine whose update fails", home)
    packet_with(ui, P.eng(P.eng_async_scan_started), start)
    folder = os.path.join(home.music, "library", "The Examples", "First Light (2001)")
    made = os.path.join(home.root, "06 Later.mp3")
    make_library.encode(made, make_library.full_tags("Later", "The Examples", "First Light", 2001, "6/6", "(17)"))
    os.rename(made, os.path.join(folder, "06 Later.mp3"))
    ended = packet_index(ui, SCAN_DONE, start)
    eng = [p.get(P.packet_key_engine) for _, p in ui.packets()[start:ended + 1] if P.packet_key_engine in p]
    check("failed update: ends with local-scan-done, neither switched nor no-scan",
          (P.eng_db_update_complete in eng, P.eng_no_scan in eng, setting(home, "active_db")), (False, False, active))
    found = []
    at = start
    for _ in range(5):
        at = packet_index(ui, SCAN_DONE, at) + 1
        found = query(active, "SELECT [title] FROM [tracks] WHERE [filename] = '06 Later.mp3'")
        if found:
            break
    check("failed update: the track dropped meanwhile is scanned in afterwards, the receiver told", found,
          [("Later",)])
    kept_for_later = lines_holding(engine, "Rescanning directories that were added after the media scan started") > 0
    print(f"note: the dropped track's folder was kept for the end of the update: {kept_for_later}")
    report_reliability("update scan failed", ui, active, before, playlist, entries)
    shut_down(ui, engine, "engine whose update fails")


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("engine")
    options = parser.parse_args()
    peers.run_scenario(scanner_home.ScannerHome(options), run, options.engine, options.peer)
    peers.run_scenario(scanner_home.ScannerHome(options), queue_after_switch, options.engine, options.peer)
    peers.run_scenario(scanner_home.ScannerHome(options), database_life_cycle, options.engine, options.peer)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
