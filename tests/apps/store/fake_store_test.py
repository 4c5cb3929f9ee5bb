#!/usr/bin/env python3
"""The fake store (fake_store.py) started as the engine's tests start it, and checked as a client
that follows the store's rules and one that breaks them sees it:

    fake_store_test.py --lib DIR --probe PROGRAM

sessions only over HTTPS to its own authority; every catalogue request answered with the reply
elements the client reads, typed text/xml, names with quotes, "&" and non-ASCII letters intact;
signatures, timestamps and nonces checked; the purchase flow from quote to the download of what was
bought; each mode; and the request log holding every request line byte for byte. Then the
runtime's own HTTP requests against it (PROGRAM, store_transport_probe.u): the transport rules the
store client relies on, and the bought file written where it was asked to be.
"""
import argparse
import os
import re
import shutil
import socket
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
import fake_store  # noqa: E402
import store_catalogue as C  # noqa: E402
import store_media  # noqa: E402
import store_settings  # noqa: E402
import store_signature  # noqa: E402
from peers import check, summary  # noqa: E402

RUN_APP_TEST = os.path.join(HERE, "..", "..", "..", "tools", "run_app_test")
S = "/rest/1.1"
DEVICE = "00-1a-2b-3c-4d-5e"


class Client:
    """Requests to the started fake; every request it makes is noted as the log line it must leave."""

    def __init__(self, started):
        self.started = started
        self.folder = started.folder
        self.bases = {"http": started.http_base, "https": started.https_base}
        self.trusted = ssl.create_default_context(cafile=started.ca_file)
        self.expected_log = []

    def request(self, target, scheme="http", method="GET", body=None, content_type=None, context=None, timeout=10,
                logged=True, base=None):
        """(status, content type, body bytes) of a request. A control request leaves no log line, nor
        does one that is not logged (refused before its request line arrives)."""
        request = urllib.request.Request((base or self.bases[scheme]) + target, data=body, method=method)
        if content_type:
            request.add_header("Content-Type", content_type)
        if logged and not target.startswith("/control/"):
            self.expected_log.append(f"{scheme} {method} {target}")
        try:
            with urllib.request.urlopen(request, timeout=timeout, context=context or self.trusted) as reply:
                return reply.status, reply.headers.get("Content-Type", ""), reply.read()
        except urllib.error.HTTPError as refused:
            return refused.code, refused.headers.get("Content-Type", ""), refused.read()

    def xml(self, target, **options):
        status, _, body = self.request(target, **options)
        return status, ET.fromstring(body)

    def control(self, what):
        return self.started.control(what)

    def problems(self):
        return self.started.problems()

    def new_problems(self, since):
        return [line.split(": ", 1)[1] for line in self.problems()[since:]]

    def session(self, user=None):
        """A session key: anonymous, or signed in as the user."""
        if user:
            target = (f"{S}/security/login/?username={urllib.parse.quote(user.username, safe='')}"
                      f"&password={urllib.parse.quote(user.password, safe='')}&apiKey={C.API_KEY}&deviceId={DEVICE}")
        else:
            target = f"{S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId={DEVICE}"
        return self.xml(target, scheme="https")[1].findtext("sessionKey")


def error_of(root):
    return root.findtext("Code"), root.findtext("Message")


nonces = iter(f"{n:010d}" for n in range(1000000001, 2000000000, 7919))


def signed(target, key, password, base, timestamp=None):
    """The target of a signed request: signed over the whole address the client would build."""
    address = store_signature.signed(base + target, key, password, timestamp or int(time.time()), next(nonces))
    return address[len(base):]


def sessions(client):
    refused_plain = client.request(f"{S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId={DEVICE}")
    check("a session request over plain HTTP is refused", refused_plain[0], 403)
    try:
        client.request(f"{S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId={DEVICE}",
                       scheme="https", context=ssl.create_default_context(), logged=False)
        verified = "connected"
    except urllib.error.URLError as failed:
        verified = "refused" if isinstance(failed.reason, ssl.SSLCertVerificationError) else repr(failed.reason)
    check("HTTPS is refused by a client that does not trust the test authority", verified, "refused")
    status, root = client.xml(f"{S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId={DEVICE}",
                              scheme="https")
    check("an anonymous session", (status, root.tag, root.findtext("isAuthenticated"), root.findtext("userId"),
                                   len(root.findtext("sessionKey"))), (200, "session", "False", "", 32))
    user = C.USERS[0]
    status, root = client.xml(f"{S}/security/login/?username=tester%40example.org&password=pa%20ss%26w%C3%B6rd"
                              f"&apiKey={C.API_KEY}&deviceId={DEVICE}", scheme="https")
    check("a user's session, name and password percent-encoded",
          (status, root.findtext("isAuthenticated"), root.findtext("userId"), root.findtext("canStream")),
          (200, "True", user.id, "TRUE"))
    status, root = client.xml(f"{S}/security/login/?username=tester%40example.org&password=wrong"
                              f"&apiKey={C.API_KEY}&deviceId={DEVICE}", scheme="https")
    check("a wrong password", (status, error_of(root)), (401, ("401 UNAUTHORIZED", "Invalid username or password.")))
    status, root = client.xml(f"{S}/security/createSession?countryCode=US&apiKey=WRONG&deviceId={DEVICE}",
                              scheme="https")
    check("a wrong api key", (status, error_of(root)[1]), (401, "Invalid API key."))


def catalogue(client):
    key = client.session()
    user_key = client.session(C.USERS[0])
    q = urllib.parse.quote
    table = [
        # target, root element, element counted anywhere, its count
        (f"{S}/albums/newreleases?sessionKey={key}", "newReleases", "album", 2),
        (f"{S}/albums?maxResults=2&sessionKey={key}", "topAlbums", "album", 2),
        (f"{S}/artists?maxResults=100&sessionKey={key}", "topArtists", "artist", 3),
        (f"{S}/tracks?maxResults=100&sessionKey={key}", "topTracks", "track", 6),
        (f"{S}/albums/Alb.2001?sessionKey={key}", "album", "track", 3),
        (f"{S}/genres?sessionKey={key}", "genres", "genre", 3),
        (f"{S}/artists/Art.1001?sessionKey={key}", "artist", "relatedArtists", 2),
        (f"{S}/artists/Art.1002/bio?sessionKey={key}", "artistBio", "bio", 1),
        (f"{S}/albums/artist/Art.1001?maxResults=50&sessionKey={key}", "albums", "album", 1),
        (f"{S}/albums/genre/g.102?maxResults=50&sessionKey={key}", "topAlbums", "album", 1),
        (f"{S}/search/tracks?maxResults=50&sessionKey={key}&searchTerm={q(chr(39) + 'S nIGHT', safe='')}",
         "searchResults", "track", 1),
        (f"{S}/search/artists?maxResults=50&sessionKey={key}&searchTerm={q('ÆRØ', safe='')}", "searchResults",
         "artist", 1),
        (f"{S}/search/albums?maxResults=50&sessionKey={key}&searchTerm=guest", "searchResults", "album", 1),
        (f"{S}/automix/artist/Art.1002?maxResults=20&sessionKey={key}", "automix", "track", 2),
        (f"{S}/users/U.77/subscriptions?sessionKey={user_key}", "subscriptions", "subscriptionType", 1),
    ]
    for target, root_name, element, count in table:
        status, content_type, body = client.request(target)
        root = ET.fromstring(body)
        check(f"{target.split('?')[0][len(S):]}: status, type, root and {element} count",
              (status, content_type, root.tag, len(list(root.iter(element)))), (200, "text/xml; charset=utf-8",
                                                                               root_name, count))

    album = ET.fromstring(client.request(f"{S}/albums/Alb.2001?sessionKey={key}")[2])
    first_track = list(album).index(album.find("track"))
    after = [child.tag for child in list(album)[first_track:] if child.tag != "track"]
    check("one album: its own name first, quotes and & intact", album.findtext(".//name"), 'Rock & Roll\'s "Best"')
    check("one album: its prices follow its first track", after, ["creditPrice", "albumPrice"])
    check("a track's price as the store writes it", album.findall("track")[1].findtext("trackPrice"), "1 .29")
    check("addresses: art behind a query, resources by id",
          (album.findtext("albumArtURL"), album.findtext("artistResourceURL")),
          (f"{client.bases['http']}/images/Alb.2001/cover.jpg?size=200", f"{client.bases['http']}{S}/artists/Art.1001"))
    found = ET.fromstring(client.request(f"{S}/search/artists?maxResults=50&sessionKey={key}&searchTerm=%C3%86R%C3%98")[2])
    check("a search: its type, term and the name found", (found.findtext("searchType"), found.findtext("searchTerm"),
                                                         found.findtext("numberOfResults"), found.findtext(".//name")),
          ("ARTIST", "ÆRØ", "1", "Zoë Ærøskøbing"))
    before = len(client.problems())
    status, root = client.xml(f"{S}/genres?sessionKey=NOSUCHKEY")
    check("an unknown session key", (status, error_of(root)), (401, ("401 UNAUTHORIZED", "Invalid session key specified.")))
    status, root = client.xml(f"{S}/albums/Alb.9999?sessionKey={key}")
    check("an unknown album", (status, error_of(root)), (404, ("404 NOT FOUND", "Album not found.")))
    status, root = client.xml(f"{S}/albums?maxResults=all&sessionKey={key}")
    check("a count that is no number", status, 400)
    check("each fault is noted", client.new_problems(before),
          ["unknown session key", "unknown album id", "maxResults is not a number"])


def signatures(client):
    user = C.USERS[0]
    key = client.session(user)
    base = client.bases["http"]
    payment = f"{S}/users/{user.id}/profile/payment?sessionKey={key}&countryCode=US"
    before = len(client.problems())
    good = signed(payment, key, user.password, base)
    status, root = client.xml(good)
    check("a signed request of the user", (status, root.findtext("credits")), (200, user.credits))
    status, root = client.xml(good)
    check("the same nonce again", (status, error_of(root)), (401, ("401 UNAUTHORIZED", "Invalid signature.")))
    check("a wrong password's digest", client.xml(signed(payment, key, "other", base))[0], 401)
    check("signed over another address (https)", client.xml(signed(payment, key, user.password,
                                                                   client.bases["https"]))[0], 401)
    check("an old timestamp", client.xml(signed(payment, key, user.password, base, int(time.time()) - 3600))[0], 401)
    check("no signature", client.xml(payment)[0], 401)
    anonymous = client.session()
    verify = f"{S}/tracks/Tra.3001/purchase/verify?sessionKey={anonymous}&countryCode=US"
    status, root = client.xml(signed(verify, anonymous, "", base))
    check("an anonymous session signs with its key alone; a purchase still wants a user",
          (status, error_of(root)[1]), (401, "User not authenticated."))
    problems = [re.sub(r"\d{10}", "N", p) for p in client.new_problems(before)]
    check("each fault is noted", problems, ["nonce N used before", "signature does not match",
                                            "signature does not match", "timestamp N is not now",
                                            "not signed: timestamp, nonce and signature missing or malformed",
                                            "a user's request in an anonymous session"])
    check("the digest of an empty password is empty", store_signature.md5_upper(""), "")
    check("the digest in upper-case hex (RFC 1321's abc)", store_signature.md5_upper("abc"),
          "900150983CD24FB0D6963F7D28E17F72")


def purchases(client):
    user = C.USERS[0]
    key = client.session(user)
    base = client.bases["http"]
    before = len(client.problems())
    download = f"{S}/tracks/Tra.3004/download?sessionKey={key}&countryCode=US"
    check("a track not bought is not served", client.request(signed(download, key, user.password, base))[0], 403)
    status, quote = client.xml(signed(f"{S}/albums/Alb.2002/purchase/verify?sessionKey={key}&countryCode=US", key,
                                      user.password, base))
    purchase_url = quote.findtext("purchaseURL")
    check("an album's quote", (status, quote.findtext("album/id"), quote.findtext("album/albumPrice"),
                               quote.findtext("charge/total"), quote.find("track")),
          (200, "Alb.2002", "7.99", "7.99", None))
    check("its purchase address holds its query", purchase_url,
          f"{base}{S}/albums/Alb.2002/purchase?sessionKey={key}&countryCode=US")
    purchase = signed(purchase_url[len(base):], key, user.password, base)
    status, _, _ = client.request(purchase, method="POST", body=b"", content_type="application/x-www-form-urlencoded")
    check("a purchase posted as a form is refused", status, 415)
    status, _, body = client.request(signed(purchase_url[len(base):], key, user.password, base), method="POST",
                                     body=b"", content_type="application/xml")
    receipt = ET.fromstring(body)
    elements = list(receipt.iter())
    check("the receipt: its item is the second element", (status, elements[1].tag, elements[1].findtext("id")),
          (200, "album", "Alb.2002"))
    addresses = [t.findtext("downloadURL") for t in receipt.iter("track")]
    check("each track's download address", addresses,
          [f"{base}{S}/tracks/{t}/download?format=MP3" for t in C.album("Alb.2002").track_ids])
    for track_id, address in zip(C.album("Alb.2002").track_ids, addresses):
        target = address[len(base):].split("?")[0] + f"?sessionKey={key}&countryCode=US"
        status, content_type, body = client.request(signed(target, key, user.password, base))
        with open(store_media.track_file(client.folder, track_id), "rb") as f:
            check(f"the bought {track_id} downloads whole", (status, content_type, body == f.read()),
                  (200, "audio/mpeg", True))
    status, quote = client.xml(signed(f"{S}/tracks/Tra.3002/purchase/verify?sessionKey={key}&countryCode=US", key,
                                      user.password, base))
    check("a track's quote keeps its price as written, charges it without blanks",
          (quote.findtext("track/trackPrice"), quote.findtext("charge/subTotal")), ("1 .29", "1.29"))
    check("a cover wants a session key", client.request("/images/Alb.2002/cover.jpg?size=200")[0], 401)
    status, content_type, body = client.request(f"/images/Alb.2002/cover.jpg?sessionKey={key}")
    check("a cover", (status, content_type, body[:2]), (200, "image/jpeg", b"\xff\xd8"))
    status, content_type, body = client.request("/images/Art.1002/photo.jpg?size=150")
    check("an artist photo wants no key", (status, content_type, body[:2]), (200, "image/jpeg", b"\xff\xd8"))
    status, content_type, _ = client.request(f"{S}/tracks/Tra.3001?sessionKey={key}&mediaType=HTTP_STREAM_128_MP3")
    check("a stream", (status, content_type), (200, "audio/mpeg"))
    check("each fault is noted", client.new_problems(before),
          ["download of a track not bought", "purchase typed 'application/x-www-form-urlencoded'",
           "unknown session key"])


def modes(client):
    key = client.session()
    genres = f"{S}/genres?sessionKey={key}"
    client.control("mode?mode=expire-session")
    status, root = client.xml(genres)
    check("an expired session", (status, error_of(root)), (401, ("401 UNAUTHORIZED", "Your session has expired.")))
    check("its key is gone", error_of(client.xml(genres)[1])[1], "Invalid session key specified.")
    client.control("mode?mode=refuse-session&match=createSession")
    status, root = client.xml(f"{S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId={DEVICE}",
                              scheme="https")
    check("a refused session is a 401", (status, error_of(root)[0]), (401, "401 UNAUTHORIZED"))
    key = client.session()
    genres = f"{S}/genres?sessionKey={key}"
    check("the next session is made", len(key), 32)
    client.control("mode?mode=server-error&count=2&match=/genres")
    check("a server error, twice, only where it matches",
          [client.request(t)[0] for t in (genres, f"{S}/artists?maxResults=1&sessionKey={key}", genres, genres)],
          [500, 200, 500, 200])
    client.control("mode?mode=malformed")
    try:
        ET.fromstring(client.request(genres)[2])
        parsed = "parsed"
    except ET.ParseError:
        parsed = "broken"
    check("a malformed reply", parsed, "broken")
    client.control("mode?mode=xml-type")
    check("a reply typed application/xml", client.request(genres)[:2], (200, "application/xml"))
    stalls = []
    for _ in range(2):  # a release ends the stalls so far, not the later ones
        client.control("mode?mode=stall")
        try:
            client.request(genres, timeout=0.5)
            stalls.append("answered")
        except (socket.timeout, TimeoutError):
            stalls.append("stalled")
        except ConnectionError:
            stalls.append("closed unanswered")
        client.control("release")
    check("a stalled reply, and one after a release", stalls, ["stalled", "stalled"])
    check("after the modes, a plain reply", client.request(genres)[:2], (200, "text/xml; charset=utf-8"))
    user = C.USERS[0]
    user_key = client.session(user)
    client.control("mode?mode=foreign-links&match=/purchase/verify")
    quote = client.xml(signed(f"{S}/tracks/Tra.3001/purchase/verify?sessionKey={user_key}&countryCode=US", user_key,
                              user.password, client.bases["http"]))[1]
    elsewhere = client.bases["http"].replace("127.0.0.1", "localhost")
    foreign = quote.findtext("purchaseURL")
    check("foreign links name the fake under another host name", foreign.startswith(elsewhere + S), True)
    before = len(client.problems())
    client.request(signed(foreign[len(elsewhere):], user_key, user.password, elsewhere), method="POST", body=b"",
                   content_type="application/xml", base=elsewhere)
    check("a key and signature sent there are noted", client.new_problems(before),
          ["a session key or signature sent to the host localhost"])
    client.control("mode?mode=xml-type&count=0")
    typed = [client.request(genres)[1] for _ in range(2)]
    client.control("reset")
    typed.append(client.request(genres)[1])
    check("a mode of count 0 lasts until the reset", typed, ["application/xml", "application/xml",
                                                              "text/xml; charset=utf-8"])
    check("an unknown mode is refused", client.control("mode?mode=sleepy"), 400)
    check("a mode on the command line", fake_store.parse_mode("stall:2:/genres"), ("stall", 2, "/genres"))


def the_request_log(client):
    with open(os.path.join(client.folder, "requests.log"), encoding="utf-8") as f:
        logged = f.read().splitlines()
    check("the request log holds every request line, byte for byte", logged, client.expected_log)
    check("the log is served too", client.request("/control/log")[2].decode("utf-8").splitlines(), logged)


def the_runtime(client, options):
    """The probe program's requests, through the runtime, against the fake."""
    user = C.USERS[0]
    key = client.session(user)
    download = os.path.join(client.folder, "probe", "Tra.3001.mp3")
    timestamp = str(int(time.time()))
    nonce1, nonce2, nonce3, nonce4 = (next(nonces) for _ in range(4))
    arguments = {"http": client.bases["http"], "https": client.bases["https"], "key": key, "api_key": C.API_KEY,
                 "password_md5": store_signature.md5_upper(user.password), "timestamp": timestamp,
                 "nonce1": nonce1, "nonce2": nonce2, "nonce3": nonce3, "nonce4": nonce4,
                 "download": download}
    before = len(client.problems())
    env = store_settings.trusting(os.environ, os.path.join(client.folder, "ca.pem"))
    run = subprocess.run([sys.executable, RUN_APP_TEST, "--lib", options.lib, "--renderer", "null", options.probe] +
                         [f"{k}={v}" for k, v in arguments.items()], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, errors="replace")
    sys.stdout.write(run.stdout)
    check("the runtime's requests against the fake (the probe's own checks above)", run.returncode, 0)
    with open(store_media.track_file(client.folder, "Tra.3001"), "rb") as served:
        wanted = served.read()
    got = open(download, "rb").read() if os.path.isfile(download) else b""
    check("the bought track is written whole where the runtime was told", got == wanted, True)
    base = client.bases["http"]
    genres = f"{S}/genres?sessionKey={key}"
    # The probe signs as the store client does; the fake checks its signatures (a wrong one would be
    # a problem below), and the lines, signatures included, are known here from the same values.
    own = lambda target, nonce: store_signature.signed(base + target, key, user.password, timestamp, nonce)[len(base):]
    create = f"https GET {S}/security/createSession?countryCode=US&apiKey={C.API_KEY}&deviceId=00-11-22-33-44-55"
    expected = [f"http GET {genres}"] * 3 + [
        f"http GET {S}/genres?sessionKey=NOSUCHKEY", f"http GET {genres}", create,
        "http POST " + own(f"{S}/tracks/Tra.3001/purchase?sessionKey={key}&countryCode=US", nonce1),
        "http GET " + own(f"{S}/tracks/Tra.3001/download?sessionKey={key}&countryCode=US", nonce2), create, create,
        "http GET " + own(f"{S}/tracks/Tra.3001/download?sessionKey={key}&countryCode=US", nonce3),
        "http GET " + own(f"{S}/tracks/Tra.3001/download?sessionKey={key}&countryCode=US", nonce4)]
    with open(os.path.join(client.folder, "requests.log"), encoding="utf-8") as f:
        logged = f.read().splitlines()[len(client.expected_log):]
    check("the probe's request lines, byte for byte", logged, expected)
    check("the fake found nothing wrong but the unknown key the probe sent", client.new_problems(before),
          ["unknown session key"])
    untrusted = {k: v for k, v in os.environ.items() if k != "QUOREL_CA_BUNDLE"}
    run = subprocess.run([sys.executable, RUN_APP_TEST, "--lib", options.lib, "--renderer", "null", options.probe,
                          "untrusted=1", f"https={client.bases['https']}", f"api_key={C.API_KEY}"], env=untrusted,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    sys.stdout.write(run.stdout)
    check("without the authority the runtime refuses the fake's HTTPS (the probe's check above)", run.returncode, 0)
    client.expected_log.extend(logged)


def the_secrets(client):
    """What a client's log is searched for: every session key handed out, every signature seen."""
    secrets = set(client.started.secrets())
    with open(os.path.join(client.folder, "requests.log"), encoding="utf-8") as f:
        logged = f.read()
    keys = set(re.findall(r"sessionKey=([0-9A-F]{32})", logged))
    signatures = set(re.findall(r"signature=([0-9A-F]{32})", logged))
    user = C.USERS[0]
    check("the secrets: the password in its forms, each key issued and each signature seen",
          {user.password, "pa%20ss%26w%C3%B6rd", store_signature.md5_upper(user.password)} | keys | signatures <= secrets,
          True)
    check("no key the fake did not issue", "NOSUCHKEY" in secrets, False)
    issued = client.started.sessions()
    check("every key in the log was issued, the users' keys named with their user",
          (keys <= {key for key, _ in issued}, {user_id for _, user_id in issued}), (True, {"", user.id}))


def the_engines_settings(client):
    """The settings that point an engine at the fake, written before it starts and again later."""
    data = os.path.join(client.folder, "engine-data")
    store_settings.point_engine_at(data, "http://old", "https://old", "OLD")
    store_settings.point_engine_at(data, client.started.http_base, client.started.https_base)
    with sqlite3.connect(os.path.join(data, "settings.db")) as db:
        rows = dict(db.execute("SELECT name, value FROM settings"))
    check("the store's settings name the fake's bases and key, written over earlier values", rows,
          {"store_base_url": client.bases["http"], "store_base_url_ssl": client.bases["https"],
           "store_api_key": C.API_KEY})
    env = store_settings.trusting({"HOME": "/h"}, client.started.ca_file)
    check("the environment trusts the fake's authority", env, {"HOME": "/h", "QUOREL_CA_BUNDLE": client.started.ca_file})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib", required=True)
    parser.add_argument("--probe", required=True)
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="fake-store-test-")
    try:
        started = fake_store.spawn(folder, "--stall-seconds", "20")
    except RuntimeError as failed:
        check("the fake starts and says where it listens", str(failed), "")
        return summary()
    try:
        client = Client(started)
        for group in (sessions, catalogue, signatures, purchases, modes, the_request_log):
            group(client)
        the_runtime(client, options)
        the_request_log(client)
        the_secrets(client)
        the_engines_settings(client)
    finally:
        started.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
