#!/usr/bin/env python3
"""The UI test rig judged from outside: how it compares pictures, what a failing UI test leaves for
reading, and that nothing it started outlives it.

    rig_self_test.py RUNNER LIB PROGRAM

RUNNER is tools/run_ui_test, LIB the runtime's folder, PROGRAM the rig's demo program
(rig_demo_test.u). Small drivers are
written into a temporary folder and run as UI tests: a screenshot unlike its reference fails with a
diff image kept beside the program's output; a driver that hangs is stopped at the runner's
time-out, and a runner stopped by a signal ends the driver, the program and the X server as well;
a program that exits early fails the wait for its line at once; a rig tool that is missing skips
the test, or fails it on CI. Prints "N passed, N failed".
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ui_session  # noqa: E402

DEMO_REFERENCE = os.path.join(HERE, "references", "rig_demo_test", "start.png")
HEADER = """import os, re, sys, time
import ui_session
"""

results = []


def check(name, got, expected):
    results.append(got == expected)
    print(("ok " if got == expected else "FAIL ") + name + ("" if got == expected else f": got {got!r}, expected {expected!r}"))
    sys.stdout.flush()


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def wait_gone(pid, seconds=10):
    """True once the process is gone (reaped by its parent or by init)."""
    deadline = time.monotonic() + seconds
    while alive(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class Rig:
    def __init__(self, runner, lib, program, folder):
        self.runner, self.lib, self.program, self.folder = runner, lib, program, folder

    def driver(self, name, body):
        path = os.path.join(self.folder, name + ".py")
        with open(path, "w", encoding="utf-8") as f:
            f.write(HEADER + body + "\nui_session.run(main)\n")
        return path

    def command(self, driver, *options):
        results = os.path.join(self.folder, "results", os.path.basename(driver))
        return [sys.executable, self.runner, "--lib", self.lib, "--results", results, *options,
                   self.program, driver], results

    def run(self, driver, *options, env=None):
        command, results = self.command(driver, *options)
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        return done, results

    def pids(self, results):
        """The pids the hanging driver wrote."""
        with open(os.path.join(results, "pids")) as f:
            return [int(p) for p in f.read().split()]


# The driver writes down the processes of the test (the runner's children: the X server, openbox and
# the driver itself; and the program), then hangs.
HANG = """
def main(s):
    s.start()
    s.wait_drawn()
    runner = os.getppid()
    with open("/proc/%d/task/%d/children" % (runner, runner)) as f:
        started = f.read().split()
    with open(os.path.join(s.results, "pids"), "w") as f:
        f.write(" ".join(started + [str(s.program.process.pid)]))
    print("hanging", flush=True)
    time.sleep(3600)
"""


def comparison_cases():
    """ui_session's pixel comparison: a channel off by the tolerance matches, one more does not."""
    base = Image.new("RGB", (100, 10), (40, 80, 120))
    for name, change, tolerance, expected in (
            ("every pixel off by the tolerance: none differs", lambda v: v + 24, 24, 0),
            ("every pixel off by one more: all differ", lambda v: v + 25, 24, 1000),
            ("darker counts as well as brighter", lambda v: v - 25, 24, 1000)):
        moved = Image.merge("RGB", (base.getchannel(0).point(change), base.getchannel(1), base.getchannel(2)))
        check(name, ui_session.differing_pixels(moved, base, tolerance)[0], expected)
    spots = base.copy()
    ImageDraw.Draw(spots).rectangle((0, 0, 2, 2), fill=(255, 255, 255))
    check("a 3x3 spot: 9 pixels differ", ui_session.differing_pixels(spots, base, 24)[0], 9)
    # A masked box hides its own pixels, edges included, and nothing beside it.
    for name, box, expected in (("a box over the spot: none differs", (0, 0, 2, 2), 0),
                                ("a box a pixel short: its edge still differs", (0, 0, 1, 2), 3),
                                ("a box elsewhere: the spot differs", (50, 0, 60, 9), 9)):
        check(name, ui_session.differing_pixels(ui_session.paint_masked(spots.copy(), [box]),
                                                ui_session.paint_masked(base.copy(), [box]), 24)[0], expected)


def mismatch_case(rig):
    reference_folder = os.path.join(rig.folder, "references", "mismatch")
    os.makedirs(reference_folder)
    changed = Image.open(DEMO_REFERENCE).convert("RGB")
    ImageDraw.Draw(changed).rectangle((0, 0, 19, 19), fill=(255, 0, 255))
    changed.save(os.path.join(reference_folder, "start.png"))
    driver = rig.driver("mismatch", """
def main(s):
    s.start()
    s.wait_drawn()
    s.screenshot("start")
    s.match("start")
    s.stop()
""")
    done, results = rig.run(driver)
    check("a screenshot unlike its reference fails the test", done.returncode, 1)
    check("the failure counts the pixels that differ",
          bool(re.search(r"FAIL screenshot start matches its reference: 400 pixels", done.stdout)), True)
    check("the verdict line", "1 passed, 1 failed" in done.stdout, True)
    check("the output names the folder kept", f"are kept in {results}" in done.stdout, True)
    check("the folder holds the screenshot, the reference, the diff and the program's output",
          sorted(n for n in os.listdir(results) if n != "openbox.log"),
          ["program.log", "start.diff.png", "start.png", "start.reference.png"])
    diff = Image.open(os.path.join(results, "start.diff.png")).convert("RGB")
    check("the diff marks the changed pixels red", (diff.getpixel((5, 5)), diff.getpixel((30, 30)) != (255, 0, 0)),
          ((255, 0, 0), True))


def hang_cases(rig):
    driver = rig.driver("hang", HANG)
    started = time.monotonic()
    done, results = rig.run(driver, "--timeout", "8")
    check("a hanging driver is stopped at the time-out",
          (done.returncode, "did not finish within 8 s" in done.stdout, time.monotonic() - started < 60), (1, True, True))
    pids = rig.pids(results)
    check("after the time-out no X server, openbox, driver or program is left",
          (len(pids), all(wait_gone(pid) for pid in pids)), (4, True))

    command, results = rig.command(rig.driver("stopped", HANG))
    runner = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    for line in runner.stdout:
        if line.startswith("hanging"):
            break
    runner.send_signal(signal.SIGTERM)
    rest = runner.communicate(timeout=60)[0]
    check("a runner stopped by a signal fails", (runner.returncode, "stopped by signal" in rest), (1, True))
    pids = rig.pids(results)
    check("and leaves no X server, openbox, driver or program behind",
          (len(pids), all(wait_gone(pid) for pid in pids)), (4, True))


def early_exit_case(rig):
    driver = rig.driver("early_exit", """
def main(s):
    s.start()
    s.wait_drawn()
    s.program.process.kill()
    started = time.monotonic()
    try:
        s.wait_line("a line never printed", timeout=120)
    finally:
        print("waited %.0f s" % (time.monotonic() - started))
""")
    done, _ = rig.run(driver)
    check("a program that died fails the wait for its line at once",
          (done.returncode, bool(re.search(r"FAIL the program exited with status -9 before printing a line", done.stdout)),
           "waited 0 s" in done.stdout), (1, True, True))


def missing_tools_cases(rig):
    driver = rig.driver("nothing", "def main(s):\n    pass\n")
    for name, ci, expected in (("off CI a missing tool skips the test", "", 77),
                               ("on CI a missing tool fails the test", "true", 1)):
        env = dict(os.environ, PATH=os.path.join(rig.folder, "empty"), CI=ci)
        done, _ = rig.run(driver, env=env)
        check(name, (done.returncode, "missing: Xvfb (xvfb)" in done.stdout), (expected, True))


def main():
    runner, lib, program = sys.argv[1:4]
    comparison_cases()
    folder = tempfile.mkdtemp(prefix="rig-self-test-")
    try:
        rig = Rig(runner, lib, program, folder)
        mismatch_case(rig)
        hang_cases(rig)
        early_exit_case(rig)
        missing_tools_cases(rig)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
