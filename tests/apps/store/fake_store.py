#!/usr/bin/env python3
"""A fake of the online store's REST interface (version 1.1, XML replies) for the engine's tests.

    fake_store.py --folder DIR [--api-key KEY] [--mode MODE[:COUNT[:MATCH]]]... [--stall-seconds S]

makes a test certificate authority and a certificate for 127.0.0.1 and localhost (DIR/ca.pem is the
authority to trust, through QUOREL_CA_BUNDLE), the tagged MP3s and JPEGs it serves (DIR/media), then
listens on 127.0.0.1 (HOST) on two free ports and prints "listening http PORT https PORT". It
serves until it is killed or the process that started it ends. Tests start it with spawn(folder),
which answers its bases, its control and its logs, or run it in their own process
(FakeStore(folder).start()).

Every request but the control requests is logged as one line "SCHEME METHOD TARGET" (the target
exactly as received) to DIR/requests.log; whatever the fake found wrong with a request (a bad or
reused signature, an unknown session, a sign-in over plain HTTP, an unknown address ...) goes as one
line to DIR/problems.log, and the request is answered with an error as the store would. The texts a
client must never log (passwords, session keys, signatures) are noted in DIR/secrets.txt, one a
line, for tests that search a client's log for them; every session issued is a line "KEY USER_ID"
(no user id for an anonymous one) of DIR/sessions.log.

Requests served (S = /rest/1.1; K a session key the fake issued; signed = ends in
"&timestamp=T&nonce=N&signature=SIG", see store_signature.py; the user is the session's):
    https GET S/security/createSession?countryCode=CC&apiKey=AK&deviceId=D     anonymous session
    https GET S/security/login/?username=U&password=P&apiKey=AK&deviceId=D     a user's session
    GET S/users/ID/profile/payment?sessionKey=K&countryCode=CC (signed)        credits
    GET S/users/ID/subscriptions?sessionKey=K                                  subscription
    GET S/albums/newreleases?sessionKey=K                                      newReleases
    GET S/albums|artists|tracks?maxResults=N&sessionKey=K                      top lists
    GET S/albums/ID?sessionKey=K                                               one album, tracks
    GET S/genres?sessionKey=K                                                  genres
    GET S/artists/ID?sessionKey=K, S/artists/ID/bio?sessionKey=K               details, bio
    GET S/albums/artist/ID|albums/genre/ID?maxResults=N&sessionKey=K           albums of either
    GET S/search/tracks|artists|albums?maxResults=N&sessionKey=K&searchTerm=T  searchResults
    GET S/automix/TYPE/IDS?maxResults=N&sessionKey=K                           tracks
    GET S/tracks|albums/ID/purchase/verify?sessionKey=K&countryCode=CC (signed) quote
    POST S/tracks|albums/ID/purchase?sessionKey=K&countryCode=CC (signed; empty body typed
         application/xml)                                                      receipt
    GET S/tracks/ID/download?sessionKey=K&countryCode=CC (signed; bought by the user)  the MP3
    GET S/tracks/ID?sessionKey=K&mediaType=HTTP_STREAM_128_MP3                 the MP3 as stream
    GET /images/ID/cover.jpg?sessionKey=K, GET /images/ID/photo.jpg?...        JPEG
XML replies are text/xml; store errors are an "Error" element with "Code" and "Message" under an
HTTP error status: an unknown or expired session key is 401 with "Invalid session key specified."
or "Your session has expired.".

Modes change the next COUNT matching requests (COUNT 0: every one; MATCH: a text the target must
contain), set on the command line or by GET /control/mode?mode=M&count=N&match=S:
    expire-session   a keyed request answers "Your session has expired." and the key is dropped
    refuse-session   createSession or login answers 401 (the region is not served)
    stall            nothing is answered until --stall-seconds pass or /control/release
    stall-body       the status, the headers and half the body are sent, then nothing more (as stall)
    malformed        the XML reply is cut in half
    server-error     500 with an Error body
    xml-type         the XML reply is typed application/xml instead of text/xml
    foreign-links    the reply's addresses name the host "localhost" (the same fake under another
                     name): a client must not send its session key or a signature there
Control requests (not logged): /control/mode, /control/reset (no modes), /control/release,
/control/log (the request log), /control/problems.
"""
import argparse
import http.server
import os
import re
import ssl
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "helpers"))
import http_test_server  # noqa: E402  (its test authority and certificates)
import store_catalogue as C  # noqa: E402
import store_media  # noqa: E402
import store_replies as R  # noqa: E402
import store_signature  # noqa: E402

MODES = ("expire-session", "refuse-session", "stall", "stall-body", "malformed", "server-error", "xml-type",
         "foreign-links")
# The host the fake is asked under; a key or signature sent to any other name of it is a problem.
HOST = "127.0.0.1"
SERVICE = "/rest/1.1"
XML = "text/xml; charset=utf-8"
LISTENING = re.compile(r"^listening http (\d+) https (\d+)$")
# How far a signed request's timestamp may lie from the fake's clock, in seconds.
TIMESTAMP_SLACK = 600


class StoreError(Exception):
    """A request the store refuses: HTTP status, the Error element's code and message, and the
    problem line logged (None when the refusal is part of a mode, not a fault of the client)."""

    def __init__(self, status, code, message, problem=None):
        super().__init__(message)
        self.status, self.code, self.message, self.problem = status, code, message, problem


def unauthorized(message, problem=None):
    return StoreError(401, "401 UNAUTHORIZED", message, problem)


class Modes:
    """The modes in force, each with the number of requests it still changes (0: no end)."""

    def __init__(self):
        self._rules = []
        self._lock = threading.Lock()

    def add(self, mode, count=1, match=""):
        if mode not in MODES:
            raise ValueError(f"no mode {mode!r}; the modes are {', '.join(MODES)}")
        with self._lock:
            self._rules.append([mode, int(count), match])

    def clear(self):
        with self._lock:
            self._rules.clear()

    def take(self, mode, target):
        """True when the mode changes this request (one of its requests is then used up)."""
        with self._lock:
            for rule in self._rules:
                if rule[0] == mode and rule[2] in target:
                    if rule[1] == 1:
                        self._rules.remove(rule)
                    elif rule[1] > 1:
                        rule[1] -= 1
                    return True
        return False


class Session:
    def __init__(self, user, country):
        self.user, self.country = user, country


class StoreState:
    """What the fake remembers between requests: sessions, nonces seen, purchases, the logs."""

    def __init__(self, folder, api_key):
        self.folder, self.api_key = folder, api_key
        self.sessions = {}
        self.nonces = set()
        self.bought = {}  # user id -> set of track ids
        self.modes = Modes()
        self._release = threading.Event()
        self.lock = threading.Lock()
        self.log_path = os.path.join(folder, "requests.log")
        self.problems_path = os.path.join(folder, "problems.log")
        self.secrets_path = os.path.join(folder, "secrets.txt")
        self.sessions_path = os.path.join(folder, "sessions.log")
        for path in (self.log_path, self.problems_path, self.secrets_path, self.sessions_path):
            open(path, "w").close()
        for user in C.USERS:
            for form in (user.password, urllib.parse.quote(user.password, safe=""),
                         store_signature.md5_upper(user.password)):
                self.secret(form)

    def _append(self, path, line):
        with self.lock, open(path, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def log(self, line):
        self._append(self.log_path, line)

    def problem(self, line):
        self._append(self.problems_path, line)

    def secret(self, text):
        """Notes a text no client may ever log: a password in its forms, a session key, a signature."""
        self._append(self.secrets_path, text)

    def stall(self, seconds):
        """Waits until the stalled replies are released or the seconds have passed."""
        with self.lock:
            release = self._release
        release.wait(seconds)

    def release(self):
        """Ends the waits of the replies stalled so far; later stalls wait again."""
        with self.lock:
            release, self._release = self._release, threading.Event()
        release.set()

    def new_session(self, user, country):
        key = uuid.uuid4().hex.upper()
        with self.lock:
            self.sessions[key] = Session(user, country)
        self.secret(key)
        self._append(self.sessions_path, f"{key} {user.id if user else ''}".rstrip())
        return key

    def session(self, key):
        with self.lock:
            return self.sessions.get(key)

    def drop_session(self, key):
        with self.lock:
            self.sessions.pop(key, None)

    def first_use_of(self, nonce):
        with self.lock:
            fresh = nonce not in self.nonces
            self.nonces.add(nonce)
            return fresh

    def buy(self, user, track_ids):
        with self.lock:
            self.bought.setdefault(user.id, set()).update(track_ids)

    def has_bought(self, user, track_id):
        with self.lock:
            return track_id in self.bought.get(user.id, set())


class Reply:
    def __init__(self, body, content_type=XML, status=200, pieces=False):
        self.body, self.content_type, self.status, self.pieces = body, content_type, status, pieces


def _int_parameter(params, name):
    value = params.get(name, "")
    if not value.isdigit():
        raise StoreError(400, "400 BAD REQUEST", f"{name} must be a number.", f"{name} is not a number")
    return int(value)


class Request:
    """One request as the routes see it: the target split into path and parameters (in order)."""

    def __init__(self, handler, method):
        self.method = method
        self.scheme = handler.server.scheme
        self.target = handler.path
        self.address = f"{self.scheme}://{handler.headers.get('Host', '')}{self.target}"
        path, _, query = self.target.partition("?")
        self.path = path
        self.pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        self.params = dict(self.pairs)
        self.content_type = handler.headers.get("Content-Type", "")
        self.host_name = handler.headers.get("Host", HOST).rsplit(":", 1)[0]
        # Addresses in replies name the plain port, also in a reply that came over HTTPS.
        self.links = R.Links(f"http://{HOST}:{handler.server.plain_port}")


class Routes:
    """The store's answers, by address."""

    def __init__(self, state):
        self.state = state

    # Sessions and signatures.

    def _session(self, request):
        key = request.params.get("sessionKey", "")
        if self.state.modes.take("expire-session", request.target):
            self.state.drop_session(key)
            raise unauthorized("Your session has expired.")
        session = self.state.session(key)
        if session is None:
            raise unauthorized("Invalid session key specified.", "unknown session key")
        return key, session

    def _signed_session(self, request):
        key, session = self._session(request)
        parts = store_signature.split_signed(request.address)
        if parts is None:
            raise unauthorized("Invalid signature.", "not signed: timestamp, nonce and signature missing or malformed")
        through_nonce, timestamp, nonce, given = parts
        self.state.secret(given)
        if abs(timestamp - time.time()) > TIMESTAMP_SLACK:
            raise unauthorized("Invalid signature.", f"timestamp {timestamp} is not now")
        if not self.state.first_use_of(nonce):
            raise unauthorized("Invalid signature.", f"nonce {nonce} used before")
        password = session.user.password if session.user else ""
        if given != store_signature.signature(through_nonce, key, password):
            raise unauthorized("Invalid signature.", "signature does not match")
        return key, session

    @staticmethod
    def _user_of(session):
        if session.user is None:
            raise unauthorized("User not authenticated.", "a user's request in an anonymous session")
        return session.user

    def _api_key(self, request):
        if request.params.get("apiKey") != self.state.api_key:
            raise unauthorized("Invalid API key.", "wrong api key")
        if not request.params.get("deviceId"):
            raise StoreError(400, "400 BAD REQUEST", "deviceId is missing.", "no device id")

    def create_session(self, request):
        self._api_key(request)
        if self.state.modes.take("refuse-session", request.target):
            raise unauthorized("The service is not available in your region.")
        return Reply(R.session(self.state.new_session(None, request.params.get("countryCode", ""))))

    def login(self, request):
        self._api_key(request)
        if self.state.modes.take("refuse-session", request.target):
            raise unauthorized("The service is not available in your region.")
        user = C.user_named(request.params.get("username", ""))
        if user is None or user.password != request.params.get("password"):
            raise unauthorized("Invalid username or password.")
        return Reply(R.session(self.state.new_session(user, ""), user))

    # Catalogue.

    def catalogue(self, request, parts):
        """The keyed catalogue requests below S (parts: the path's segments after it)."""
        key, session = self._session(request)
        links = request.links
        count = lambda: _int_parameter(request.params, "maxResults")
        match parts:
            case ["albums", "newreleases"]:
                return Reply(R.album_list(links, "newReleases", [a for a in C.ALBUMS if a.new_release]))
            case ["albums"]:
                return Reply(R.album_list(links, "topAlbums", C.ALBUMS[:count()]))
            case ["artists"]:
                return Reply(R.artist_list(links, C.ARTISTS[:count()]))
            case ["tracks"]:
                return Reply(R.track_list(links, "topTracks", C.TRACKS[:count()]))
            case ["genres"]:
                return Reply(R.genres(links, C.GENRES))
            case ["albums", "artist", artist_id]:
                return Reply(R.album_list(links, "albums", [a for a in C.ALBUMS if a.artist_id == artist_id][:count()]))
            case ["albums", "genre", genre_id]:
                return Reply(R.album_list(links, "topAlbums", [a for a in C.ALBUMS if a.genre_id == genre_id][:count()]))
            case ["albums", album_id]:
                return Reply(R.one_album(links, self._found(C.album(album_id), "Album")))
            case ["artists", artist_id]:
                return Reply(R.artist_details(links, self._found(C.artist(artist_id), "Artist")))
            case ["artists", artist_id, "bio"]:
                return Reply(R.bio(self._found(C.artist(artist_id), "Artist")))
            case ["search", kind] if kind in R.SEARCH_TYPES:
                term = request.params.get("searchTerm", "")
                return Reply(R.search_results(links, kind, term, self._search(kind, term)[:count()]))
            case ["automix", mix_type, ids]:
                return Reply(R.track_list(links, "automix", self._automix(mix_type, ids.split(","))[:count()]))
            case ["users", user_id, "subscriptions"]:
                return Reply(R.subscriptions(self._own_user(session, user_id)))
            case ["tracks", track_id] if request.params.get("mediaType") == "HTTP_STREAM_128_MP3":
                self._found(C.track(track_id), "Track")
                return self._file(store_media.track_file(self.state.folder, track_id), "audio/mpeg")
        raise StoreError(404, "404 NOT FOUND", "No such resource.", "unknown request")

    @staticmethod
    def _found(record, what):
        if record is None:
            raise StoreError(404, "404 NOT FOUND", f"{what} not found.", f"unknown {what.lower()} id")
        return record

    def _own_user(self, session, user_id):
        user = self._user_of(session)
        if user.id != user_id:
            raise StoreError(403, "403 FORBIDDEN", "Not your account.", "another user's account")
        return user

    @staticmethod
    def _search(kind, term):
        records = {"tracks": C.ALL_TRACKS, "artists": C.ALL_ARTISTS, "albums": C.ALL_ALBUMS}[kind]
        return [r for r in records if term.casefold() in r.name.casefold()] if term else []

    @staticmethod
    def _automix(mix_type, ids):
        if mix_type == "artist":
            return [t for t in C.TRACKS if t.artist_id in ids]
        if mix_type == "track":
            artists = {t.artist_id for t in C.TRACKS if t.id in ids}
            return [t for t in C.TRACKS if t.artist_id in artists]
        return list(C.TRACKS)

    # The user's account and purchases (signed).

    def payment(self, request, user_id):
        _, session = self._signed_session(request)
        return Reply(R.payment_profile(self._own_user(session, user_id)))

    def _item(self, kind, item_id):
        return self._found(C.track(item_id) if kind == "tracks" else C.album(item_id), kind[:-1].capitalize())

    def verify(self, request, kind, item_id):
        key, session = self._signed_session(request)
        self._user_of(session)
        item = self._item(kind, item_id)
        return Reply(R.quote(request.links, kind[:-1], item, key, request.params.get("countryCode", "")))

    def purchase(self, request, kind, item_id):
        _, session = self._signed_session(request)
        user = self._user_of(session)
        if request.content_type.split(";")[0].strip() != "application/xml":
            raise StoreError(415, "415 UNSUPPORTED MEDIA TYPE", "Content-Type must be application/xml.",
                             f"purchase typed {request.content_type!r}")
        item = self._item(kind, item_id)
        self.state.buy(user, [item.id] if kind == "tracks" else item.track_ids)
        return Reply(R.receipt(request.links, kind[:-1], item))

    def download(self, request, track_id):
        _, session = self._signed_session(request)
        user = self._user_of(session)
        self._found(C.track(track_id), "Track")
        if not self.state.has_bought(user, track_id):
            raise StoreError(403, "403 FORBIDDEN", "Track not purchased.", "download of a track not bought")
        return self._file(store_media.track_file(self.state.folder, track_id), "audio/mpeg")

    def image(self, request, record_id, name):
        if name == "cover.jpg":
            self._session(request)
            self._found(C.album(record_id), "Album")
        else:
            self._found(C.artist(record_id), "Artist")
        return self._file(store_media.image_file(self.state.folder, record_id), "image/jpeg")

    @staticmethod
    def _file(path, content_type):
        with open(path, "rb") as f:
            return Reply(f.read(), content_type, pieces=True)

    def answer(self, request):
        """The reply to a request, or raises StoreError."""
        if request.path.startswith("/images/"):
            parts = request.path.split("/")[2:]
            if request.method == "GET" and len(parts) == 2 and parts[1] in ("cover.jpg", "photo.jpg"):
                return self.image(request, *parts)
            raise StoreError(404, "404 NOT FOUND", "No such image.", "unknown image")
        if not request.path.startswith(SERVICE + "/"):
            raise StoreError(404, "404 NOT FOUND", "No such resource.", "outside the service")
        parts = request.path[len(SERVICE) + 1:].split("/")
        if parts[0] == "security":
            if request.scheme != "https":
                raise StoreError(403, "403 FORBIDDEN", "Use HTTPS.", "session request over plain HTTP")
            if parts == ["security", "createSession"]:
                return self.create_session(request)
            if parts == ["security", "login", ""]:
                return self.login(request)
        elif request.method == "POST":
            if len(parts) == 3 and parts[0] in ("tracks", "albums") and parts[2] == "purchase":
                return self.purchase(request, parts[0], parts[1])
        elif len(parts) == 4 and parts[0] == "users" and parts[2:] == ["profile", "payment"]:
            return self.payment(request, parts[1])
        elif len(parts) == 4 and parts[0] in ("tracks", "albums") and parts[2:] == ["purchase", "verify"]:
            return self.verify(request, parts[0], parts[1])
        elif len(parts) == 3 and parts[0] == "tracks" and parts[2] == "download":
            return self.download(request, parts[1])
        else:
            return self.catalogue(request, parts)
        raise StoreError(404, "404 NOT FOUND", "No such resource.", "unknown request")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve("GET")

    def do_POST(self):
        self.serve("POST")

    def send(self, reply, stall_halfway=False):
        self.send_response(reply.status)
        if reply.content_type:
            self.send_header("Content-Type", reply.content_type)
        self.send_header("Content-Length", str(len(reply.body)))
        self.end_headers()
        if stall_halfway:
            self.wfile.write(reply.body[:len(reply.body) // 2])
            self.wfile.flush()
            self.server.state.stall(self.server.stall_seconds)
            self.close_connection = True
            return
        if not reply.pieces:
            self.wfile.write(reply.body)
            return
        # Files go in pieces with short pauses, so that the client sees its download progress.
        for start in range(0, len(reply.body), 4096):
            self.wfile.write(reply.body[start:start + 4096])
            self.wfile.flush()
            time.sleep(0.005)

    def control(self, state, request):
        params = request.params
        match request.path:
            case "/control/mode":
                try:
                    state.modes.add(params.get("mode", ""), params.get("count", "1"), params.get("match", ""))
                except ValueError as refused:
                    return Reply(str(refused).encode(), "text/plain", 400)
            case "/control/reset":
                state.modes.clear()
            case "/control/release":
                state.release()
            case "/control/log" | "/control/problems":
                path = state.log_path if request.path == "/control/log" else state.problems_path
                with open(path, "rb") as f:
                    return Reply(f.read(), "text/plain; charset=utf-8")
            case _:
                return Reply(b"no such control", "text/plain", 404)
        return Reply(b"ok", "text/plain")

    def serve(self, method):
        state = self.server.state
        body = self.rfile.read(int(self.headers.get("Content-Length", "0") or "0"))
        request = Request(self, method)
        if request.path.startswith("/control/"):
            self.send(self.control(state, request))
            return
        state.log(f"{request.scheme} {method} {request.target}")
        if request.host_name != HOST and ("sessionKey=" in request.target or "signature=" in request.target):
            state.problem(f"{request.target}: a session key or signature sent to the host {request.host_name}")
        if state.modes.take("foreign-links", request.target):
            request.links = R.Links(f"http://localhost:{self.server.plain_port}")
        if method == "POST" and body:
            state.problem(f"{request.target}: a POST with a body of {len(body)} bytes")
        if state.modes.take("stall", request.target):
            state.stall(self.server.stall_seconds)
            self.close_connection = True
            return
        if state.modes.take("server-error", request.target):
            self.send(Reply(R.error("500 INTERNAL SERVER ERROR", "The server had an error."), XML, 500))
            return
        try:
            reply = Routes(state).answer(request)
        except StoreError as refused:
            if refused.problem:
                state.problem(f"{request.target}: {refused.problem}")
            reply = Reply(R.error(refused.code, refused.message), XML, refused.status)
        except Exception as failed:  # noqa: BLE001  (a fault of the fake is told, never a silent drop)
            state.problem(f"{request.target}: the fake failed: {failed!r}")
            reply = Reply(R.error("500 INTERNAL SERVER ERROR", "The fake failed."), XML, 500)
        if reply.content_type == XML:
            if state.modes.take("malformed", request.target):
                reply.body = reply.body[:len(reply.body) // 2]
            if state.modes.take("xml-type", request.target):
                reply.content_type = "application/xml"
        self.send(reply, state.modes.take("stall-body", request.target))


class FakeStore:
    """The fake on two free ports of 127.0.0.1; start() makes its files and serves on threads."""

    def __init__(self, folder, api_key=C.API_KEY, stall_seconds=90):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.state = StoreState(folder, api_key)
        self.stall_seconds = stall_seconds
        self.http_port = self.https_port = None
        self.ca_file = os.path.join(folder, "ca.pem")
        self._servers = []

    def start(self):
        ca_pem, pem, key = http_test_server.make_certificates(self.folder)
        assert ca_pem == self.ca_file
        store_media.make_media(self.folder)
        plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        self.http_port, self.https_port = plain.server_address[1], secure.server_address[1]
        for server, scheme in ((plain, "http"), (secure, "https")):
            server.daemon_threads = True
            server.scheme = scheme
            server.state = self.state
            server.plain_port = self.http_port
            server.stall_seconds = self.stall_seconds
            threading.Thread(target=server.serve_forever, daemon=True).start()
            self._servers.append(server)
        return self

    def stop(self):
        self.state.release()
        for server in self._servers:
            server.shutdown()
            server.server_close()

    @property
    def http_base(self):
        return f"http://127.0.0.1:{self.http_port}"

    @property
    def https_base(self):
        return f"https://127.0.0.1:{self.https_port}"


class Started:
    """A fake started as its own process (spawn): its bases, its authority and its control."""

    def __init__(self, process, folder, http_port, https_port):
        self.process, self.folder = process, folder
        self.http_base = f"http://127.0.0.1:{http_port}"
        self.https_base = f"https://127.0.0.1:{https_port}"
        self.ca_file = os.path.join(folder, "ca.pem")

    def control(self, what):
        """Sends a control request ("mode?mode=stall&count=2", "release", "reset"); its status."""
        try:
            with urllib.request.urlopen(f"{self.http_base}/control/{what}", timeout=10) as reply:
                return reply.status
        except urllib.error.HTTPError as refused:
            return refused.code

    def _lines(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return f.read().splitlines()

    def requests(self):
        """The request log's lines so far."""
        return self._lines("requests.log")

    def problems(self):
        """The problem log's lines so far."""
        return self._lines("problems.log")

    def sessions(self):
        """(session key, user id or "") of every session issued so far, in order: what a test needs
        to know the addresses a client should have built."""
        return [(key, user_id) for key, _, user_id in (line.partition(" ") for line in self._lines("sessions.log"))]

    def secrets(self):
        """The texts a client must never log, so far: the users' passwords (as typed, percent-encoded
        and as digests), every session key issued and every signature received."""
        return self._lines("secrets.txt")

    def stop(self):
        self.process.kill()
        self.process.wait()


def spawn(folder, *options):
    """Starts the fake as a process of its own on the folder (options as on its command line) and
    returns it once it listens; raises RuntimeError, the fake stopped, when it does not say so."""
    process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--folder", folder, *options],
                               stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline().rstrip("\n")
    listening = LISTENING.match(line)
    if not listening:
        process.kill()
        process.wait()
        raise RuntimeError(f"the fake store did not start: it printed {line!r}")
    return Started(process, folder, *listening.groups())


def parse_mode(text):
    """MODE[:COUNT[:MATCH]] as (mode, count, match)."""
    mode, _, rest = text.partition(":")
    count, _, match = rest.partition(":")
    return mode, int(count or "1"), match


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--folder", required=True)
    parser.add_argument("--api-key", default=C.API_KEY)
    parser.add_argument("--mode", action="append", default=[], type=parse_mode)
    parser.add_argument("--stall-seconds", type=float, default=90)
    args = parser.parse_args()
    store = FakeStore(args.folder, args.api_key, args.stall_seconds)
    for mode in args.mode:
        store.state.modes.add(*mode)
    store.start()
    # The line spawn() and other starters wait for (LISTENING).
    print(f"listening http {store.http_port} https {store.https_port}", flush=True)
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    return 0


if __name__ == "__main__":
    sys.exit(main())
