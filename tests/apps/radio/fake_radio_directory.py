#!/usr/bin/env python3
"""A radio directory on 127.0.0.1 for the tests: the OPML replies of its fixtures and looping MP3
streams, every request line logged.

    fake_radio_directory.py --log FILE [--mode normal|stall|malformed] [--local-extra N]

    directory = fake_radio_directory.Directory(folder)     # from a test: started, its base and log
    ...
    directory.stop()

It prints "port N" once it listens. --local-extra adds N plain stations ("s-extra01", ...) after the
two local ones, for lists longer than a screen or a panel. Browse.ashx and Describe.ashx answer from the fixtures below as
text/xml (the runtime keeps the body of a text reply only); an id it does not know gets an empty
body. /tune/ID answers a playlist text naming the station's stream (for an id starting "s-file", the
tone's local file instead), /stream/ID.mp3 sends a tone made
by ffmpeg at start, over and over, until the client goes. The mode decides how the directory's
replies go: "normal", "stall" (the reply never comes; the connection stays open) or "malformed"
(half an OPML document); "/mode/NAME" switches it and is not logged. Every other request's line
("GET /path?query") is appended to the log as it arrives, one a line.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit
from xml.sax.saxutils import quoteattr

MODES = ("normal", "stall", "malformed")

# Station ids, names and sub-texts of the fixtures; the names hold quotes, "&" and non-ASCII.
STATIONS = {
    "s-local1": ("Café \"Jazz\" & Soul 'FM'", "Smooth — Ünïcode"),
    "s-local2": ("Local Two", "Second local"),
    "s-london1": ("London Calling", "News & talk"),
    "s-rock1": ("Rock <Loud> 101", "Riffs"),
}
# A station whose playlist text names local files (its id starts so).
LOCAL_FILE_STATION = "s-file"
GENRES = (("g-rock", "Rock"), ("g-jazz", "Jazz & \"Blues\""), ("g-world", "Wörld"))


# The plain stations --local-extra adds to the local list: id, name and sub-text of the n-th (from 1).
def extra_station(n):
    return f"s-extra{n:02d}", f"Extra Station {n:02d}", f"Extra sub-text {n:02d}"


class Fixtures:
    def __init__(self, base, local_extra=0):
        self.base = base
        self.local_extra = local_extra
        for n in range(1, local_extra + 1):
            station_id, name, subtext = extra_station(n)
            STATIONS[station_id] = (name, subtext)

    def station(self, station_id, genre, tuned=False):
        name, subtext = STATIONS[station_id]
        url = f"{self.base}/tune/{station_id}" if tuned else f"{self.base}/stream/{station_id}.mp3"
        return (f'<outline type="audio" text={quoteattr(name)} URL={quoteattr(url)} bitrate="128" '
                f'guide_id="{station_id}" subtext={quoteattr(subtext)} genre_id="{genre}" '
                f'image="{self.base}/logo/{station_id}.png"/>')

    @staticmethod
    def link(guide_id, text, key=""):
        key_attribute = f' key="{key}"' if key else ""
        return f'<outline type="link" text={quoteattr(text)} URL="x" guide_id="{guide_id}"{key_attribute}/>'

    @staticmethod
    def document(outlines):
        return ('<?xml version="1.0" encoding="UTF-8"?><opml version="1"><head><title>Fake</title>'
                f'<status>200</status></head><body>{outlines}</body></opml>')

    def reply(self, path, query):
        """The OPML of a directory request."""
        one = {k: v[0] for k, v in query.items()}
        if path == "/Browse.ashx" and one.get("c") == "music":
            return self.document("".join(self.link(g, t) for g, t in GENRES))
        if path == "/Describe.ashx" and one.get("c") == "genres":
            return self.document("".join(f'<outline type="text" text={quoteattr(t)} guide_id="{g}"/>' for g, t in GENRES))
        if path == "/Browse.ashx" and one.get("c") == "local":
            return self.document('<outline text="Local stations" key="local">'
                                 + self.station("s-local1", "g-jazz", tuned=True) + self.station("s-local2", "g-rock")
                                 + "".join(self.station(extra_station(n)[0], "g-world") for n in range(1, self.local_extra + 1))
                                 + "</outline>")
        if path == "/Browse.ashx" and one.get("id") == "r100780":
            return self.document('<outline text="Stations" key="stations">' + self.station("s-london1", "g-world") + "</outline>"
                                 + '<outline text="Places" key="related">' + self.link("r200001", "Camden's Town")
                                 + self.link("r200002", "Popular", "popular") + self.link("r200003", "By genre", "pivotGenre")
                                 + "</outline>")
        if path == "/Browse.ashx" and one.get("id") == "g-rock":
            return self.document(self.link("g-classic", "Classic Rock") + self.link("", "Unnamed")
                                 + self.station("s-rock1", "g-rock") + self.station("s-local2", "g-rock"))
        if path == "/Describe.ashx" and one.get("id") in STATIONS:
            name, subtext = STATIONS[one["id"]]
            return self.document(f'<outline type="object"><station><guide_id>{one["id"]}</guide_id>'
                                 f'<name>{name.replace("&", "&amp;").replace("<", "&lt;")}</name>'
                                 f'<slogan>{subtext.replace("&", "&amp;")}</slogan></station></outline>')
        return self.document("")


class Directory:
    """The fake started for one test in a folder of its own (options as on its command line): its
    base address ("http://127.0.0.1:PORT") and its request log."""

    def __init__(self, folder, *options, hang=60):
        self.log = os.path.join(folder, "requests.log")
        self.hang = hang
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--log", self.log, *options],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"port (\d+)$", line.strip())
        if not match:
            self.stop()
            raise AssertionError(f"the fake directory did not start: {line!r}")
        self.base = f"http://127.0.0.1:{match.group(1)}"

    def requests(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as log:
            return [line.rstrip("\n") for line in log]

    def wait_for_request(self, pattern, start=0):
        """Waits until a request from the start-th on matches; returns it."""
        deadline = time.monotonic() + self.hang
        while time.monotonic() < deadline:
            for line in self.requests()[start:]:
                if re.search(pattern, line):
                    return line
            time.sleep(0.05)
        raise AssertionError(f"the directory saw no request matching {pattern!r}")

    def set_mode(self, mode):
        import urllib.request
        with urllib.request.urlopen(f"{self.base}/mode/{mode}", timeout=self.hang) as reply:
            reply.read()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def make_tone(folder):
    path = os.path.join(folder, "tone.mp3")
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=3", "-b:a", "64k", path], check=True)
    with open(path, "rb") as tone:
        return tone.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", choices=MODES, default="normal")
    parser.add_argument("--local-extra", type=int, default=0)
    options = parser.parse_args()
    state = {"mode": options.mode}
    log_lock = threading.Lock()
    stop = threading.Event()
    with tempfile.TemporaryDirectory() as folder:
        tone = make_tone(folder)

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def log_message(self, *args):
                pass

            def send_body(self, body, content_type):
                data = body.encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def do_GET(self):
                parts = urlsplit(self.path)
                if parts.path.startswith("/mode/"):
                    state["mode"] = parts.path[len("/mode/"):]
                    self.send_body(state["mode"], "text/plain")
                    return
                with log_lock, open(options.log, "a", encoding="utf-8") as log:
                    log.write(f"GET {self.path}\n")
                if parts.path.startswith("/stream/"):
                    self.stream()
                elif parts.path.startswith("/tune/"):
                    station = parts.path[len("/tune/"):]
                    if station.startswith(LOCAL_FILE_STATION):
                        # A list a remote directory must never be followed to: local files only.
                        self.send_body(f"{fixtures.tone_file}\nfile://{fixtures.tone_file}\n", "text/plain")
                    else:
                        self.send_body(f"{fixtures.base}/stream/{station}.mp3\n", "text/plain")
                elif parts.path in ("/Browse.ashx", "/Describe.ashx"):
                    if state["mode"] == "stall":
                        stop.wait()
                        return
                    reply = fixtures.reply(parts.path, parse_qs(parts.query, keep_blank_values=True))
                    if state["mode"] == "malformed":
                        reply = reply[: len(reply) // 2]
                    self.send_body(reply, "text/xml; charset=utf-8")
                else:
                    self.send_error(404)

            def stream(self):
                self.send_response(200)
                self.send_header("Content-Type", "audio/mpeg")
                self.end_headers()
                # About the tone's own bit rate, so that a player buffers as from a real station.
                chunk = 8000
                try:
                    while not stop.is_set():
                        for start in range(0, len(tone), chunk):
                            self.wfile.write(tone[start:start + chunk])
                            self.wfile.flush()
                            time.sleep(0.5)
                except (BrokenPipeError, ConnectionResetError):
                    pass

        server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        fixtures = Fixtures(f"http://127.0.0.1:{server.server_address[1]}", options.local_extra)
        fixtures.tone_file = os.path.join(folder, "tone.mp3")
        print(f"port {server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
        finally:
            stop.set()
    return 0


if __name__ == "__main__":
    sys.exit(main())
