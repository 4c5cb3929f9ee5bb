#!/usr/bin/env python3
"""The engine's store client end to end against the fake store (tests/apps/store/fake_store.py),
the stand-in peer as its user interface.

    engine_store_client_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

With the store's settings pointing at the fake, the engine asks for an anonymous session at start
over HTTPS; requests go out with the session key, byte for byte as the fake expects them, their rows
land in the store tables and their replies reach the user interface; the same request again is
answered from the cache without a request; a sign-in with remember keeps the user (password
scrambled) and signs the next signed request, which the fake checks; a request whose session expired
is sent again after a new session, with one reply; each catalogue, search, artist and automix request
goes out as its address and stores its rows; a malformed reply is answered as failed and a stalled one
with the time-out text; a refused anonymous session refuses the region;
the fake found nothing wrong with any request; and the engine's log, at its most verbose level,
holds none of the texts the fake notes as secrets.
"""
import glob
import os
import signal
import sqlite3
import sys
import tempfile
import time

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "peer"))
sys.path.insert(0, os.path.join(_HERE, "..", "store"))
sys.path.insert(0, _HERE)
import engine_test as E  # noqa: E402
import fake_store  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
import store_catalogue as C  # noqa: E402
import store_settings  # noqa: E402
from peers import check  # noqa: E402

REST = "/rest/1.1"
USER = C.USERS[0]


def scrambled(home, text):
    """The text scrambled as the programs scramble passwords, with the key file the engine made."""
    found = [os.path.join(folder, "scramble.key") for folder, _, files in os.walk(home.env["XDG_DATA_HOME"])
             if "scramble.key" in files]
    with open(found[0], encoding="utf-8") as f:
        key = f.read()
    return ":".join(str(ord(c) ^ ord(key[i % len(key)])) for i, c in enumerate(text))


def percent_encoded(text):
    """The text as the runtime's url_encode writes it: every byte of its UTF-8 but ASCII letters and
    digits as %XX."""
    return "".join(chr(b) if chr(b).isascii() and chr(b).isalnum() else f"%{b:02X}" for b in text.encode("utf-8"))


def replies_to(ui, request_id, start=0):
    return [p for p in E.packets_from(ui, "10", start)
            if p.get(P.packet_key_engine) == P.eng_napster and p.get(P.packet_key_request_id) == request_id]


def ask(ui, start, request_type, request_id, **keys):
    """Sends a store request and waits for its reply; the replies to it so far."""
    E.send_packets(ui, [P.command(P.cmd_napster, request_type=request_type, request_id=request_id, owner_id="o1",
                                  **keys)])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_request_id: request_id}, start)
    return replies_to(ui, request_id, start)


def targets(store, start):
    """The request lines of the fake from the start on, as "SCHEME METHOD TARGET"."""
    return store.requests()[start:]


def music_rows(home, sql):
    """The rows of the query in the music database files of the engine's cache folder that hold any
    (the engine works on one of them; a scan may be filling another)."""
    found = []
    for path in glob.glob(os.path.join(home.env["XDG_DATA_HOME"], "**", "cache", "*.db"), recursive=True):
        # A file found a moment ago may be gone (a scan's database put in place of the old one):
        # opening it fails like a busy read does, and the next probe looks again.
        try:
            with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=peers.HANG) as db:
                rows = db.execute(sql).fetchall()
        except sqlite3.OperationalError:
            rows = []
        found = found or rows
    return found


def wait_for(probe):
    """Asks the probe every 50 ms until it answers something (a hang ends the wait); its answer."""
    deadline = time.monotonic() + peers.HANG
    found = probe()
    while not found and time.monotonic() < deadline:
        time.sleep(0.05)
        found = probe()
    return found


def start_pointed_at(home, engine_program, peer_program, store):
    """The engine's first start makes its settings file; then the engine starts again pointed at the
    fake. Returns the user interface, the engine and the packet count before the second start."""
    ui, engine = E.start_beside_ui(home, engine_program, peer_program)
    engine.process.send_signal(signal.SIGTERM)
    check("the first start ends", engine.wait_end(), 0)
    store_settings.point_engine_at(os.path.dirname(E.settings_file(home)), store.http_base, store.https_base)
    home.env.update(store_settings.trusting(home.env, store.ca_file))
    start = len(ui.packets())
    engine = E.Program([engine_program] + E.RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    return ui, engine, start


def store_session_and_requests(home, engine_program, peer_program, store):
    ui, engine, start = start_pointed_at(home, engine_program, peer_program, store)
    E.wait_for_packet(ui, P.eng(P.eng_napster, msg=P.store_msg_session_created), start)
    first = store.requests()[0]
    anonymous = "https GET " + REST + "/security/createSession?countryCode="
    check("the anonymous session is asked for over HTTPS with the key and a device id",
          (first.startswith(anonymous), f"&apiKey={C.API_KEY}&deviceId=" in first), (True, True))
    device = first.rpartition("&deviceId=")[2]

    seen = len(store.requests())
    got = ask(ui, start, P.store_request_genres, "5")
    key = store.sessions()[-1][0]
    check("a request goes out with the session key", targets(store, seen), [f"http GET {REST}/genres?sessionKey={key}"])
    check("its reply names the request's query", [(p.get(P.packet_key_query_id), p.get(P.packet_key_error)) for p in got],
          [(P.store_request_genres, None)])
    check("its rows are in the store tables", sorted(music_rows(home, "SELECT [online_id] FROM [napster_genre]")),
          sorted((g.id,) for g in C.GENRES))
    seen = len(store.requests())
    got = ask(ui, start, P.store_request_genres, "6")
    check("the same request again is answered from the cache", (targets(store, seen), len(got)), ([], 1))

    seen = len(store.requests())
    got = ask(ui, start, P.store_request_sign_in, "7", username=USER.username,
              password=scrambled(home, USER.password), remember="1")
    check("the sign-in goes out over HTTPS, name and password encoded", targets(store, seen)[:1],
          [f"https GET {REST}/security/login/?username={percent_encoded(USER.username)}"
           f"&password={percent_encoded(USER.password)}&apiKey={C.API_KEY}&deviceId={device}"])
    check("the sign-in is answered under a query id without the password",
          [p.get(P.packet_key_query_id) for p in got], [f"sign_in:1:{USER.username}"])
    path = E.settings_file(home)
    check("a remembered user is kept, the password scrambled",
          (E.stored_setting(path, "napster_username"), E.stored_setting(path, "napster_password") == scrambled(home, USER.password)),
          (USER.username, True))

    got = ask(ui, start, P.store_request_payment_profile, "8")
    check("a signed request is answered with the user's credits", [p.get(P.packet_key_credits) for p in got], [USER.credits])

    # A purchase: the quote, the receipt, the bought track downloaded, filed by its tags under the
    # download folder and scanned into the library.
    bought = C.TRACKS[0]
    got = ask(ui, start, P.store_request_tracks_by_album, "13", album_id=bought.album_id)
    check("an album's tracks are stored", sorted(music_rows(home, "SELECT [online_id] FROM [napster_track] WHERE [album_id] = '"
                                                           + bought.album_id + "'")),
          sorted((t,) for t in C.album(bought.album_id).track_ids))
    got = ask(ui, start, P.store_request_verify_purchase, "11",
              url=f"{store.http_base}{REST}/tracks/{bought.id}/purchase/verify")
    check("the quote is answered", [p.get(P.packet_key_error) for p in got], [None])
    purchase_url = music_rows(home, "SELECT [url] FROM [napster_purchase] ORDER BY [id] DESC LIMIT 1")[0][0]
    got = ask(ui, start, P.store_request_do_purchase, "12", url=purchase_url)
    check("the receipt is answered", [p.get(P.packet_key_error) for p in got], [None])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_file_download: P.file_download_track,
                           P.packet_key_file_id: bought.id, P.packet_key_album_id: bought.album_id}, start)
    download_folder = E.stored_setting(path, "napster_download_directory")
    filed = wait_for(lambda: music_rows(home, "SELECT [folder], [filename] FROM [tracks] WHERE [folder] LIKE '"
                                        + download_folder.replace("'", "''") + "/%'"))
    check("the bought track is filed under the download folder and in the library",
          [os.path.isfile(os.path.join(folder, name)) for folder, name in filed], [True])

    store.control("mode?mode=expire-session&count=1")
    seen = len(store.requests())
    got = ask(ui, start, P.store_request_top_albums, "9", result_count="2")
    E.send_packets(ui, [P.command(P.cmd_sync, own={"mark": "10"})])
    E.wait_for_packet(ui, P.eng(P.eng_sync), start)
    sent = [line.partition("?")[0] for line in targets(store, seen) if REST in line]
    check("an expired session is renewed and the request sent again",
          sent, [f"http GET {REST}/albums", f"https GET {REST}/security/login/", f"http GET {REST}/albums"])
    check("the request is answered once, as stored", [p.get(P.packet_key_error) for p in replies_to(ui, "9", start)],
          [None])

    store.control("mode?mode=malformed&count=1")
    got = ask(ui, start, P.store_request_new_release_albums, "14")
    check("a malformed reply is answered as failed", [p.get(P.packet_key_error) for p in got], [P.error_store_malformed_reply])
    check("and leaves no result rows", music_rows(home, "SELECT * FROM [engine_request] WHERE [query_id] = '"
                                                + P.store_request_new_release_albums + "'"), [])

    # Each catalogue, search, artist and automix request: its address byte for byte, its reply
    # without an error, and rows of the records it names in their table.
    key = store.sessions()[-1][0]
    artist = C.ARTISTS[1]
    album = C.ALBUMS[0]
    term = "ærø m"
    for n, (request_type, keys, target, table) in enumerate((
            (P.store_request_top_albums, {"result_count": "3"}, f"/albums?maxResults=3&sessionKey={key}", "napster_album"),
            (P.store_request_top_artists, {"result_count": "3"}, f"/artists?maxResults=3&sessionKey={key}", "napster_artist"),
            (P.store_request_top_songs, {"result_count": "4"}, f"/tracks?maxResults=4&sessionKey={key}", "napster_track"),
            (P.store_request_new_release_albums, {}, f"/albums/newreleases?sessionKey={key}", "napster_album"),
            (P.store_request_albums_by_artist, {"artist_id": artist.id},
             f"/albums/artist/{artist.id}?maxResults=50&sessionKey={key}", "napster_album"),
            (P.store_request_genre_top_albums, {"genre_id": album.genre_id},
             f"/albums/genre/{album.genre_id}?maxResults=50&sessionKey={key}", "napster_album"),
            (P.store_request_artist_details, {"artist_id": artist.id}, f"/artists/{artist.id}?sessionKey={key}",
             "napster_artist"),
            (P.store_request_artist_bio, {"artist_id": artist.id}, f"/artists/{artist.id}/bio?sessionKey={key}",
             "napster_artist"),
            (P.store_request_search_track, {"search_term": term},
             f"/search/tracks?maxResults=50&sessionKey={key}&searchTerm={percent_encoded(term)}", "napster_track"),
            (P.store_request_search_album, {"search_term": term},
             f"/search/albums?maxResults=50&sessionKey={key}&searchTerm={percent_encoded(term)}", "napster_album"),
            (P.store_request_search_artist, {"search_term": term},
             f"/search/artists?maxResults=50&sessionKey={key}&searchTerm={percent_encoded(term)}", "napster_artist"),
            (P.store_request_automix, {"mix_type": "artist", "id_string": artist.id},
             f"/automix/artist/{artist.id}?maxResults=20&sessionKey={key}", "napster_track"))):
        seen = len(store.requests())
        got = ask(ui, start, request_type, str(30 + n), **keys)
        check(f"{request_type} goes out as its address", [line for line in targets(store, seen) if REST in line][:1],
              [f"http GET {REST}{target}"])
        check(f"{request_type} is answered without an error", [p.get(P.packet_key_error) for p in got], [None])
        check(f"{request_type} stores rows in {table}", bool(music_rows(home, f"SELECT 1 FROM [{table}]")), True)

    # A store album played: its first track streams from the store with the session key.
    seen = len(store.requests())
    E.send_packets(ui, [P.command(P.cmd_play_album, source=P.source_napster, album_id=bought.album_id)])
    first_track = C.album(bought.album_id).track_ids[0]
    stream = f"http GET {REST}/tracks/{first_track}?sessionKey={key}&mediaType=HTTP_STREAM_128_MP3"
    check("a store album's first track is streamed from the store",
          wait_for(lambda: [line for line in targets(store, seen) if line == stream]), [stream])

    # A stalled reply: the engine's own time-out ends it with the runtime's text, told to the
    # request that waited and as the store's time-out notice; the stall is then let go.
    store.control("mode?mode=stall&count=1")
    got = ask(ui, start, P.store_request_top_artists, "15", result_count="1")
    check("a stalled reply ends in the time-out text", [p.get(P.packet_key_error) for p in got], [P.http_timeout_error_text])
    check("and the time-out is told", any(p.get(P.packet_key_msg) == P.store_msg_http_timeout
                                          for p in E.packets_from(ui, "10", start)), True)
    store.control("release")

    check("the fake found nothing wrong with any request", store.problems(), [])
    log = engine.all_lines()
    check("the engine logged at its most verbose level", any("[DATABASE_MANAGER]" in line for line in log), True)
    secrets = store.secrets() + [scrambled(home, USER.password)]
    check("no password, scrambled password, session key or signature reaches the log",
          [s for s in secrets if s and any(s in line for line in log)], [])


def refused_region(home, engine_program, peer_program, store):
    """A 401 of the anonymous session refuses the region: the user interface hears no-session and
    every request is answered as not offered."""
    store.control("reset")
    store.control("mode?mode=refuse-session&count=1")
    ui, engine, start = start_pointed_at(home, engine_program, peer_program, store)
    E.wait_for_packet(ui, P.eng(P.eng_napster, msg=P.store_msg_no_session), start)
    got = ask(ui, start, P.store_request_genres, "20")
    check("a request of a refused region is not offered", [p.get(P.packet_key_error) for p in got],
          [P.error_store_not_offered])


def main():
    options = E.engine_test_options()
    folder = tempfile.mkdtemp(prefix="store-client-test-")
    store = fake_store.spawn(folder)
    try:
        for scenario in (store_session_and_requests, refused_region):
            home = peers.ending_stalls_sooner(peers.PeerHome(options.lib))
            peers.run_scenario(home, scenario, options.engine, options.peer, store)
    finally:
        store.stop()
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
