#!/usr/bin/env python3
"""`cmake --install` puts a tree in place that runs and compiles scripts and holds the player with its
assets: installed into a fresh prefix and the prefix renamed, the tree's bin/ holds the player's
programs, libquorel, the host quorel2, the compiler quorelc with the launcher it links, and the
language and theme files beside the programs; the installed quorel2 runs a script from another working
folder, and the installed quorelc compiles it into a program that runs there too.

The player in that tree finds its language and theme beside itself, never in the working folder: in a
fake HOME whose music folder holds one track without a picture, the installed engine started from an
empty working folder uses the theme in bin/ and its scanner loads the language file there; the
installed scanner started by hand from another empty working folder, in a second fake HOME, does the
same; both runs store the same text for the album's stand-in picture. A script the installed host
runs from source finds the language file beside the host. The player's runs need ffmpeg for their
track: without it they are skipped, and the test with them (77).

    installed_tree.py CMAKE BUILD_DIR
"""
import glob
import importlib.machinery
import importlib.util
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.join(HERE, "..", "..")
_RUNNER = os.path.join(SOURCE_DIR, "tools", "run_app_test")
_loader = importlib.machinery.SourceFileLoader("run_app_test", _RUNNER)
run_app_test = importlib.util.module_from_spec(importlib.util.spec_from_loader("run_app_test", _loader))
_loader.exec_module(run_app_test)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "apps", "peer"))
import protocol as P  # noqa: E402

EXPECTED_FILES = ["orvelleengine", "orvellescanner", "libquorel.so", "quorel2", "quorelc", "libquorel_launcher.a",
                  "language/english.lang", "theme/black/theme.csv"]
SCRIPT = 'print "ran from", system.path\n'
# Run from source by the installed host with the player's modules: where it finds the language file.
ASSET_SCRIPT = 'include_once "common/language_choice.u"\nprint "language file ", language_file("english"), " ", io.file_exists(language_file("english"))\n'
SKIPPED = 77
WAIT = 120                 # seconds a program has to reach a state before the test gives up
# The lines the programs print on finding their assets, and their warnings when they miss them.
LANGUAGE_LINE = P.log_loading_language + '"{bin}/language/'
THEME_LINE = P.log_using_theme + '"{bin}/theme/'
MISSED = (P.log_language_missing, P.log_theme_missing)
DATA = ("Vosk", "Orvelle", "1_4_162_0")


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, QUOREL_BIN=""))


def fake_home(root):
    """A fake HOME below root whose music folder holds one tagged track without a picture; the
    environment that points at it."""
    env = run_app_test.make_home(root)
    album = os.path.join(env["HOME"], "Music", "Band", "Album")
    os.makedirs(album)
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=1", "-metadata", "title=Song", "-metadata", "artist=Band",
                    "-metadata", "album=Album", "-c:a", "libmp3lame", os.path.join(album, "song.mp3")], check=True)
    return env


def album_pictures(database):
    """The album pictures the database holds; [] while it cannot be read (not made, or being written)."""
    try:
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=1) as db:
            return [row[0] for row in db.execute("SELECT [album_art] FROM [album] ORDER BY [id]")]
    except sqlite3.Error:
        return []


def scanned_pictures(env):
    """The album pictures of the music databases in the HOME's cache folder, once a scan gave every
    album one; None when none has yet."""
    cache = os.path.join(env["XDG_DATA_HOME"], *DATA, "cache")
    for database in sorted(glob.glob(os.path.join(cache, "*.db"))):
        pictures = album_pictures(database)
        if pictures and all(pictures):
            return pictures
    return None


def asset_problems(name, output, bin_folder):
    """What the program's output shows amiss about its language and theme: a line naming the file or
    folder in bin/ missing, or a warning that one was not found."""
    problems = [f"{name}: no line {line.format(bin=bin_folder)}…" for line in (LANGUAGE_LINE, THEME_LINE)
                if line.format(bin=bin_folder) not in output]
    problems += [f"{name}: {warning}" for warning in MISSED if warning in output]
    return problems


def engine_run(bin_folder, root):
    """The installed engine in a fake HOME from an empty working folder, until its scanner gave the
    album a picture; ends it with SIGTERM. Returns the failures and the album pictures."""
    env = fake_home(root)
    work = run_app_test.make_work(root)
    engine = subprocess.Popen([os.path.join(bin_folder, "orvelleengine"), "--renderer", "null", "--output",
                               "stdout", "no-gui"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    deadline = time.monotonic() + WAIT
    pictures = None
    while pictures is None and engine.poll() is None and time.monotonic() < deadline:
        time.sleep(0.2)
        pictures = scanned_pictures(env)
    engine.send_signal(signal.SIGTERM)
    try:
        output, _ = engine.communicate(timeout=WAIT)
    except subprocess.TimeoutExpired:
        engine.kill()
        output, _ = engine.communicate()
    failures = []
    if pictures is None:
        failures.append(f"the engine's scan gave the album no picture (exit {engine.returncode})\n{output}")
    elif engine.returncode != 0:
        failures.append(f"the engine ended with status {engine.returncode}")
    theme = THEME_LINE.format(bin=bin_folder)
    if theme not in output or MISSED[1] in output:
        failures.append(f"the engine: no line {theme}…, or a warning")
    # The scanner the engine started logs to the user's desktop.
    log = os.path.join(env["HOME"], "Desktop", "orvelle.log")
    scanner_output = open(log, encoding="utf-8", errors="replace").read() if os.path.exists(log) else ""
    failures += asset_problems("the engine's scanner", scanner_output, bin_folder)
    return failures, pictures


def scanner_run(bin_folder, root):
    """The installed scanner started by hand in a fake HOME from an empty working folder. Returns the
    failures and the album pictures it stored."""
    env = fake_home(root)
    work = run_app_test.make_work(root)
    databases = os.path.join(root, "databases")
    os.makedirs(databases)
    scanner = subprocess.run([os.path.join(bin_folder, "orvellescanner"), "--renderer", "none", "--output", "stdout",
                              f"dir={databases}", "mdb=music.db"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, errors="replace", timeout=WAIT)
    failures = asset_problems("the scanner", scanner.stdout, bin_folder)
    if scanner.returncode != 0:
        failures.append(f"the scanner ended with status {scanner.returncode}\n{scanner.stdout}{scanner.stderr}")
    return failures, album_pictures(os.path.join(databases, "music.db"))


def player_failures(bin_folder, folder):
    """What the installed player gets wrong about its assets and its stand-in picture."""
    failures, by_engine = engine_run(bin_folder, os.path.join(folder, "engine-home"))
    scanner_failures, by_scanner = scanner_run(bin_folder, os.path.join(folder, "scanner-home"))
    failures += scanner_failures
    if by_engine != by_scanner or not by_scanner:
        failures.append(f"the stand-in picture differs between the runs: {by_engine} and {by_scanner}")
    elif any(bin_folder in picture for picture in by_scanner):
        failures.append(f"the stand-in picture names the install folder: {by_scanner}")
    return failures


def main():
    cmake, build_dir = sys.argv[1:3]
    with_ffmpeg = shutil.which("ffmpeg") is not None
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        first, moved = os.path.join(folder, "first"), os.path.join(folder, "moved")
        installed = run([cmake, "--install", build_dir, "--prefix", first], folder)
        if installed.returncode != 0:
            print(installed.stdout + installed.stderr)
            return 1
        os.rename(first, moved)
        bin_folder = os.path.join(moved, "bin")
        missing = [name for name in EXPECTED_FILES if not os.path.exists(os.path.join(bin_folder, name))]
        if missing:
            failures.append(f"not installed in bin/: {missing}")
        work = os.path.join(folder, "work")
        os.mkdir(work)
        with open(os.path.join(work, "where.u"), "w", encoding="utf-8") as script:
            script.write(SCRIPT)
        expected = f"USER\tran from{bin_folder}"
        hosted = run([os.path.join(bin_folder, "quorel2"), "--renderer", "none", "--output", "stdout", "where.u"], work)
        if hosted.returncode != 0 or expected not in hosted.stdout.splitlines():
            failures.append(f"the installed quorel2: exit {hosted.returncode}\n{hosted.stdout}{hosted.stderr}")
        program = os.path.join(bin_folder, "where")
        compiled = run([os.path.join(bin_folder, "quorelc"), "-o", program, "where.u"], work)
        if compiled.returncode != 0:
            failures.append(f"the installed quorelc: exit {compiled.returncode}\n{compiled.stdout}{compiled.stderr}")
        else:
            ran = run([program, "--renderer", "none", "--output", "stdout"], work)
            if ran.returncode != 0 or expected not in ran.stdout.splitlines():
                failures.append(f"the program it compiled: exit {ran.returncode}\n{ran.stdout}{ran.stderr}")
        with open(os.path.join(work, "assets.u"), "w", encoding="utf-8") as script:
            script.write(ASSET_SCRIPT)
        hosted = run([os.path.join(bin_folder, "quorel2"), "--renderer", "none", "--output", "stdout", "-I",
                      os.path.join(SOURCE_DIR, "apps"), "assets.u"], work)
        expected = f"USER\tlanguage file {bin_folder}/language/english.lang 1"
        if hosted.returncode != 0 or expected not in hosted.stdout.splitlines():
            failures.append(f"a script from source: exit {hosted.returncode}, no line {expected}\n{hosted.stdout}")
        if with_ffmpeg:
            failures += player_failures(bin_folder, folder)
    if failures:
        print("\n".join(failures))
        return 1
    if not with_ffmpeg:
        print("ffmpeg is not installed: the player's run is skipped")
        return SKIPPED
    print("the installed tree runs and compiles scripts, and its player finds its assets beside itself")
    return 0


if __name__ == "__main__":
    sys.exit(main())
