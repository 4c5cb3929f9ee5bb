"""Runs stand-in peer programs (com_peer) side by side for tests of the message traffic.

Every peer of one PeerHome shares its fake HOME and XDG_RUNTIME_DIR (made as tools/run_app_test
makes them), so they find each other through the service manager and never the user's programs.
A peer's output is read on a thread; expect() waits for a line, never for a fixed time (its time-out
only ends a test that hangs).
"""
import importlib.machinery
import importlib.util
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

_HERE = os.path.dirname(os.path.abspath(__file__))
_RUNNER = os.path.join(_HERE, "..", "..", "..", "tools", "run_app_test")
_loader = importlib.machinery.SourceFileLoader("run_app_test", _RUNNER)
_spec = importlib.util.spec_from_loader("run_app_test", _loader)
run_app_test = importlib.util.module_from_spec(_spec)
_loader.exec_module(run_app_test)

HANG = 60  # seconds after which a wait counts as a hang

# The runtime ends an HTTP request whose server stays silent after half a minute unless the request
# or QUOREL_HTTP_RECEIVE_TIMEOUT_MS says otherwise, and the engine's requests name no time-out of
# their own. A test that stalls its fake server gives its programs this shorter wait, still far
# above what a loopback reply takes under the sanitizers.
STALL_WAIT_MS = 5000


def ending_stalls_sooner(home):
    """The home, its programs' HTTP requests ending after STALL_WAIT_MS of a silent server."""
    home.env["QUOREL_HTTP_RECEIVE_TIMEOUT_MS"] = str(STALL_WAIT_MS)
    return home

# The outcome of every check of the running test, in order; a test's summary counts it.
results = []


def check(name, got, expected):
    """Records and prints one check: "ok NAME", or "FAIL NAME: got …, expected …" (values cut short)."""
    ok = got == expected
    results.append(ok)
    if ok:
        print(f"ok {name}")
    else:
        shown_got, shown_expected = (repr(v)[:600] for v in (got, expected))
        print(f"FAIL {name}: got {shown_got}, expected {shown_expected}")


def screen_event(ui, screen, name):
    """Waits for a stand-in user interface's line "event SCREEN NAME"; the record lines it printed
    after it up to "end event", without the "record " in front."""
    ui.expect(f"^event {screen} {name}$")
    records = []
    while True:
        line = ui.expect(r"^(record |end event$)")
        if line == "end event":
            return records
        records.append(line[len("record "):])


def run_scenario(home, scenario, *args):
    """Runs scenario(home, *args); a wait that failed counts as one failed check, named after the
    scenario. The home is closed afterwards."""
    try:
        scenario(home, *args)
    except AssertionError as failure:
        print(f"FAIL {scenario.__name__}: {failure}")
        results.append(False)
    finally:
        home.close()


MOUNT_NAMESPACE_MARKER = "--inside-mount-namespace"  # the argument of a run inside the namespace


def in_own_mount_namespace(what):
    """For a test that mounts a tmpfs seen by its own programs alone, gone when it ends: None when
    this run is inside a mount namespace of its own (the marker argument is then taken off);
    otherwise the exit status of this test run again in one (unshare, as root), or a failure when
    there is no unshare or no root. `what` names the test in that failure."""
    if MOUNT_NAMESPACE_MARKER in sys.argv:
        sys.argv.remove(MOUNT_NAMESPACE_MARKER)
        return None
    if shutil.which("unshare") is None or os.geteuid() != 0:
        print(f"FAIL {what} needs root and unshare for a tmpfs of its own")
        print("0 passed, 1 failed")
        return 1
    return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, os.path.abspath(sys.argv[0])]
                          + sys.argv[1:] + [MOUNT_NAMESPACE_MARKER]).returncode


def summary():
    """Prints "N passed, N failed"; the exit status of the test (0 only when checks ran and passed)."""
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if results and all(results) else 1


class PeerHome:
    """A fake HOME with its working folder; close() removes it."""

    def __init__(self, lib):
        self.root = tempfile.mkdtemp(prefix="peer-test-")
        self.env = run_app_test.make_home(self.root)
        if lib:
            self.env["LD_LIBRARY_PATH"] = os.pathsep.join(p for p in (lib, self.env.get("LD_LIBRARY_PATH")) if p)
        self.work = run_app_test.make_work(self.root)
        self.peers = []

    def start(self, program, name, args):
        peer = Peer(program, name, args, self)
        self.peers.append(peer)
        return peer

    def close(self):
        for peer in self.peers:
            peer.stop()
        shutil.rmtree(self.root, ignore_errors=True)


class Peer:
    """One running peer: its printed lines (the "USER\\t" prefix taken off) in order."""

    def __init__(self, program, name, args, home):
        self.name = name
        self.lines = []
        self._fresh = queue.Queue()
        self.process = subprocess.Popen([os.path.abspath(program), "--renderer", "null", "--output", "stdout"] + args,
                                        cwd=home.work, env=home.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, encoding="utf-8",
                                        errors="replace")
        threading.Thread(target=self._read, daemon=True).start()
        self._seen = 0

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line.startswith("USER\t"):
                self._fresh.put(line[5:])
        self._fresh.put(None)

    def send(self, command):
        """Gives the peer one more command on its standard input."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def expect(self, pattern, within=None):
        """Waits for the next line (after those already matched) that matches the pattern; returns it.
        Raises AssertionError when the peer ends or hangs first: when HANG seconds pass without a
        line, or, with within, when that many seconds pass in all (for a peer that keeps printing)."""
        wanted = re.compile(pattern)
        deadline = None if within is None else time.monotonic() + within
        while True:
            while self._seen < len(self.lines):
                line = self.lines[self._seen]
                self._seen += 1
                if wanted.search(line):
                    return line
            wait = HANG if deadline is None else max(deadline - time.monotonic(), 0.01)
            try:
                line = self._fresh.get(timeout=wait)
            except queue.Empty:
                raise AssertionError(f"{self.name}: no line matching {pattern!r} within {within or HANG} s")
            if line is None:
                self._fresh.put(None)
                raise AssertionError(f"{self.name}: ended before a line matching {pattern!r}")
            self.lines.append(line)

    def packets(self):
        """The packets printed so far: (sender, {key: value}) in order of arrival."""
        found, current, sender = [], None, None
        for line in self.lines:
            if line.startswith("packet from "):
                sender, current = line[len("packet from "):], {}
            elif line == "end packet" and current is not None:
                found.append((sender, current))
                current = None
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current[key] = value
        return found

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
