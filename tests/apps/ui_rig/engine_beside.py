"""The real engine beside the user interface under test, and a peer that watches what it says.

A test of the user interface against the real engine starts the engine by hand (without a user
interface of its own) in the test's fake HOME and reads its log (every command it receives, with
its own uptime); the watcher is a second provider of the user interface's receiver service, so it
hears every report the engine sends the user interface and every text sent to all programs, and it
can send commands as the user interface does.
"""
import os
import re
import sqlite3
import subprocess
import sys
import threading
import time

from PIL import ImageChops

import ui_session
from ui_session import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import protocol as P  # noqa: E402

BIN = os.path.dirname(os.environ["QUOREL_UI_PROGRAM"])
ENGINE = os.path.join(BIN, "orvelleengine")
COM_PEER = os.path.join(os.path.dirname(BIN), "app_tests", "peer", "com_peer")
APPS = os.path.join(HERE, "..", "..", "..", "apps")
WIRE = ui_session.words(os.path.join(APPS, "common", "com_wire.u"))
SERVICE_COM_TYPE = "2"  # com_type_service of common/com_wire.u: to the providers of the receiver
WAIT = 60  # seconds after which a wait counts as a hang

# The floating transport bar: centred, its width, and its top edge this far above the window's foot,
# in a window and in full screen.
BAR_WIDTH, BAR_RISE, BAR_RISE_FULL_SCREEN = 437, 70, 105


def bar_corner(size, rise=BAR_RISE):
    """The transport bar's top-left corner in a window of size (width, height)."""
    return size[0] // 2 - BAR_WIDTH // 2, size[1] - rise


def bar_moving(size, rise=BAR_RISE):
    """The box of the transport bar's parts that move on their own while a track is queued, in a
    picture of size whose foot is the window's: the title line, which turns from the title to
    the artist and back, and the seek strip below it, which moves on with the track (or shows its
    loading animation until one plays)."""
    x, y = bar_corner(size, rise)
    return (x + 162, y + 12, x + 362, y + 54)


INCOMING = re.compile(re.escape(P.log_incoming) + r"(.*) \[time = (\d+)\]")


def engines():
    """Process ids of the engines of this test's HOME (a program's /proc entry names its file and
    its environment)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") != ENGINE:
                continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if ("HOME=" + os.environ["HOME"]).encode() in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


class Reader:
    """A program whose output lines are read on a thread into a list."""

    def __init__(self, command, name, log, cwd):
        self.process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.name = name
        self.lines = []
        self.lock = threading.Lock()
        self.log = log
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n").split("\t", 1)[-1]
            with self.lock:
                self.log.write(f"{self.name}: {line}\n")
                self.lines.append(line)

    def snapshot(self):
        with self.lock:
            return list(self.lines)

    def running(self):
        return self.process.poll() is None

    def close(self):
        if self.running():
            self.process.kill()
        self.process.wait()


class Engine(Reader):
    """The real engine started by hand (without a user interface of its own), its log read here."""

    def __init__(self, log, cwd):
        super().__init__([ENGINE, "--renderer", "null", "--output", "stdout", P.engine_argument_no_gui],
                         "engine", log, cwd)

    def commands(self):
        """Every command received so far: (uptime in ms, {key: value}) in order."""
        found = []
        for line in self.snapshot():
            match = INCOMING.search(line)
            if match:
                pairs = dict(re.findall(r"\[([^\]]+)\]=(.*?)(?=, \[|$)", match.group(1)))
                if P.packet_key_command in pairs:
                    found.append((int(match.group(2)), pairs))
        return found

    def received(self, command, start=0):
        """The commands of that word received after the first `start` commands."""
        return [(at, pairs) for at, pairs in self.commands()[start:] if pairs[P.packet_key_command] == command]


class Watcher(Reader):
    """The peer that hears every text sent to all programs and, as a second provider of the user
    interface's receiver, every report the engine sends it; it sends as the user interface."""

    def __init__(self, log, cwd, service="engine_watch"):
        super().__init__([COM_PEER, "--renderer", "null", "--output", "stdout", "service=" + service,
                          "service=" + WIRE.com_service_receiver], "watcher", log, cwd)
        wait_for("the watcher registered", lambda: "registered " + WIRE.com_service_receiver in self.snapshot())

    def send(self, command):
        """Runs one of the peer's commands (peer/com_peer.u lists them)."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def command(self, value, **keys):
        self.send(f"packet={WIRE.com_service_engine}:{SERVICE_COM_TYPE}:{P.command(value, **keys)}")

    def heard(self, text):
        return self.snapshot().count("text " + text)

    def heard_starting(self, start):
        """The number of texts heard that start so (a broadcast followed by an id, for one)."""
        return sum(1 for line in self.snapshot() if line.startswith("text " + start))

    def packets(self):
        """The packets heard so far, as maps of their pairs, in order."""
        found, current = [], None
        for line in self.snapshot():
            if line.startswith("packet from "):
                current = {}
            elif line == "end packet" and current is not None:
                found.append(current)
                current = None
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current[key] = value
        return found

    def wait_packet(self, what, pairs, start=0, timeout=WAIT):
        """Waits for a packet holding the pairs after the first `start` packets; returns it."""
        def found():
            for packet in self.packets()[start:]:
                if all(packet.get(k) == v for k, v in pairs.items()):
                    return packet
            return None
        wait_for(what, lambda: found() is not None, timeout)
        return found()


def start_beside(s):
    """The watcher and the engine in the session's folder, once the engine is online and has scanned
    the fake HOME's music folder."""
    ui_session.offer_radio_directory()
    watcher = Watcher(s.log, s.work)
    engine = Engine(s.log, s.work)
    try:
        wait_for("the engine online", lambda: watcher.heard(P.engine_text_online) > 0)
        wait_for("the scan of the library completed", lambda: watcher.heard(P.engine_text_database_updated) > 0,
                 timeout=120)
    except BaseException:
        engine.close()
        watcher.close()
        raise
    return watcher, engine


def start_program_beside(s, make_albums, args=None):
    """The library that make_albums(folder) makes in the fake HOME's music folder, the watcher and
    the engine beside it once it has scanned that, and the program started (with the arguments
    given) until it found the engine; returns the watcher and the engine (the caller closes them)."""
    make_albums(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start(args)
        s.wait_line(re.escape(P.log_engine_detected))
    except BaseException:
        engine.close()
        watcher.close()
        raise
    return watcher, engine


def music_db():
    """The engine's active music database (the fake HOME's settings name it)."""
    settings = [os.path.join(folder, "settings.db") for folder, _, files in os.walk(os.environ["HOME"])
                if "settings.db" in files]
    with sqlite3.connect(settings[0]) as db:
        return db.execute("SELECT [value] FROM [settings] WHERE [name] = 'active_db'").fetchone()[0]


def query(sql, values=()):
    """The rows of a statement on the engine's active music database."""
    with sqlite3.connect(music_db(), timeout=WAIT) as db:
        return db.execute(sql, values).fetchall()


def track_ids(album):
    """The ids (as text) of the tracks of the album of that title, by their numbers."""
    return [str(row[0]) for row in query(
        "SELECT [tracks].[id] FROM [tracks] JOIN [album] ON [tracks].[album_id] = [album].[id] "
        "WHERE [album].[title] = ? ORDER BY [tracks].[track_no]", (album,))]


def still_but(s, masked):
    """Two grabs of the window a moment apart are the same outside the boxes of masked (the parts
    that move on their own)."""
    first = ui_session.paint_masked(s.grab().convert("RGB"), masked)
    time.sleep(0.5)
    second = ui_session.paint_masked(s.grab().convert("RGB"), masked)
    return ImageChops.difference(first, second).getbbox() is None


def find_colour(picture, colour, tolerance=30):
    """The centre of the pixels of that colour in a screenshot, or None."""
    xs, ys = [], []
    pixels = picture.convert("RGB").load()
    width, height = picture.size
    for y in range(0, height, 3):
        for x in range(0, width, 3):
            r, g, b = pixels[x, y]
            if abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance:
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        return None
    return sum(xs) // len(xs), sum(ys) // len(ys)


def colour_box(picture, colour, tolerance=24):
    """The bounding box (left, top, right, bottom) of the pixels of that colour in a screenshot, or
    None."""
    pixels = picture.convert("RGB").load()
    width, height = picture.size
    xs, ys = [], []
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if all(abs(a - b) <= tolerance for a, b in zip(pixels[x, y], colour)):
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        return None
    return min(xs), min(ys), max(xs), max(ys)
