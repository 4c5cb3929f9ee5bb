#!/usr/bin/env python3
"""The user interface's store connector end to end: a stand-in user interface around the real
connector (store_peer) beside the real engine, the engine pointed at the fake store.

    store_connector_ui_test.py --lib DIR --store-peer STORE_PEER ENGINE_PROGRAM

Two screens ask in turn: each receives its request's named event with its records filled from the
store tables as the catalogue holds them (genres by name, an album with its tracks in their order,
an artist with the artists related to it, a biography, searches, a sign-in whose scrambled password
the fake store accepts, the credits and subscription of the signed-in user, the top, genre, artist and
automix lists, a quote and its purchase); a malformed reply and a stalled one end in the error event
with the request's id on the screen that asked; the waiting list is empty once every request is
answered; and the engine's log holds no password.
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.path.insert(0, os.path.join(HERE, "..", "engine"))
sys.path.insert(0, os.path.join(HERE, "..", "radio"))
sys.path.insert(0, HERE)
import engine_test as E  # noqa: E402
import fake_store  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
import radio_directory_test as R  # noqa: E402
import store_catalogue as C  # noqa: E402
import store_settings  # noqa: E402
from peers import check, screen_event  # noqa: E402

USER = C.USERS[0]


def store_requests_through_the_connector(home, engine_program, store_peer_program, store):
    store_settings.point_engine_at(os.path.join(home.env["XDG_DATA_HOME"], R.DATA_FOLDER), store.http_base,
                                   store.https_base)
    home.env.update(store_settings.trusting(home.env, store.ca_file))
    ui = home.start(store_peer_program, "ui", [])
    ui.expect("^registered music_gui$")
    engine = E.Program([engine_program] + E.RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect(f"^eng {P.eng_local_scan_done}$")
    ui.send("open")
    ui.expect("^opened ")

    ui.send("genres")
    check("genres by name on the first screen", screen_event(ui, "a", P.store_event_genres),
          [f"genre|{g.id}|{g.name}" for g in sorted(C.GENRES, key=lambda g: g.name.encode("utf-8"))])
    album = C.ALBUMS[0]
    artist = C.artist(album.artist_id)
    ui.send("album=" + album.id)
    check("an album with its tracks in their order on the second screen", screen_event(ui, "b", P.store_event_album_tracks),
          [f"album|{album.id}|{album.name}|{artist.name}"]
          + [f"track|{t}|{C.track(t).name}|{artist.name}|{album.name}" for t in album.track_ids])
    ui.send("artist=" + artist.id)
    check("an artist with the artists related to it", screen_event(ui, "a", P.store_event_artist_details),
          [f"artist|{artist.id}|{artist.name}"] + sorted(f"artist|{r}|{C.artist(r).name}" for r in artist.related))
    ui.send("bio=" + artist.id)
    check("an artist's biography", screen_event(ui, "b", P.store_event_bio), [f"bio|{artist.id}|{artist.bio}"])
    ui.send("search_artist=Neil")
    check("an artist search", screen_event(ui, "a", P.store_event_search_artist), [f"artist|{artist.id}|{artist.name}"])

    ui.send(f"sign_in={USER.username}|{USER.password}")
    check("a sign-in with the password sent scrambled is accepted", screen_event(ui, "b", P.store_event_login_session),
          [f"session|{USER.username}|1"])
    ui.send("profile")
    check("the signed-in user's credits", screen_event(ui, "a", P.store_event_payment_profile), [f"credits|{USER.credits}"])
    check("every request answered: none waits", ui.expect("^waiting "), "waiting 0")

    store.control("mode?mode=malformed&count=1")
    ui.send("new_releases")
    failed = screen_event(ui, "b", P.store_event_error)
    check("a malformed reply raises the error with the request's id on the screen that asked", failed,
          [f"error|7|{P.error_store_malformed_reply}"])
    check("and the request stops waiting", ui.expect("^waiting "), "waiting 0")
    ui.send("new_releases")
    check("the next request after the failure is answered",
          sorted(screen_event(ui, "a", P.store_event_new_release_albums)),
          sorted(f"album|{a.id}|{a.name}|{C.artist(a.artist_id).name}" for a in C.ALBUMS if a.new_release))

    ui.send("account")
    check("the signed-in user's subscription", screen_event(ui, "b", P.store_event_account_type),
          [f"account|{USER.subscription_type}|{USER.expiration_date}"])

    # The other lists, by the ids of their records.
    genre = album.genre_id
    for command, screen, event, expected in (
            ("top_songs", "a", P.store_event_top_songs, [t.id for t in C.TRACKS[:5]]),
            ("top_albums", "b", P.store_event_top_albums, [a.id for a in C.ALBUMS[:5]]),
            ("top_artists", "a", P.store_event_top_artists, [a.id for a in C.ARTISTS[:5]]),
            ("genre_albums=" + genre, "b", P.store_event_genre_top_albums, [a.id for a in C.ALBUMS if a.genre_id == genre]),
            ("artist_albums=" + artist.id, "a", P.store_event_albums_by_artist,
             [a.id for a in C.ALBUMS if a.artist_id == artist.id]),
            ("automix=artist|" + artist.id, "b", P.store_event_automix, [t.id for t in C.TRACKS if t.artist_id == artist.id]),
            ("search_track=Ærø", "a", P.store_event_search_track, [t.id for t in C.TRACKS if "ærø" in t.name.casefold()]),
            ("search_album=Guests", "b", P.store_event_search_album, ["Alb.2003"])):
        ui.send(command)
        check(f"{command} raises {event} with its records", sorted(r.split("|")[1] for r in screen_event(ui, screen, event)),
              sorted(expected))

    # A purchase through the connector: the quote names the track, and buying it raises the purchase.
    bought = C.TRACKS[3]
    ui.send(f"verify={store.http_base}/rest/1.1/tracks/{bought.id}/purchase/verify")
    check("a quote names the track to buy", [r.split("|")[1] for r in screen_event(ui, "a", P.store_event_verify_purchase)],
          [bought.name])
    ui.send("purchase")
    check("buying it raises the purchase", screen_event(ui, "b", P.store_event_purchase), [])

    # A stalled reply: the engine's time-out reaches the screen that asked as its error.
    store.control("mode?mode=stall&count=1")
    ui.send("genre_albums=" + C.ALBUMS[1].genre_id)
    stalled = screen_event(ui, "a", P.store_event_error)
    check("a stalled reply raises the error with the time-out text", [r.split("|", 2)[2] for r in stalled],
          [P.http_timeout_error_text])
    check("and that request stops waiting", ui.expect("^waiting "), "waiting 0")
    store.control("release")

    check("the fake found nothing wrong with any request", store.problems(), [])
    log = engine.all_lines() + ui.lines
    check("no password reaches a log", [line for line in log if USER.password in line], [])
    engine.process.terminate()
    check("the engine ends with status 0 on SIGTERM", engine.wait_end(), 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("--store-peer", required=True)
    parser.add_argument("engine")
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="store-connector-ui-test-")
    store = fake_store.spawn(folder)
    try:
        home = peers.ending_stalls_sooner(peers.PeerHome(options.lib))
        peers.run_scenario(home, store_requests_through_the_connector, options.engine, options.store_peer, store)
    finally:
        store.stop()
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
