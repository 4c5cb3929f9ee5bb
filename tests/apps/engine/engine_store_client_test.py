#!/usr/bin/env python3
"""The engine's store client end to end against a small loopback store (plain HTTP for the REST
requests, HTTPS with a test authority the engine is told to trust for the session and sign-in).

    engine_store_client_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

With the store's settings pointing at the loopback store, the engine asks for an anonymous session
at start over HTTPS; requests of the stand-in user interface go out with the session key, byte for
byte as the store expects them, and their replies reach it; a sign-in with remember keeps the user
(password scrambled) and signs the next signed request, whose signature the store checks; a request
whose session expired is sent again after a new session, with one reply; and the engine's log, at
its most verbose level, holds no password, scrambled password, session key or signature.
"""
import hashlib
import http.server
import os
import signal
import sqlite3
import ssl
import sys
import tempfile
import threading
import urllib.parse

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "peer"))
sys.path.insert(0, _HERE)
sys.path.insert(0, os.path.join(_HERE, "..", "..", "helpers"))
import engine_test as E  # noqa: E402
import http_test_server  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402

API_KEY = "QmWtRvHsLkDcNaBpYfGe"
PASSWORD = "SECRET pw&1"
REST = "/rest/1.1"


def md5_upper(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper() if text else ""


def session_reply(key, user_id, authenticated):
    return (f"<response><session><sessionKey>{key}</sessionKey><userId>{user_id}</userId>"
            f"<isAuthenticated>{'true' if authenticated else 'false'}</isAuthenticated>"
            "<canStream>true</canStream></session></response>")


class LoopbackStore:
    """Answers the session, sign-in, genre and payment-profile requests; keeps every request line,
    every session key it gave, every signature it saw and whether it held."""

    def __init__(self, folder):
        self.lock = threading.Lock()
        self.requests = []         # (scheme, path with query), in order
        self.keys = []             # session keys given, the last is current
        self.expired = set()       # keys that get "Your session has expired."
        self.signatures = []       # (signature, held)
        self.user_of = {}          # session key -> user id
        ca, pem, key = http_test_server.make_certificates(folder)
        self.ca = ca
        self.plain = self._serve(False, None)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        self.tls = self._serve(True, context)

    def _serve(self, secure, context):
        store = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def reply(self, status, body):
                data = body.encode("utf-8")
                self.send_response(status)
                self.send_header("Content-Type", "text/xml")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def do_GET(self):
                with store.lock:
                    store.requests.append(("https" if secure else "http", self.path))
                status, body = store.answer(secure, self.path)
                self.reply(status, body)

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        if context:
            server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return server

    def base(self, secure):
        server = self.tls if secure else self.plain
        return f"{'https' if secure else 'http'}://127.0.0.1:{server.server_address[1]}"

    def _new_key(self, user_id):
        with self.lock:
            key = f"SESSIONKEY{len(self.keys) + 1}X"
            self.keys.append(key)
            self.user_of[key] = user_id
        return key

    def answer(self, secure, path):
        address, _, query = path.partition("?")
        values = dict(urllib.parse.parse_qsl(query))
        if secure and address == REST + "/security/createSession":
            return 200, session_reply(self._new_key(""), "", False)
        if secure and address == REST + "/security/login/":
            if values.get("password") != PASSWORD:
                return 401, "<Error><Code>401 UNAUTHORIZED</Code><Message>No.</Message></Error>"
            return 200, session_reply(self._new_key("U1"), "U1", True)
        key = values.get("sessionKey", "")
        if key in self.expired:
            return 400, "<Error><Code>400 BAD REQUEST</Code><Message>Your session has expired.</Message></Error>"
        if not secure and address == REST + "/genres":
            return 200, "<genres><genre><genreId>g.1</genreId><genreName>Rock &amp; Roll</genreName></genre></genres>"
        if not secure and address == REST + "/users/U1/profile/payment":
            signed, _, signature = path.rpartition("&signature=")
            held = signature == md5_upper(self.base(False) + signed + key + md5_upper(PASSWORD))
            with self.lock:
                self.signatures.append((signature, held))
            return 200, "<profile><credits>5</credits></profile>"
        return 404, "<Error><Code>404</Code><Message>Not found.</Message></Error>"

    def paths(self, start=0):
        with self.lock:
            return [path for _, path in self.requests[start:]]

    def close(self):
        self.plain.shutdown()
        self.tls.shutdown()


def scrambled(home, text):
    """The text scrambled as the programs scramble passwords, with the key file the engine made."""
    found = [os.path.join(folder, "scramble.key") for folder, _, files in os.walk(home.env["XDG_DATA_HOME"])
             if "scramble.key" in files]
    with open(found[0], encoding="utf-8") as f:
        key = f.read()
    codes = [ord(c) ^ ord(key[i % len(key)]) for i, c in enumerate(text)]
    return ":".join(str(code) for code in codes)


def store_settings(path, settings):
    with sqlite3.connect(path, timeout=peers.HANG) as db:
        for name, value in settings.items():
            db.execute("INSERT INTO settings(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                       (name, value))


def replies_to(ui, request_id, start=0):
    return [p for p in E.packets_from(ui, "10", start)
            if p.get(P.packet_key_engine) == P.eng_napster and p.get(P.packet_key_request_id) == request_id]


def store_session_and_requests(home, engine_program, peer_program, store):
    ui, engine = E.start_beside_ui(home, engine_program, peer_program)
    engine.process.send_signal(signal.SIGTERM)
    check("the first start ends", engine.wait_end(), 0)
    store_settings(E.settings_file(home), {"store_base_url": store.base(False), "store_base_url_ssl": store.base(True),
                                           "store_api_key": API_KEY})
    home.env["QUOREL_CA_BUNDLE"] = store.ca

    start = len(ui.packets())
    engine = E.Program([engine_program] + E.RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    E.wait_for_packet(ui, P.eng(P.eng_napster, msg=P.store_msg_session_created), start)
    first = store.requests[0]
    anonymous = REST + "/security/createSession?countryCode="
    check("the anonymous session is asked for over HTTPS with the key and a device id",
          (first[0], first[1].startswith(anonymous), f"&apiKey={API_KEY}&deviceId=" in first[1]), ("https", True, True))
    device = first[1].rpartition("&deviceId=")[2]

    seen = len(store.requests)
    E.send_packets(ui, [P.command(P.cmd_napster, request_type=P.store_request_genres, request_id="5", owner_id="o1")])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_request_id: "5"}, start)
    check("a request goes out with the session key", store.paths(seen), [REST + "/genres?sessionKey=" + store.keys[-1]])
    check("its reply names the request's query", [p.get(P.packet_key_query_id) for p in replies_to(ui, "5", start)],
          [P.store_request_genres])

    seen = len(store.requests)
    E.send_packets(ui, [P.command(P.cmd_napster, request_type=P.store_request_sign_in, request_id="6", owner_id="o1",
                                  username="me", password=scrambled(home, PASSWORD), remember="1")])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_request_id: "6"}, start)
    check("the sign-in goes out over HTTPS, name and password encoded", store.requests[seen],
          ("https", REST + "/security/login/?username=me&password=SECRET%20pw%261&apiKey=" + API_KEY + "&deviceId=" + device))
    check("the sign-in is answered under a query id without the password",
          [p.get(P.packet_key_query_id) for p in replies_to(ui, "6", start)], ["sign_in:1:me"])
    path = E.settings_file(home)
    check("a remembered user is kept, the password scrambled",
          (E.stored_setting(path, "napster_username"), E.stored_setting(path, "napster_password") == scrambled(home, PASSWORD)),
          ("me", True))

    E.send_packets(ui, [P.command(P.cmd_napster, request_type=P.store_request_payment_profile, request_id="7")])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_request_id: "7"}, start)
    check("a signed request's signature holds at the store", [held for _, held in store.signatures], [True])

    store.expired.add(store.keys[-1])
    seen = len(store.requests)
    E.send_packets(ui, [P.command(P.cmd_napster, request_type=P.store_request_genres, request_id="8")])
    E.wait_for_packet(ui, {P.packet_key_engine: P.eng_napster, P.packet_key_request_id: "8"}, start)
    E.send_packets(ui, [P.command(P.cmd_sync, own={"mark": "9"})])
    E.wait_for_packet(ui, P.eng(P.eng_sync), start)
    sent = store.paths(seen)
    check("an expired session is renewed and the request sent again",
          [p.partition("?")[0] for p in sent], [REST + "/genres", REST + "/security/login/", REST + "/genres"])
    check("the request sent again carries the new key", sent[-1], REST + "/genres?sessionKey=" + store.keys[-1])
    check("the request is answered once, not with the expiry",
          [p.get(P.packet_key_error) == "400: HTTP error." for p in replies_to(ui, "8", start)], [False])

    log = engine.all_lines()
    secrets = [PASSWORD, urllib.parse.quote(PASSWORD), "SECRET%20pw", scrambled(home, PASSWORD)] + store.keys + \
              [signature for signature, _ in store.signatures]
    check("the engine logged at its most verbose level", any("[DATABASE_MANAGER]" in line for line in log), True)
    check("no password, scrambled password, session key or signature reaches the log",
          [s for s in secrets if any(s in line for line in log)], [])


def main():
    options = E.engine_test_options()
    folder = tempfile.mkdtemp(prefix="store-client-test-")
    store = LoopbackStore(folder)
    try:
        peers.run_scenario(peers.PeerHome(options.lib), store_session_and_requests, options.engine, options.peer, store)
    finally:
        store.close()
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
