#!/usr/bin/env python3
"""The engine's radio client against the fake radio directory, the stand-in peer acting as the user
interface.

The engine, pointed at the fake by the settings radio_base_url and radio_partner_id, is asked for
genres, local stations, a location's and a genre's children and a location's stations: each request
the directory sees equals its address byte for byte (the genre list fetched first, as the genre table
is empty), each answer comes under its own req_id, the rows land in the four radio tables by their
keys with names holding quotes, "&" and non-ASCII as the directory gave them, and an identical
request within the cache's time is answered without asking the directory. A local station whose
address names a playlist text plays, through the stream the playlist names, with its name and
sub-text as title and artist. A malformed reply and a stalled directory each end in the error under
the request's id (the stall also with the time-out notice). In a HOME of its own, the engine started
with play-track, source radio and a station's stream address plays it at once as the only queue
entry, and keeps it playing. In a third, a stand-in user interface around the real radio client
(radio_peer) asks each request type from two screens in turn: each screen receives its named event
with its records filled from the tables, the city list has its 47 cities, a failed request raises
the error event on the screen that asked, and the waiting list is emptied once all are answered.

    radio_directory_test.py --lib DIR --radio-peer RADIO_PEER ENGINE_PROGRAM PEER_PROGRAM
"""
import argparse
import os
import re
import sqlite3
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.path.insert(0, os.path.join(HERE, "..", "engine"))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check, screen_event  # noqa: E402
import engine_test  # noqa: E402
import fake_radio_directory  # noqa: E402
import radio_settings  # noqa: E402
from engine_test import Program, packets_from, wait_for_packet  # noqa: E402

PARTNER = radio_settings.PARTNER
DATA_FOLDER = os.path.join("Vosk", "Orvelle", "1_4_162_0")
# Every request ends with the partner id, the serial and the locale; the serial is the machine's first
# network adapter, read from the first request.
TAIL = re.compile(r"&partnerId=" + PARTNER + r"&serial=([0-9a-f-]*)&locale=en-US$")


def FakeDirectory(folder):
    """The fake radio directory, started for one test; its base address and its request log."""
    return fake_radio_directory.Directory(folder, hang=peers.HANG)


def write_settings(home, base_url):
    """The settings file the engine finds, naming the fake directory."""
    return radio_settings.point_engine_at(os.path.join(home.env["XDG_DATA_HOME"], DATA_FOLDER), base_url, PARTNER)


def active_database(settings):
    with sqlite3.connect(f"file:{settings}?mode=ro", uri=True, timeout=peers.HANG) as db:
        rows = db.execute("SELECT [value] FROM [settings] WHERE [name] = 'active_db'").fetchall()
    return rows[0][0] if rows else None


def rows(path, sql):
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=peers.HANG) as db:
        return db.execute(sql).fetchall()


def decoded(text):
    return text.replace("&quot;", '"').replace("&apos;", "'")


def radio_request(ui, request_type, request_id, **keys):
    ui.send(f"packet=music_engine:2:{P.command(P.cmd_radio, request_type=request_type, request_id=str(request_id), **keys)}")


def wait_for_answer(ui, request_id, start):
    """The engine's eng=radio packet under the request id (after the first `start` packets)."""
    wait_for_packet(ui, {P.packet_key_engine: P.eng_radio, P.packet_key_request_id: str(request_id)}, start)
    return [p for p in packets_from(ui, "10", start)
            if p.get(P.packet_key_engine) == P.eng_radio and p.get(P.packet_key_request_id) == str(request_id)][0]


def directory_requests(home, engine_program, peer_program, directory):
    settings = write_settings(home, directory.base)
    ui, engine = engine_test.start_beside_ui(home, engine_program, peer_program)
    wait_for_packet(ui, P.eng(P.eng_local_scan_done, new_db="1"))
    database = active_database(settings)

    asked = [
        ("genres", P.radio_request_genres, {}, "/Browse.ashx?c=music"),
        ("local stations", P.radio_request_local_stations, {}, "/Browse.ashx?c=local&filter=s:up-hi&formats=mp3"),
        ("a location's children", P.radio_request_children_by_location, {"location": "r100780"},
         "/Browse.ashx?id=r100780&filter=s:up-hi&formats=mp3"),
        ("a genre's children", P.radio_request_children_by_genre, {"genre": "g-rock"},
         "/Browse.ashx?id=g-rock&filter=s:up-hi&formats=mp3"),
        ("a location's stations", P.radio_request_stations_by_location, {"location": "r100780"},
         "/Browse.ashx?id=r100780&filter=s:up-hi&formats=mp3"),
    ]
    for number, (name, request_type, keys, _) in enumerate(asked):
        start = len(ui.packets())
        radio_request(ui, request_type, number, **keys)
        check(f"{name}: answered under its id", wait_for_answer(ui, number, start),
              P.eng(P.eng_radio, request_id=str(number)))
    logged = directory.requests()
    serial = TAIL.search(logged[0]).group(1) if logged and TAIL.search(logged[0]) else None
    tail = f"&partnerId={PARTNER}&serial={serial}&locale=en-US"
    check("the directory was asked for the genre list first, then each request once, byte for byte", logged,
          ["GET /Describe.ashx?c=genres" + tail] + ["GET " + path + tail for *_, path in asked])
    genre_list = wait_for_answer(ui, P.radio_engine_request_id, 0)
    check("the genre list is answered under the engine's own id", genre_list,
          P.eng(P.eng_radio, request_id=P.radio_engine_request_id))

    check("radio_genre: the full list and the top genres, and the genre's sub-genre with an id",
          sorted((r, decoded(n), p) for r, n, p in rows(database, "SELECT [radio_id], [name], [parent_genre] FROM [radio_genre]")),
          sorted([(g, t, parent) for g, t in (("g-rock", "Rock"), ("g-jazz", 'Jazz & "Blues"'), ("g-world", "Wörld"))
                  for parent in ("-", "top")] + [("g-classic", "Classic Rock", "g-rock")]))
    check("radio_children_by_location: the places of the location, not its views",
          [(r, decoded(n), t, loc) for r, n, t, loc in
           rows(database, "SELECT [radio_id], [name], [type], [location] FROM [radio_children_by_location]")],
          [("r200001", "Camden's Town", "link", "r100780")])
    check("radio_stations: one row per station and list, names as the directory gave them",
          sorted((r, decoded(n), decoded(s), lo, loc, c) for r, n, s, lo, loc, c in
                 rows(database, "SELECT [radio_id], [name], [subtext], [local], [location], [category] FROM [radio_stations]")),
          sorted([("s-local1", "Café \"Jazz\" & Soul 'FM'", "Smooth — Ünïcode", "1", "", ""),
                  ("s-local2", "Local Two", "Second local", "0", "", "g-rock"),
                  ("s-london1", "London Calling", "News & talk", "0", "r100780", ""),
                  ("s-rock1", "Rock <Loud> 101", "Riffs", "0", "", "g-rock")]))
    check("radio_locations: the 47 cities", rows(database, "SELECT COUNT(*) FROM [radio_locations]"), [(47,)])

    before = len(directory.requests())
    start = len(ui.packets())
    radio_request(ui, P.radio_request_genres, 5)
    check("the same request again: answered", wait_for_answer(ui, 5, start), P.eng(P.eng_radio, request_id="5"))
    check("the same request again: from the cache, the directory not asked", len(directory.requests()), before)

    # The first local station's address names a playlist text; the stream it names plays.
    start = len(ui.packets())
    ui.send(f"packet=music_engine:2:{P.command(P.cmd_set_track_queue, track_id='s-local1', source=P.source_radio)}")
    ui.send(f"packet=music_engine:2:{P.command(P.cmd_jump_to, track_id='s-local1', start_playback='1')}")
    directory.wait_for_request(r"^GET /tune/s-local1$", before)
    directory.wait_for_request(r"^GET /stream/s-local1\.mp3$", before)
    wait_for_packet(ui, {P.packet_key_acknowledge: P.ack_changed_play_mode, P.packet_key_state: P.play_mode_play}, start)
    playing = [p for p in packets_from(ui, "10", start) if p.get(P.packet_key_acknowledge) == P.ack_changed_play_mode
               and p.get(P.packet_key_state) == P.play_mode_play][-1]
    check("a station plays with its name and sub-text as title and artist",
          (playing.get(P.packet_key_title), playing.get(P.packet_key_artist), playing.get(P.packet_key_source)),
          ("Café \"Jazz\" & Soul 'FM'", "Smooth — Ünïcode", P.source_radio))
    ui.send(f"packet=music_engine:2:{P.command(P.cmd_stop)}")

    directory.set_mode("malformed")
    start = len(ui.packets())
    radio_request(ui, P.radio_request_children_by_location, 6, location="r100994")
    check("a malformed reply: the error under the request's id", wait_for_answer(ui, 6, start),
          P.eng(P.eng_radio, request_id="6", error=P.error_radio_no_data))
    check("a malformed reply stores nothing",
          rows(database, "SELECT COUNT(*) FROM [radio_children_by_location] WHERE [location] = 'r100994'"), [(0,)])

    directory.set_mode("stall")
    start = len(ui.packets())
    radio_request(ui, P.radio_request_stations_by_location, 7, location="r100001")
    answer = wait_for_answer(ui, 7, start)
    check("a stalled directory: the time-out under the request's id",
          (answer.get(P.packet_key_request_id), bool(answer.get(P.packet_key_error))), ("7", True))
    check("a stalled directory: the time-out notice as well",
          any(p.get(P.packet_key_engine) == P.eng_napster and p.get(P.packet_key_msg) == P.store_msg_http_timeout
              for p in packets_from(ui, "10", start)), True)
    directory.set_mode("normal")
    start = len(ui.packets())
    radio_request(ui, P.radio_request_stations_by_location, 8, location="r100001")
    check("after the stall the next request is fetched and answered", wait_for_answer(ui, 8, start),
          P.eng(P.eng_radio, request_id="8"))

    check("the partner id stays out of the engine's log", [line for line in engine.all_lines() if PARTNER in line], [])
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
    check("the engine ends on the shutdown text", engine.wait_end(), 0)


def playing_a_station_from_the_command_line(home, engine_program, peer_program, directory):
    settings = write_settings(home, directory.base)
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    before = len(directory.requests())
    url = f"{directory.base}/stream/s-cmd.mp3"
    engine = Program([engine_program] + engine_test.RUNTIME_OPTIONS
                     + ["no-gui", "/play-track", "source=radio", "track_id=s-cmd", f"track_url={url}"], "engine", home)
    ui.expect(f"^text {P.engine_text_online}$")
    directory.wait_for_request(r"^GET /stream/s-cmd\.mp3$", before)
    wait_for_packet(ui, P.eng(P.eng_local_scan_done, new_db="1"))
    database = active_database(settings)
    check("play-track: the station is the only queue entry",
          rows(database, "SELECT [track_id], [source] FROM [track_queue]"), [("s-cmd", P.source_radio)])
    # The engine reports the position every second while it plays; a stopped stream reports none.
    start = len(ui.packets())
    for _ in range(3):
        wait_for_packet(ui, {P.packet_key_acknowledge: P.ack_update_position}, len(ui.packets()))
    positions = [float(p[P.packet_key_pos]) for p in packets_from(ui, "10", start)
                 if p.get(P.packet_key_acknowledge) == P.ack_update_position]
    check("play-track: the station keeps playing (its position grows)", positions[-1] > positions[0], True)
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
    check("the engine ends on the shutdown text", engine.wait_end(), 0)

    # A playlist text from the network is followed to http and https streams only: one naming local
    # files plays nothing (a plain path is taken relative to the list's own address, on its host).
    before = len(directory.requests())
    engine = Program([engine_program] + engine_test.RUNTIME_OPTIONS
                     + ["no-gui", "/play-track", "source=radio", "track_id=s-file", f"track_url={directory.base}/tune/s-file"],
                     "engine with a local list", home)
    ui.expect(f"^text {P.engine_text_online}$")
    directory.wait_for_request(r"^GET /tune/s-file$", before)
    engine.expect(re.escape(P.log_no_entry_playable))
    check("a playlist text naming local files opens none of them",
          [line for line in engine.all_lines() if "tone.mp3" in line and directory.base + "/" not in line], [])
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
    check("the engine ends on the shutdown text", engine.wait_end(), 0)


def radio_client_in_the_user_interface(home, engine_program, radio_peer_program, directory):
    settings = write_settings(home, directory.base)
    ui = home.start(radio_peer_program, "ui", [])
    ui.expect("^registered music_gui$")
    engine = Program([engine_program] + engine_test.RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect(f"^eng {re.escape(P.eng_local_scan_done)}$")
    ui.send("open")
    check("the user interface opens the engine's database", ui.expect("^opened ").split(" ", 1)[1],
          active_database(settings))

    # Two screens ask in turn (a, then b); each answer reaches the screen that asked.
    ui.send("genres")
    check("genres: the top genres on the first screen", screen_event(ui, "a", P.radio_event_genres),
          ["genre|g-rock|Rock", 'genre|g-jazz|Jazz & "Blues"', "genre|g-world|Wörld"])
    ui.send("genre_children=g-rock")
    check("a genre's children: its sub-genres and stations on the second screen",
          screen_event(ui, "b", P.radio_event_genre_with_children),
          ["genre|g-classic|Classic Rock",
           f"station|s-local2|Local Two|Second local|{directory.base}/stream/s-local2.mp3|g-rock",
           f"station|s-rock1|Rock <Loud> 101|Riffs|{directory.base}/stream/s-rock1.mp3|g-rock"])
    ui.send("local")
    check("local stations", screen_event(ui, "a", P.radio_event_stations),
          [f"station|s-local1|Café \"Jazz\" & Soul 'FM'|Smooth — Ünïcode|{directory.base}/tune/s-local1|g-jazz",
           f"station|s-local2|Local Two|Second local|{directory.base}/stream/s-local2.mp3|g-rock"])
    ui.send("location_children=r100780")
    check("a location's children: its places and stations", screen_event(ui, "b", P.radio_event_location_with_children),
          ["location|r200001|Camden's Town",
           f"station|s-london1|London Calling|News & talk|{directory.base}/stream/s-london1.mp3|g-world"])
    ui.send("location=r100780")
    check("a location's stations", screen_event(ui, "a", P.radio_event_stations),
          [f"station|s-london1|London Calling|News & talk|{directory.base}/stream/s-london1.mp3|g-world"])
    ui.expect("^waiting 0$")
    ui.send("cities")
    check("the cities of the globe", screen_event(ui, "b", P.radio_event_locations), ["cities|47"])

    directory.set_mode("malformed")
    ui.send("location_children=r100001")
    check("a failed request raises the error on the screen that asked",
          screen_event(ui, "a", P.radio_event_error), [f"error|{P.error_radio_no_data}"])
    check("and the waiting list is emptied again", ui.expect("^waiting "), "waiting 0")
    directory.set_mode("normal")
    ui.send("genres")
    check("the next request after the failure is answered", screen_event(ui, "b", P.radio_event_genres)[0], "genre|g-rock|Rock")

    engine.process.terminate()
    check("the engine ends with status 0 on SIGTERM", engine.wait_end(), 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("--radio-peer", required=True)
    parser.add_argument("engine")
    parser.add_argument("peer")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for scenario, peer in ((directory_requests, options.peer),
                               (playing_a_station_from_the_command_line, options.peer),
                               (radio_client_in_the_user_interface, options.radio_peer)):
            directory = FakeDirectory(folder)
            try:
                home = peers.ending_stalls_sooner(peers.PeerHome(options.lib))
                peers.run_scenario(home, scenario, options.engine, peer, directory)
            finally:
                directory.stop()
            if os.path.exists(directory.log):
                os.remove(directory.log)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
