"""A fake HOME for runs of the scanner program: its music library, its data folder and a listener.

ScannerHome builds on peers.PeerHome (the fake HOME tools/run_app_test makes, its working folder
empty: the scanner finds its language and theme beside itself), make_library() writes a library with
tests/apps/fixtures/make_library.py into the XDG music folder, and scan() runs orvellescanner there
while a stand-in peer listens as the user interface ("music_gui"), returning what the scanner
printed and what the listener received. Databases are read with Python's sqlite3.
"""
import argparse
import hashlib
import json
import os
import sqlite3
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "peer"))
import peers  # noqa: E402
import protocol as P  # noqa: E402

MAKE_LIBRARY = os.path.join(_HERE, "..", "fixtures", "make_library.py")
HANG = 600  # seconds after which a scan counts as hung


class Scan:
    """One finished run of the scanner."""

    def __init__(self, status, output, listener_lines, seconds):
        self.status = status
        self.output = output.splitlines()
        self.seconds = seconds
        self.progress = []       # progress texts the listener received, in order
        self.finished = 0        # completion texts it received
        current = None
        for line in listener_lines:
            if line.startswith("packet from "):
                current = {}
            elif line == "end packet" and current is not None:
                if current.get(P.packet_key_scan) == P.scan_report_position:
                    self.progress.append(current.get(P.packet_key_value, ""))
                current = None
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current[key] = value
            elif line == "text " + P.engine_text_scan_finished:
                self.finished += 1

    def tags_read(self):
        """The files whose tags the scan read, from its log."""
        return [line.split(P.log_reading_tags, 1)[1] for line in self.output if P.log_reading_tags in line]

    def failures(self):
        """The scanner's own failure lines."""
        return [line for line in self.output if P.log_scanner_failure in line]


def argument_parser():
    """The command line every test on a ScannerHome takes: --lib, --scanner and --peer."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("--scanner", required=True)
    parser.add_argument("--peer", required=True)
    return parser


class ScannerHome(peers.PeerHome):
    def __init__(self, options):
        super().__init__(options.lib)
        self.options = options
        self.home = self.env["HOME"]
        self.music = os.path.join(self.home, "Music")
        self.data = os.path.join(self.env["XDG_DATA_HOME"], "Vosk", "Orvelle", "1_4_162_0")
        self.cache = os.path.join(self.data, "cache")

    def make_library(self, folder=None, *args):
        """Writes a library into folder (the music folder by default); returns its manifest."""
        folder = folder or self.music
        manifest = os.path.join(self.root, "manifest-%d.json" % time.monotonic_ns())
        subprocess.run([sys.executable, MAKE_LIBRARY, folder, "--manifest", manifest] + list(args), check=True)
        with open(manifest, encoding="utf-8") as f:
            return json.load(f)

    def start_scanner(self, args, output=True):
        command = [self.options.scanner, "--renderer", "none"]
        if output:
            command += ["--output", "stdout"]
        return subprocess.Popen(command + args, cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, encoding="utf-8",
                                errors="replace")

    def scan(self, args, during=None):
        """Runs the scanner with the arguments while a listener takes the user interface's service;
        during(process, listener), when given, runs while the scanner does. Returns the Scan."""
        listener = self.start(self.options.peer, "music_gui", ["service=music_gui"])
        listener.expect("^registered music_gui$")
        started = time.monotonic()
        process = self.start_scanner(args)
        output = []
        # The log is read as it comes, so a long one never blocks the scanner on a full pipe.
        reader = threading.Thread(target=lambda: output.append(process.stdout.read()), daemon=True)
        reader.start()
        try:
            if during:
                during(process, listener)
            process.wait(timeout=HANG)
        except subprocess.TimeoutExpired:
            process.kill()
            raise AssertionError("the scanner hung: %s" % " ".join(args))
        finally:
            reader.join()
        seconds = time.monotonic() - started
        listener.send("quit")
        listener.expect("^quitting$")
        listener.stop()
        return Scan(process.returncode, "".join(output), listener.lines, seconds)


def file_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def query(path, sql, args=()):
    """The rows of a query on the database file, each a tuple."""
    with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
        return db.execute(sql, args).fetchall()


def make_database(path):
    """A small database of another program's making, standing for the engine's active one."""
    with sqlite3.connect(path) as db:
        db.execute("CREATE TABLE [note] ([id] INTEGER PRIMARY KEY, [text] TEXT)")
        db.execute("INSERT INTO [note] ([text]) VALUES ('the active library')")
