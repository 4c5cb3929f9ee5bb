"""The user interface's launch modes end to end, with the real engine and scanner beside it in a fake
HOME whose music folder holds a small library made here:

- first start: no engine runs, so the user interface starts one (exactly one), which scans the
  library; the main window then shows its sections centred, and once another program has given the
  engine a queue (not played) the transport bar, stopped, and the wall slid aside for the
  now-playing panel (screenshots against their references);
- a second user interface brings the first to the front (its window was minimised) and exits with
  status 0, the first and the engine still running, and no program was told to shut down;
- closing the first ends the engine, told to shut down exactly once;
- engine already running: a user interface started beside an engine started by hand finds it and
  starts no second one; closing it ends that engine;
- the engine's start package: the launcher starts the engine (without a user interface, as an
  argument follows the package) and ends, telling nobody to shut down.

A peer program of the tests' own (peer/com_peer) hears every text sent to all programs.
"""
import os
import re
import subprocess
import sys
import threading

import ui_session
from PIL import ImageChops
from ui_session import wait_for
from engine_beside import bar_moving, engines, still_but

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "peer"))
import protocol as P  # noqa: E402

BIN = os.path.dirname(os.environ["QUOREL_UI_PROGRAM"])
ENGINE = os.path.join(BIN, "orvelleengine")
COM_PEER = os.path.join(os.path.dirname(BIN), "app_tests", "peer", "com_peer")
MAKE_LIBRARY = os.path.join(HERE, "..", "..", "fixtures", "make_library.py")
APPS = os.path.join(HERE, "..", "..", "..", "..", "apps")
WIRE = ui_session.words(os.path.join(APPS, "common", "com_wire.u"))
APP = ui_session.words(os.path.join(APPS, "ui", "program", "music_app.u"))
SERVICE_COM_TYPE = "2"  # com_type_service of common/com_wire.u: to the providers of the receiver
WAIT = 60  # seconds after which a wait counts as a hang


class Watcher:
    """The peer that hears every text sent to all programs and sends what it is told; its lines are
    read on a thread."""

    def __init__(self, log):
        self.process = subprocess.Popen([COM_PEER, "--renderer", "null", "--output", "stdout", "service=launch_watch"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, errors="replace")
        self.lines = []
        self.lock = threading.Lock()
        self.log = log
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        wait_for("the watcher registered", lambda: self.count("registered launch_watch") > 0)

    def read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n").split("\t", 1)[-1]
            with self.lock:
                self.log.write("watcher: " + line + "\n")
                self.lines.append(line)

    def count(self, line):
        with self.lock:
            return self.lines.count(line)

    def send(self, command):
        """Runs one of the peer's commands (peer/com_peer.u lists them)."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def heard(self, text):
        """How many times the text reached every program so far."""
        return self.count("text " + text)

    def close(self):
        self.process.kill()
        self.process.wait()


def main(s):
    music = os.path.join(os.environ["HOME"], "Music")
    subprocess.run([sys.executable, MAKE_LIBRARY, music + "/Library", "--count", "6"], check=True)
    watcher = Watcher(s.log)
    try:
        first_start(s, watcher)
        engine_already_running(s, watcher)
        launcher(s, watcher)
    finally:
        watcher.close()


def first_start(s, watcher):
    s.check("no engine before the start", engines(), [])
    s.start()
    s.wait_line(re.escape(P.log_no_engine))
    wait_for("an engine started", lambda: len(engines()) == 1)
    engine = engines()[0]
    # The engine tells every program when the scan's database has replaced the empty one; the user
    # interface then leaves its loading dialog, and the screenshot waits until the window is still.
    wait_for("the scan of the library completed", lambda: watcher.heard(P.engine_text_database_updated) > 0,
             timeout=120)
    s.check("one engine, the one the start began", engines(), [engine])
    # The user interface takes the engine's report of the new database a moment later: its home
    # screen replaces the loading dialog then, and its first frame (the shelf's covers) takes a while
    # to draw, during which the window still shows the dialog.
    s.wait_line(re.escape(APP.music_app_log_scan_taken))
    with_dialog = s.grab()
    wait_for("the home screen drawn", lambda: ImageChops.difference(s.grab(), with_dialog).getbbox() is not None)
    s.screenshot("main_window")
    s.match("main_window")

    # A queue in the engine (set by a peer under the user interface's id, as its screens would, but
    # not played): the engine tells the user interface, which shows its transport bar, and then its
    # controls, with a next entry and none before, which the bar's buttons take.
    queue = f"{P.packet_key_command}={P.cmd_set_track_queue}&{P.packet_key_track_id}=1,2,3&{P.packet_key_source}={P.source_local}"
    watcher.send(f"packet={WIRE.com_service_engine}:{SERVICE_COM_TYPE}:{queue}")
    s.wait_line(re.escape(APP.music_app_log_queue + "1"))
    controls = [f"{P.packet_key_engine}={P.eng_control_update}", f"{P.packet_key_next}=1"]
    s.wait_line("Payload: " + "".join(f"(?=.*{re.escape(w)})" for w in controls), timeout=WAIT)
    # The panel fades in and the wall slides aside meanwhile; the bar's title line and seek strip
    # move on their own.
    moving = [bar_moving((1280, 800))]
    wait_for("the window standing still", lambda: still_but(s, moving), WAIT)
    s.screenshot("transport_bar")
    s.match("transport_bar", masked=moving)

    # A second user interface: the first comes back from its minimised window, the second ends.
    first_window = s.window
    s.xdotool("windowminimize", "--sync", first_window)
    before = watcher.heard(P.gui_text_restore_window)
    second = subprocess.run([s.program_path, "--renderer", "opengl", "--touch", "none", "--output", "stdout"],
                            cwd=s.work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, errors="replace", timeout=WAIT)
    s.log.write("=== the second user interface\n" + second.stdout)
    s.check("the second user interface exits with status 0", second.returncode, 0)
    s.check("having started nothing of its own", P.log_loading_language in second.stdout, False)
    s.check("it asked the running one to restore its window", watcher.heard(P.gui_text_restore_window), before + 1)
    wait_for("the first window shown again", lambda: first_window in visible_windows(s))
    s.check("the first user interface still runs", s.program.ended(), False)
    s.check("and the engine", engines(), [engine])
    s.check("nobody was told to shut down", watcher.heard(P.engine_text_shutdown), 0)

    s.stop()
    wait_for("the engine ended with the user interface", lambda: engines() == [])
    s.check("closing the user interface told the engine to shut down once", watcher.heard(P.engine_text_shutdown), 1)


def visible_windows(s):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(s.program.process.pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
    return found


def engine_already_running(s, watcher):
    online = watcher.heard(P.engine_text_online)
    engine = subprocess.Popen([ENGINE, "--renderer", "null", "--output", "stdout", P.engine_argument_no_gui],
                              cwd=s.work, stdin=subprocess.DEVNULL, stdout=s.log, stderr=subprocess.STDOUT)
    try:
        wait_for("the engine started by hand is online", lambda: watcher.heard(P.engine_text_online) > online)
        shutdowns = watcher.heard(P.engine_text_shutdown)
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        s.check("beside a running engine no second one is started", engines(), [engine.pid])
        s.stop()
        engine.wait(WAIT)
        s.check("closing the user interface ends the engine it found", engine.returncode, 0)
        s.check("told to shut down once", watcher.heard(P.engine_text_shutdown), shutdowns + 1)
    finally:
        if engine.poll() is None:
            engine.kill()
            engine.wait()


def launcher(s, watcher):
    """The engine's start package with an argument after it: the engine is started without a user
    interface of its own, and the launcher ends, telling nobody to shut down."""
    shutdowns = watcher.heard(P.engine_text_shutdown)
    online = watcher.heard(P.engine_text_online)
    # The engine the launcher starts inherits its output, so the output goes to a file: a pipe would
    # stay open as long as the engine runs.
    output_path = os.path.join(s.results, "launcher.log")
    with open(output_path, "w", encoding="utf-8") as output:
        run = subprocess.run([s.program_path, "--renderer", "opengl", "--touch", "none", "--output", "stdout",
                              P.gui_argument_engine_package, "show_debug=1"],
                             cwd=s.work, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT, timeout=WAIT)
    with open(output_path, encoding="utf-8", errors="replace") as output:
        run.stdout = output.read()
    s.check("the launcher exits with status 0", run.returncode, 0)
    s.check("having started nothing of its own", P.log_loading_language in run.stdout, False)
    s.check("it told the other programs first", (watcher.heard(P.suite_text_secondary_to_front) > 0,
                                                  watcher.heard(P.suite_text_prevent_close) > 0), (True, True))
    wait_for("the launched engine is online", lambda: watcher.heard(P.engine_text_online) > online)
    # An engine started while another makes its claim lives until the claims are settled (a second
    # or so on a loaded machine); exactly one must stay.
    wait_for("one engine left", lambda: len(engines()) == 1, timeout=WAIT)
    s.check("one engine runs", len(engines()), 1)
    s.check("the launcher told nobody to shut down", watcher.heard(P.engine_text_shutdown), shutdowns)
    watcher.send(f"text={WIRE.com_service_engine}:{P.engine_text_shutdown}")
    wait_for("the engine ended when told", lambda: engines() == [])


ui_session.run(main)
