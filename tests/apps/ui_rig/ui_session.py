"""The session of a UI test: starts the test's program in a real window, works it with the mouse and
the keyboard from outside (xdotool), waits for the lines it prints, and compares screenshots of its
window with reviewed references.

A driver (tests/apps/**/NAME_test.py, run by tools/run_ui_test on an X server of its own) reads:

    import ui_session

    def main(s):
        s.start()                                  # PROGRAM --renderer opengl --touch none --output stdout
        s.wait_drawn()                             # its first frames are on the window
        s.click(40, 30)                            # window coordinates: the top-left of the drawn area
        s.check("the press lands", s.wait_line(r"down at (\\d+),(\\d+)").group(1, 2), ("40", "30"))
        s.wait_drawn("pressed")                    # the program called tell_when_drawn("pressed")
        s.screenshot("pressed")
        s.match("pressed")
        s.stop()                                   # closes the window as the user does, waits for exit

    ui_session.run(main)                           # prints "N passed, N failed"; exits 1 on a failure

The program says when a state of its screen is on the window: it includes "ui_rig/ui_drawn.u" and
calls tell_when_drawn(STATE) after changing its scene; the line it then prints two frames later is
what s.wait_drawn(STATE) waits for, so a screenshot never catches a frame from before the change.
Waits read the program's lines in order: each wait starts after the line the last one matched.

References: a screenshot NAME of the driver DIR/NAME_test.py is compared with
DIR/references/NAME_test/NAME.png, committed beside the driver. They are written only when
QUOREL_UPDATE_REFERENCES=1 is set, on purpose: look at every one written before committing it.
Comparison: a pixel differs when one of its channels differs by more than `tolerance` (0-255); the
screenshot matches when no more than `fraction` of its pixels differ. A mismatch writes NAME.diff.png
(the reference in grey, differing pixels red) and NAME.reference.png beside the screenshot.
A part of the window that moves on its own (a progress strip, a spinner) is not swallowed by a larger
fraction, which would let a wrong title pass too: s.match(NAME, masked=[BOX, ...]) paints those boxes
black in both pictures and holds the rest to the default measure. The rest of a still screen is
drawn the same on every run, so fraction=0 may hold it exactly: a wrong letter of a title is some 40
pixels, while the default share lets a 1280x800 window differ by a thousand.

Everything a test leaves for reading (screenshots NAME.png, diff images, program.log with all the
program printed, each start headed by its command line) is in the results folder the runner names.
"""
import os
import re
import shutil
import sqlite3
import signal
import subprocess
import sys
import threading
import time
import traceback
import types

from PIL import Image, ImageChops, ImageDraw, ImageGrab

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
from protocol import WORDS as PROTOCOL_WORDS, read_constants  # noqa: E402

# The line a screen program prints once a state of it is drawn (ui_drawn.u beside this file).
DRAWN = types.SimpleNamespace(**read_constants([os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "ui_drawn.u")]))
DEFAULT_TOLERANCE = 24                   # channel difference a pixel may have and still match
DEFAULT_FRACTION = 0.001                 # share of pixels that may differ beyond it
SETTLE_INTERVAL = 0.04                   # s between the grabs of a screenshot that waits for a still frame
SETTLE_LIMIT = 3.0                       # s a screenshot waits for the window to stop changing
WINDOW_TIMEOUT = 30.0                    # s the program has to show its window
XDOTOOL_TIMEOUT = 30.0                   # s one xdotool command may take (--sync waits for the X server)
PR_SET_PDEATHSIG = 1
APPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps")
# The radio directory configured by default: the discard port of this machine, where nothing answers.
UNANSWERED_RADIO_DIRECTORY = "http://127.0.0.1:9"


class Failure(Exception):
    """A step the test cannot go on after (a line that never came, a window never shown)."""


def die_with_driver():
    """Run in the program before exec: it is ended when the driver dies, even by SIGKILL."""
    import ctypes
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Program:
    """One run of the test's program: its process, and the lines it printed, read by a thread."""

    def __init__(self, command, work, log):
        self.lines = []
        self.changed = threading.Condition()
        log.write("=== " + " ".join(command) + "\n")
        log.flush()
        self.process = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace",
                                        preexec_fn=die_with_driver)
        self.reader = threading.Thread(target=self.read, args=(log,), daemon=True)
        self.reader.start()

    def read(self, log):
        for line in self.process.stdout:
            log.write(line)
            log.flush()
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()
        self.process.wait()
        with self.changed:
            self.changed.notify_all()

    def ended(self):
        return not self.reader.is_alive()


def data_folder():
    """The programs' data folder in the fake HOME: the release's four numbers joined by "_"."""
    numbers = {}
    with open(os.path.join(APPS, "common", "program_start.u"), encoding="utf-8") as module:
        for line in module:
            match = re.match(r"const int release_version_(\w+) = (\d+)", line)
            if match:
                numbers[match.group(1)] = match.group(2)
    version = "_".join(numbers[part] for part in ("major", "minor", "build", "revision"))
    return os.path.join(os.environ["XDG_DATA_HOME"], "Vosk", "Orvelle", version)


def offer_radio_directory():
    """Unless the settings file of the fake HOME names a radio directory already, one is configured,
    as on a user's machine, so that the title bar shows the radio's button; nothing listens at its
    address. A test that points the programs at the fake directory writes its own first; a settings
    file that is no database (a test's damaged one) is left alone."""
    folder = data_folder()
    os.makedirs(folder, mode=0o700, exist_ok=True)
    old = os.umask(0o077)
    try:
        with sqlite3.connect(os.path.join(folder, "settings.db")) as db:
            db.execute("CREATE TABLE IF NOT EXISTS settings( name TEXT PRIMARY KEY, value TEXT)")
            db.execute("INSERT OR IGNORE INTO settings (name, value) VALUES (?, ?)",
                       ("radio_base_url", UNANSWERED_RADIO_DIRECTORY))
    except sqlite3.DatabaseError:
        pass
    finally:
        os.umask(old)


class Session:
    """What a driver's main gets: the program, its window, input, screenshots and the checks."""

    def __init__(self):
        self.program_path = os.environ["QUOREL_UI_PROGRAM"]
        self.results = os.environ["QUOREL_UI_RESULTS"]
        self.work = os.environ["QUOREL_UI_WORK"]
        driver = os.environ["QUOREL_UI_DRIVER"]
        self.references = os.path.join(os.path.dirname(driver), "references",
                                       os.path.splitext(os.path.basename(driver))[0])
        self.default_args = [a for a in os.environ.get("QUOREL_UI_ARGS", "").split("\n") if a]
        self.display = os.environ["DISPLAY"]
        self.update_references = os.environ.get("QUOREL_UPDATE_REFERENCES") == "1"
        self.log = open(os.path.join(self.results, "program.log"), "a", encoding="utf-8")
        self.program = None
        self.window = None
        self.cursor = 0                      # lines before it were matched by wait_line already
        self.shots = {}
        self.passed = 0
        self.failed = 0

    # --- the program --------------------------------------------------------------------------

    def start(self, args=None, touch="none", title=None, timeout=WINDOW_TIMEOUT):
        """Starts the program (the test's ARGS, then args) and returns once its window is shown
        and has the focus. The window is the program's own (by process id), or the one of that title."""
        if self.program and not self.program.ended():
            raise Failure("start: the program is running already")
        offer_radio_directory()
        command = [self.program_path, "--renderer", "opengl", "--touch", touch, "--output", "stdout"]
        command += self.default_args + list(args or [])
        self.program = Program(command, self.work, self.log)
        self.cursor = 0
        self.window = self.find_window(title, timeout)
        # The window manager gives a new window the focus; asking makes sure, so keys reach it.
        self.xdotool("windowactivate", "--sync", self.window)

    def find_window(self, title, timeout):
        query = ["--name", "^" + re.escape(title) + "$"] if title else ["--pid", str(self.program.process.pid)]
        deadline = time.monotonic() + timeout
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible"] + query, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True).stdout.split()
            # A program may show more than its window (a message box): its largest is its window.
            shown = [(w * h, window) for window in found for _, _, w, h in [self.geometry_of(window)] if w]
            if shown:
                return max(shown)[1]
            if self.program.ended():
                raise Failure(f"the program exited with status {self.program.process.returncode} "
                              "before showing a window")
            if time.monotonic() > deadline:
                raise Failure(f"the program showed no window within {timeout:g} s")
            time.sleep(0.05)

    def wait_line(self, pattern, timeout=30):
        """Waits for a line the program prints (from the one after the last line matched) that
        `pattern` is found in, and returns the match."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        program = self.require_program()
        with program.changed:
            while True:
                while self.cursor < len(program.lines):
                    line = program.lines[self.cursor]
                    self.cursor += 1
                    found = regex.search(line)
                    if found:
                        return found
                if program.ended():
                    raise Failure(f"the program exited with status {program.process.returncode} "
                                  f"before printing a line matching {pattern!r}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure(f"no line matching {pattern!r} within {timeout:g} s")
                program.changed.wait(left)

    def wait_drawn(self, state="start", timeout=30):
        """Waits until the program (including ui_rig/ui_drawn.u) tells that the state it asked for
        with tell_when_drawn(state) is on the window; "start" is its first frames."""
        return self.wait_line(re.escape(f"{DRAWN.ui_drawn} {state}") + "$", timeout)

    def stop(self, timeout=30, status=0):
        """Closes the window as the user does (the window manager asks the program to close) and
        waits for the program to exit; checks that it exits with `status` and returns its status."""
        program = self.require_program()
        if not program.ended():
            subprocess.run(["wmctrl", "-i", "-c", self.window], stderr=subprocess.DEVNULL)
        return self.wait_exit(timeout, status)

    def wait_exit(self, timeout=30, status=0):
        """Waits for the program to exit by itself; checks that it exits with `status`."""
        program = self.require_program()
        try:
            program.process.wait(timeout)
        except subprocess.TimeoutExpired:
            program.process.kill()
            program.process.wait()
            self.check(f"the program exits within {timeout:g} s", "still running", "exited")
            return None
        program.reader.join()
        self.check("the program's exit status", program.process.returncode, status)
        self.window = None
        return program.process.returncode

    def require_program(self):
        if not self.program:
            raise Failure("the program was not started")
        return self.program

    # --- the window and input -----------------------------------------------------------------

    def window_geometry(self):
        """(x, y, width, height) of the window's drawn area on the screen."""
        if not self.window:
            raise Failure("the program shows no window")
        geometry = self.geometry_of(self.window)
        if not geometry[2]:
            raise Failure(f"the window {self.window} is gone")
        return geometry

    def geometry_of(self, window):
        """(x, y, width, height) of an X window, or zeros when there is none of that id."""
        info = subprocess.run(["xwininfo", "-id", str(window)], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout
        fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info, re.M))
        if len(fields) != 4:
            return (0, 0, 0, 0)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def at(self, x, y):
        """The screen point of a window point, for xdotool."""
        left, top, _, _ = self.window_geometry()
        return str(left + x), str(top + y)

    def xdotool(self, *words):
        command = ["xdotool"] + [str(w) for w in words]
        try:
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=XDOTOOL_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)}: no answer within {XDOTOOL_TIMEOUT:g} s") from None
        if run.returncode != 0:
            raise Failure(f"{' '.join(command)}: {run.stdout.strip()}")

    def move(self, x, y):
        self.xdotool("mousemove", "--sync", *self.at(x, y))

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", *self.at(x, y), "click", button)

    def press(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", *self.at(x, y), "mousedown", button)

    def release(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", *self.at(x, y), "mouseup", button)

    def drag(self, x0, y0, x1, y1, steps=10, button=1):
        """Presses at (x0, y0), moves in `steps` even steps to (x1, y1) and lets go there. The points
        are taken from where the window was at the press, so a drag that moves the window (by its
        title bar) still ends where it was aimed."""
        left, top, _, _ = self.window_geometry()
        words = ["mousemove", "--sync", left + x0, top + y0, "mousedown", button]
        for step in range(1, steps + 1):
            words += ["mousemove", "--sync", left + x0 + (x1 - x0) * step // steps,
                      top + y0 + (y1 - y0) * step // steps]
        self.xdotool(*words, "mouseup", button)

    def wheel(self, x, y, clicks):
        """Turns the wheel over (x, y): positive clicks up (away from the user), negative down. The
        program's on_mouse_wheel gets -120 a notch up and 120 a notch down."""
        if clicks:
            self.xdotool("mousemove", "--sync", *self.at(x, y), "click", "--repeat", abs(clicks),
                         "--delay", 20, 4 if clicks > 0 else 5)

    def key(self, names):
        """Presses and lets go keys by xdotool's names: "Return", "ctrl+v", "Left Left"."""
        self.xdotool("key", "--clearmodifiers", *names.split())

    def type(self, text):
        # A character the keyboard map lacks is typed through a key xdotool maps for it and maps back
        # after: the program must read the new map before the key's press, which takes a while more
        # than the 20 ms between plain keys.
        delay = 20 if text.isascii() else 250
        self.xdotool("type", "--clearmodifiers", "--delay", delay, text)

    # --- screenshots --------------------------------------------------------------------------

    def grab(self):
        """The window's drawn area as far as it is on the screen (a full-screen window may stand
        out of it)."""
        x, y, w, h = self.window_geometry()
        screen = ImageGrab.grab(xdisplay=self.display)
        return screen.crop((max(x, 0), max(y, 0), min(x + w, screen.width), min(y + h, screen.height))).convert("RGB")

    def screenshot(self, name):
        """Saves the window's drawn area as NAME.png in the results, once it has stopped changing
        (the same picture three grabs in a row), and returns its path."""
        shot = self.grab()
        still = 0
        deadline = time.monotonic() + SETTLE_LIMIT
        while still < 2 and time.monotonic() < deadline:
            time.sleep(SETTLE_INTERVAL)
            again = self.grab()
            still = still + 1 if again.size == shot.size and ImageChops.difference(again, shot).getbbox() is None else 0
            shot = again
        if still < 2:
            print(f"note: screenshot {name}: the window was still changing after {SETTLE_LIMIT:g} s")
        path = os.path.join(self.results, name + ".png")
        shot.save(path)
        self.shots[name] = path
        return path

    def match(self, name, tolerance=DEFAULT_TOLERANCE, fraction=DEFAULT_FRACTION, masked=()):
        """Compares the last screenshot NAME with its reference; a check of its own. Each box of
        masked (left, top, right, bottom in the screenshot) is a part that moves on its own, such as
        a progress strip: it is painted black in the screenshot, and so in a reference written from
        it, and in the reference before the comparison, so the rest is held to the full measure."""
        if name not in self.shots:
            raise Failure(f"match: no screenshot named {name}")
        if masked:
            painted = paint_masked(Image.open(self.shots[name]).convert("RGB"), masked)
            painted.save(self.shots[name])
        reference = os.path.join(self.references, name + ".png")
        if self.update_references:
            os.makedirs(self.references, exist_ok=True)
            shutil.copyfile(self.shots[name], reference)
            print(f"note: wrote the reference {reference}")
            return self.record(f"screenshot {name} written", True, "")
        if not os.path.exists(reference):
            return self.record(f"screenshot {name} matches its reference", False,
                               f"no reference {reference} (QUOREL_UPDATE_REFERENCES=1 writes it)")
        got = Image.open(self.shots[name]).convert("RGB")
        want = paint_masked(Image.open(reference).convert("RGB"), masked)
        if got.size != want.size:
            shutil.copyfile(reference, os.path.join(self.results, name + ".reference.png"))
            return self.check(f"screenshot {name} has the reference's size", "%dx%d" % got.size,
                              "%dx%d" % want.size)
        differing, mask = differing_pixels(got, want, tolerance)
        share = differing / (got.size[0] * got.size[1])
        matched = share <= fraction
        if not matched:
            write_diff(want, mask, os.path.join(self.results, name + ".diff.png"))
            shutil.copyfile(reference, os.path.join(self.results, name + ".reference.png"))
        return self.record(f"screenshot {name} matches its reference", matched,
                           f"{differing} pixels ({share:.3%}) differ by more than {tolerance}, "
                           f"{fraction:.3%} may")

    # --- checks -------------------------------------------------------------------------------

    def check(self, name, got, expected):
        """One case: prints "ok NAME" or "FAIL NAME: got ..., expected ..." and counts it."""
        return self.record(name, got == expected, f"got {got!r}, expected {expected!r}")

    def record(self, name, passed, why):
        if passed:
            self.passed += 1
            print(f"ok {name}")
        else:
            self.failed += 1
            print(f"FAIL {name}: {why}")
        sys.stdout.flush()
        return passed

    def close(self):
        """Ends a program still running (a test that failed midway) and closes the log."""
        if self.program and not self.program.ended():
            self.program.process.kill()
            self.program.process.wait()
            self.program.reader.join(5)
        self.log.close()


def wait_for(what, test, timeout=60):
    """Polls a state outside the program (another program's lines, the processes) until test()
    holds; fails the run when it does not within the time-out (seconds)."""
    deadline = time.monotonic() + timeout
    while not test():
        if time.monotonic() > deadline:
            raise Failure(f"{what} within {timeout} s")
        time.sleep(0.05)


def paint_masked(picture, boxes):
    """The picture with each box (left, top, right, bottom; right and bottom inside) painted black."""
    draw = ImageDraw.Draw(picture)
    for box in boxes:
        draw.rectangle(box, fill=(0, 0, 0))
    return picture


def differing_pixels(got, want, tolerance):
    """How many pixels differ in some channel by more than tolerance, and their mask (255 = differs)."""
    difference = ImageChops.difference(got, want)
    red, green, blue = difference.split()
    largest = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    mask = largest.point(lambda v: 255 if v > tolerance else 0)
    return mask.histogram()[255], mask


def write_diff(want, mask, path):
    """The reference dimmed to grey with the differing pixels painted red."""
    base = want.convert("L").point(lambda v: v // 3).convert("RGB")
    base.paste((255, 0, 0), mask=mask)
    base.save(path)


def words(module):
    """The `const string` texts of a script module beside the driver (the lines its program prints
    and the driver waits for), as attributes: words("NAME_words.u").drawn. A constant may take the
    text of one of the engine's protocol."""
    driver_folder = os.path.dirname(os.environ["QUOREL_UI_DRIVER"])
    return types.SimpleNamespace(**read_constants([os.path.join(driver_folder, module)], PROTOCOL_WORDS))


def run(main):
    """Runs main(session), ends what it left running and prints the verdict "N passed, N failed";
    exits 1 when a check failed or main raised."""
    session = Session()
    broke = False
    try:
        main(session)
    except Failure as failure:
        broke = True
        print(f"FAIL {failure}")
    except Exception:
        broke = True
        traceback.print_exc(file=sys.stdout)
    finally:
        session.close()
    failed = session.failed + (1 if broke else 0)
    print(f"{session.passed} passed, {failed} failed")
    sys.stdout.flush()
    sys.exit(1 if failed else 0)
