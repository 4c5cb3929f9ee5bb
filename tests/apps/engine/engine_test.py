#!/usr/bin/env python3
"""The engine program driven by the stand-in peer acting as the user interface.

    engine_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

In one fake HOME a peer provides "music_receiver" and "music_gui" and the engine runs with no-gui:
it announces itself, a second engine ends at once without a word to the peers, the commands of the
user interface reach their handlers and give the answers they should (packets compared as maps), a
malformed window mode is refused, the suite's texts are answered (its shutdown leaves the engine
running while a user interface runs), and the shutdown text in lower case ends the engine with
status 0 after it told every peer.

In a second fake HOME a copy of the engine lies in a folder whose name holds a blank, beside a fake
user interface that records the arguments it was started with; more fakes lie in the working folder
and on PATH, where the engine must never look. The engine is started by its bare name through
PATH: without no-gui it starts the fake beside it with its own window mode; with no-gui it starts
nothing until show-gui asks, and a window mode that is not a digit from 0 to 3 never reaches a
command line; without a user interface the suite's shutdown ends the engine. No test starts the
player's real user interface.
"""
import argparse
import glob
import os
import queue
import shutil
import signal
import sqlite3
import stat
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import peers  # noqa: E402
from peers import check  # noqa: E402

RUNTIME_OPTIONS = ["--renderer", "null", "--output", "stdout"]


class Program(peers.Peer):
    """A program started by the given command line (not by its absolute path), read like a peer."""

    def __init__(self, command, name, home, cwd=None, env=None):
        self.name = name
        self.lines = []
        self._fresh = queue.Queue()
        self._seen = 0
        self.process = subprocess.Popen(command, cwd=cwd or home.work, env=env or home.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        encoding="utf-8", errors="replace")
        threading.Thread(target=self._read, daemon=True).start()
        home.peers.append(self)

    def wait_end(self):
        """Waits for the program's end; its exit status (None when it hangs)."""
        try:
            return self.process.wait(timeout=peers.HANG)
        except subprocess.TimeoutExpired:
            return None

    def all_lines(self):
        """Every line printed so far, read or not."""
        while True:
            try:
                line = self._fresh.get_nowait()
            except queue.Empty:
                return self.lines
            if line is None:
                self._fresh.put(None)
                return self.lines
            self.lines.append(line)


def packets_from(peer, sender, start=0):
    return [packet for who, packet in peer.packets()[start:] if who == sender]


def wait_for_packet(peer, pairs, start=0):
    """Waits until the peer printed a packet holding the pairs (after the first `start` packets)."""
    while not any(all(packet.get(k) == v for k, v in pairs.items()) for _, packet in peer.packets()[start:]):
        peer.expect("^end packet$")


def engine_test_options():
    """The command line of an engine test: --lib DIR ENGINE_PROGRAM PEER_PROGRAM."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("engine")
    parser.add_argument("peer")
    return parser.parse_args()


def run_scenarios(options, scenarios):
    """Runs each scenario in a fake HOME of its own."""
    for scenario in scenarios:
        peers.run_scenario(peers.PeerHome(options.lib), scenario, options.engine, options.peer)


def main():
    options = engine_test_options()
    run_scenarios(options, (commands_and_shutdown, starting_the_user_interface, playing_from_the_command_line,
                            settings_file_held, secrets_stay_out_of_the_log, ended_by_a_signal))
    survivors = []
    for _ in range(TOGETHER_ROUNDS):
        peers.run_scenario(peers.PeerHome(options.lib), two_engines_started_together, options.engine, options.peer,
                           survivors)
    check(f"of two engines started together in an empty HOME exactly one stays, {TOGETHER_ROUNDS} rounds",
          survivors, [1] * TOGETHER_ROUNDS)
    return peers.summary()


def start_beside_ui(home, engine_program, peer_program, program=Program):
    """Starts the stand-in user interface (providing "music_receiver" and "music_gui"), then the engine
    with no-gui; returns both once the engine has told the receiver it is online."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect("^text music-engine-online$")
    wait_for_packet(ui, {"eng": "gone-online"})
    return ui, engine


def online_packets(ui):
    """The engine's gone-online packets to the receiver."""
    return [p for p in packets_from(ui, "10") if p.get("eng") == "gone-online"]


def send_packets(ui, payloads):
    for payload in payloads:
        ui.send(f"packet=music_engine:2:{payload}")


def commands_and_shutdown(home, engine_program, peer_program):
    ui, engine = start_beside_ui(home, engine_program, peer_program)
    # The scan messages of the engine's first start (it starts the scanner beside it) and the volume
    # the playback controller restored from the settings come meanwhile.
    check("the engine tells the receiver it is online", online_packets(ui), [{"eng": "gone-online"}])

    second = subprocess.run([engine_program] + RUNTIME_OPTIONS + ["no-gui"], cwd=home.work, env=home.env,
                            capture_output=True, text=True, timeout=peers.HANG)
    check("a second engine exits with status 0", second.returncode, 0)
    check("a second engine says why it ends", "Another engine is running" in second.stdout, True)
    ui.send("text=music_engine:engine_query")
    ui.expect("^text engine_alive$")
    check("the first engine still answers", True, True)
    check("the second engine told the peers nothing",
          (ui.lines.count("text music-engine-online"), len(online_packets(ui))), (1, 1))

    # The state the sync reply reports, as the packets of the user interface set it.
    start = len(ui.packets())
    send_packets(ui, ["cmd=set-volume&volume=0.8", "cmd=shuffle", "cmd=repeat-all", "cmd=sync"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    got = packets_from(ui, "10", start)
    check("set-volume is acknowledged with the requesting sender", got[0],
          {"ack": "changed-volume", "volume": "0.8", "requested-by": "1", "stored": "1"})
    check("shuffle and repeat-all send control updates",
          [(p.get("shuffle"), p.get("repeat")) for p in got if p.get("eng") == "control-update"][-2:],
          [("1", "0"), ("1", "1")])
    check("sync reports volume, mute, shuffle and repeat", got[-1],
          {"eng": "sync", "muted": "0", "volume": "0.8", "shuffle": "1", "repeat": "1"})

    # Numbers that are not plain decimals in range refuse their command: nothing is answered, the
    # volume stays, and each refusal is logged.
    start = len(ui.packets())
    refused = ["abc", "-1", "nan", "inf", "", "1.5", "1e0"]
    send_packets(ui, [f"cmd=set-volume&volume={v}" for v in refused] + ["cmd=set-volume", "cmd=seek-to&pos=-5",
                                                                         "cmd=seek-to&pos=abc", "cmd=sync&mark=1"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    got = packets_from(ui, "10", start)
    check("values that are no number in range change nothing",
          ([p for p in got if p.get("ack") in ("changed-volume", "play-position-changed")], got[-1].get("volume")),
          ([], "0.8"))
    engine.expect(r"\[mark\]=1")
    check("each refusal is logged", len([line for line in engine.all_lines() if "Refused set-volume" in line or
                                         "Refused seek-to" in line]), len(refused) + 3)

    # Commands the dispatcher or the playback controller answer at once, in order.
    start = len(ui.packets())
    send_packets(ui, [
        "cmd=mute", "cmd=unmute", "cmd=seek-to&pos=1500", "cmd=jump-to&track_id=42&start-playback=1",
        "cmd=clear-queue", "cmd=hide-controls", "cmd=query-controls", "cmd=clean-music-scan",
        "cmd=napster&type=get-genres&req_id=7", "cmd=radio&type=get_genres&req_id=8",
        "cmd=show-gui&win_mode=2", "cmd=show-gui&win_mode=1 /clear-all", "cmd=", "cmd=dance",
        "scan=pos&value=0.50", "scan=bogus", "cmd=sync&mark=2"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    got = [p for p in packets_from(ui, "10", start)
           if p.get("eng") != "control-update" and p.get("ack") != "changed-volume"]
    check("the answers of the commands, in order", got, [
        {"ack": "changed-volume-state", "state": "muted", "stored": "1"},
        {"ack": "changed-volume-state", "state": "unmuted", "stored": "1"},
        {"ack": "play-position-changed", "value": "1500"},
        {"eng": "track-queue-changed", "has_tracks": "0"},
        {"eng": "jumped-to", "track_id": "42"},
        {"eng": "no-music"},
        {"ack": "hide-controls"},
        {"ack": "hide-controls"},
        {"eng": "local-scan-done", "new-db": "0"},
        {"eng": "napster", "error": "napster-offline", "req_id": "7"},
        {"eng": "radio", "error": "failed-to-aquire-data", "req_id": "8"},
        {"cmd": "show-gui", "win_mode": "2"},
        {"eng": "sync", "muted": "0", "volume": "0.8", "shuffle": "1", "repeat": "1"},
    ])
    engine.expect(r"\[mark\]=2")  # the engine's lines of the batch were all printed before it
    log = engine.all_lines()
    check("a malformed window mode refuses show-gui",
          any('Refused show-gui: the window mode "1 /clear-all"' in line for line in log), True)
    check("an unknown command is reported", any('cmd "dance" not handled.' in line for line in log), True)
    check("an unknown scan report is reported", any('scan "bogus" not handled.' in line for line in log), True)
    check("a scan position and an empty command are taken silently",
          [line for line in log if 'not handled.' in line and '"dance"' not in line and '"bogus"' not in line], [])

    # Queue and transport commands reach the playback controller, which plays nothing here (the
    # engine has no music database): the engine stays responsive after each.
    routed = ["cmd=add-to-queue&track_id=1&source=local", "cmd=set-track-queue&track_id=1,2&source=local",
              "cmd=play", "cmd=next-track", "cmd=prev-track", "cmd=remove-from-queue&track_id=1",
              "cmd=play-all&genre=Rock&track_id=1", "cmd=play-all&artist_id=3&track_id=1", "cmd=play-all&track_id=1",
              "cmd=play-album&source=local&album_id=5", "cmd=pause", "cmd=stop", "cmd=show-controls",
              "cmd=show-controls-fullscreen"]
    for payload in routed:
        send_packets(ui, [payload])
        ui.send("text=music_engine:engine_query")
        ui.expect("^text engine_alive$")
    check("queue and transport commands leave the engine responsive", engine.process.poll(), None)

    start = len(ui.packets())
    send_packets(ui, ["cmd=vol+", "cmd=vol-", "cmd=unshuffle", "cmd=no-repeat", "cmd=no-repeat-all", "cmd=repeat",
                      "cmd=update-proxy", "cmd=engine-sync", "cmd=reset-purchase-flag", "cmd=sync&mark=3"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    got = packets_from(ui, "10", start)
    check("vol+ and vol- step the volume by 0.05",
          [p["volume"] for p in got if p.get("ack") == "changed-volume"], ["0.85", "0.8"])
    check("unshuffle tells the queue changed", {"eng": "track-queue-changed", "has_tracks": "0"} in got, True)
    check("the repeat and shuffle states after unshuffle, no-repeat-all and repeat", got[-1],
          {"eng": "sync", "muted": "0", "volume": "0.8", "shuffle": "0", "repeat": "1"})
    vocabulary = ["update-proxy", "sync", "set-volume", "query-controls", "show-controls-fullscreen",
                  "show-controls", "hide-controls", "engine-sync", "add-to-queue", "set-track-queue",
                  "remove-from-queue", "jump-to", "clear-queue", "play", "play-all", "seek-to", "next-track",
                  "prev-track", "pause", "stop", "vol+", "vol-", "shuffle", "unshuffle", "mute", "unmute", "repeat",
                  "no-repeat", "repeat-all", "no-repeat-all", "radio", "napster", "reset-purchase-flag",
                  "play-album", "show-gui", "clean-music-scan"]
    engine.expect(r"\[mark\]=3")
    log = engine.all_lines()
    check("every command of the vocabulary is handled",
          [c for c in vocabulary if any(f'cmd "{c}" not handled.' in line for line in log)], [])

    # The suite's texts: its start-up query is answered; its shutdown leaves the engine running while
    # a user interface runs; a scan completion reaches the media controller.
    start = len(ui.packets())
    ui.send("text=music_engine:Arbor_Music_Startup:Anyone_out_there?")
    wait_for_packet(ui, {"eng": "gone-online"}, start)
    check("the suite's start-up query is answered with gone-online", packets_from(ui, "10", start)[0],
          {"eng": "gone-online"})
    ui.send("text=music_engine:notify:arbor_shutting_down")
    ui.send("text=music_engine:alert:music_engine:scan=finished")
    engine.expect("Async scan complete!")
    ui.send("text=music_engine:engine_query")
    ui.expect("^text engine_alive$")
    check("the suite's shutdown leaves the engine running while a user interface runs",
          engine.process.poll(), None)

    ui.send("text=music_engine:music-engine-shutdown")
    wait_for_packet(ui, {"ack": "shutdown"})
    check("the shutdown text in lower case ends the engine with status 0", engine.wait_end(), 0)


FAKE_UI = """#!/bin/sh
# A stand-in for the user interface: records where it lies and the arguments it was given.
# The record appears whole: written under a hidden name, then renamed.
for argument in "$@"; do printf '%s\\n' "$argument"; done > "$FAKE_UI_RECORDS/.{label}-$$"
mv "$FAKE_UI_RECORDS/.{label}-$$" "$FAKE_UI_RECORDS/{label}-$$"
"""


def place_fake_ui(folder, label):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "orvelle")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FAKE_UI.format(label=label))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def records(folder):
    """The fake starts so far: (where, arguments), oldest first."""
    found = []
    for name in os.listdir(folder):
        if name.startswith("."):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            found.append((os.stat(path).st_mtime_ns, name.split("-")[0], f.read().splitlines()))
    return [(where, arguments) for _, where, arguments in sorted(found)]


def wait_for_records(folder, count):
    """Waits until the fakes were started count times (a hang ends the wait)."""
    deadline = time.monotonic() + peers.HANG
    while len(records(folder)) < count and time.monotonic() < deadline:
        time.sleep(0.05)
    return records(folder)


def starting_the_user_interface(home, engine_program, peer_program):
    beside = os.path.join(home.root, "engine bin")
    os.makedirs(beside)
    shutil.copy2(engine_program, os.path.join(beside, "orvelleengine"))
    place_fake_ui(beside, "beside")
    place_fake_ui(home.work, "working")
    on_path = os.path.join(home.root, "on path")
    place_fake_ui(on_path, "path")
    record_folder = os.path.join(home.root, "records")
    os.makedirs(record_folder)
    env = dict(home.env, FAKE_UI_RECORDS=record_folder,
               PATH=os.pathsep.join([beside, on_path, home.env.get("PATH", "")]))

    def run_engine(name, arguments):
        return Program(["orvelleengine"] + RUNTIME_OPTIONS + arguments, name, home, env=env)

    def shut_down(engine):
        peer = home.start(peer_program, "stopper", ["id=1", "wait=music_engine",
                                                     "text=music_engine:MUSIC-ENGINE-SHUTDOWN"])
        peer.expect("^sent text")
        status = engine.wait_end()
        peer.stop()
        return status

    engine = run_engine("engine with a window mode", ["win_mode=1"])
    check("without no-gui the user interface beside the engine is started with the engine's window mode",
          wait_for_records(record_folder, 1), [("beside", ["start.qrl", "/run-from-engine", "win_mode=1"])])
    check("the engine ends on the shutdown text", shut_down(engine), 0)

    shutil.rmtree(record_folder)
    os.makedirs(record_folder)
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver"])
    ui.expect("^registered music_receiver$")
    engine = run_engine("engine told not to start it", ["no-gui"])
    ui.expect("^text music-engine-online$")
    ui.send("packet=music_engine:2:cmd=show-gui&win_mode=3")
    first = wait_for_records(record_folder, 1)
    ui.send("packet=music_engine:2:cmd=show-gui&win_mode=1 /clear-all")
    ui.send("packet=music_engine:2:cmd=show-gui")
    both = wait_for_records(record_folder, 2)
    check("with no-gui nothing starts until show-gui asks, in the mode it asks",
          first, [("beside", ["start.qrl", "/run-from-engine", "win_mode=3"])])
    check("a show-gui with a malformed window mode starts nothing; one without a mode starts it without",
          both[1:], [("beside", ["start.qrl", "/run-from-engine"])])
    check("the refusal is logged", "Refused show-gui" in engine.expect("Refused show-gui"), True)
    check("the engine ends on the shutdown text", shut_down(engine), 0)

    shutil.rmtree(record_folder)
    os.makedirs(record_folder)
    engine = run_engine("engine with a malformed window mode", ["win_mode=1 /clear-all"])
    check("a malformed window mode of the command line is left out",
          wait_for_records(record_folder, 1), [("beside", ["start.qrl", "/run-from-engine"])])
    check("and logged", "1 /clear-all" in engine.expect('Ignored the window mode "1 /clear-all"'), True)
    ui.send("text=music_engine:notify:arbor_shutting_down")
    check("the suite's shutdown ends the engine when no user interface runs", engine.wait_end(), 0)


def playing_from_the_command_line(home, engine_program, peer_program):
    """play-track queues the station it plays and points the queue at it; without a source nothing
    is queued. Both happen before the engine announces itself."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    runs = {
        "with a source": ["no-gui", "/play-track", "source=radio", "track_id=s123", "track_url=/no/such/stream.mp3"],
        "without a source": ["no-gui", "/play-track", "track_id=s123", "track_url=/no/such/stream.mp3"],
    }
    queued = {}
    for name, arguments in runs.items():
        engine = Program([engine_program] + RUNTIME_OPTIONS + arguments, "engine " + name, home)
        ui.expect("^text music-engine-online$")
        ui.send("text=music_engine:engine_query")
        engine.expect("ENGINE msg: engine_query")  # every line of the start was printed before it
        log = engine.all_lines()
        queued[name] = [line for line in log if "NEW INSTANCE FOR CURRENT TRACK" in line or "play(bool)" in line]
        ui.send("text=music_engine:MUSIC-ENGINE-SHUTDOWN")
        check(f"the engine started {name} ends on the shutdown text", engine.wait_end(), 0)
    check("play-track with a source queues the station and jumps to it",
          len(queued["with a source"]), 2)
    check("play-track without a source queues nothing", queued["without a source"], [])



def settings_file(home):
    """The settings file of the fake HOME (the programs make it in their data folder)."""
    found = glob.glob(os.path.join(home.env["XDG_DATA_HOME"], "**", "settings.db"), recursive=True)
    return found[0] if found else None


def stored_setting(path, name):
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=peers.HANG) as db:
        rows = db.execute("SELECT [value] FROM [settings] WHERE [name] = ?", (name,)).fetchall()
    return rows[0][0] if rows else None


def wait_for_setting(path, name, value):
    """Waits until the settings file holds the value (a hang ends the wait); the value it holds."""
    deadline = time.monotonic() + peers.HANG
    while stored_setting(path, name) != value and time.monotonic() < deadline:
        time.sleep(0.05)
    return stored_setting(path, name)


def settings_file_held(home, engine_program, peer_program):
    """Another program holds the settings file while the user sets the volume: the engine answers a
    sync at once, its answer says the volume is not stored yet, it stores the volume once the file is
    free, and the next start restores it."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect("^text music-engine-online$")
    # The first start's scan ends before the file is taken, so that only the volume meets it.
    wait_for_packet(ui, {"eng": "db-update-complete"})
    start = len(ui.packets())
    send_packets(ui, ["cmd=set-volume&volume=0.3", "cmd=sync&mark=5"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    path = settings_file(home)
    check("the volume is stored while the file is free", wait_for_setting(path, "volume", "0.3"), "0.3")

    holder = sqlite3.connect(path, isolation_level=None, timeout=peers.HANG)
    holder.execute("BEGIN EXCLUSIVE")
    start = len(ui.packets())
    sent = time.monotonic()
    send_packets(ui, ["cmd=set-volume&volume=0.6", "cmd=sync&mark=6"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    answered_ms = (time.monotonic() - sent) * 1000
    got = packets_from(ui, "10", start)
    acks = [p for p in got if p.get("ack") == "changed-volume"]
    check("set-volume under a held settings file is answered as not stored",
          [(p.get("volume"), p.get("stored")) for p in acks], [("0.6", "0")])
    check("the sync reports the volume in force", got[-1].get("volume"), "0.6")
    holder.execute("ROLLBACK")
    holder.close()
    released = wait_for_setting(path, "volume", "0.6")
    check("once the file is free the engine stores the volume", released, "0.6")
    ui.send("text=music_engine:MUSIC-ENGINE-SHUTDOWN")
    check("the engine ends with status 0", engine.wait_end(), 0)

    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "restarted engine", home)
    start = len(ui.packets())
    ui.expect("^text music-engine-online$")
    send_packets(ui, ["cmd=sync&mark=7"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    restored = [p for p in packets_from(ui, "10", start) if p.get("eng") == "sync"][-1].get("volume")
    check("the next start restores the volume stored after the file was let go", restored, "0.6")
    print(f"reliability: settings file held: set-volume answered stored={acks[0].get('stored') if acks else None}, "
          f"stored {released} after release, restored {restored} on restart, sync answered in {answered_ms:.0f} ms")
    ui.send("text=music_engine:MUSIC-ENGINE-SHUTDOWN")
    check("the restarted engine ends with status 0", engine.wait_end(), 0)


TOGETHER_ROUNDS = 4


def two_engines_started_together(home, engine_program, peer_program, survivors):
    """Two engines started at once in an empty HOME: one of them ends and the other answers. Records
    how many engines still run once one has ended (or both hang)."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engines = [Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], f"engine {n}", home) for n in (1, 2)]
    deadline = time.monotonic() + peers.HANG
    while all(e.process.poll() is None for e in engines) and time.monotonic() < deadline:
        time.sleep(0.05)
    running = [e for e in engines if e.process.poll() is None]
    if len(running) == 1:
        ui.send("text=music_engine:engine_query")
        ui.expect("^text engine_alive$")
        running = [e for e in engines if e.process.poll() is None]
    survivors.append(len(running))
    ended = [e for e in engines if e not in running]
    check("the engine that ended exits with status 0", [e.wait_end() for e in ended], [0] * len(ended))


def ended_by_a_signal(home, engine_program, peer_program):
    """The session's end or Ctrl+C (SIGTERM, SIGINT) ends the engine as the shutdown text does: it tells
    the peers it shuts down, closes its controllers and exits with status 0."""
    for number in (signal.SIGTERM, signal.SIGINT):
        ui, engine = start_beside_ui(home, engine_program, peer_program)
        start = len(ui.packets())
        engine.process.send_signal(number)
        check(f"{number.name} ends the engine with status 0", engine.wait_end(), 0)
        wait_for_packet(ui, {"ack": "shutdown"}, start)
        # The quit runs once: one shutdown told, whatever the loop did after the signal.
        check(f"{number.name}: the engine told its peers once that it shuts down",
              [p.get("ack") for p in packets_from(ui, "10", start) if p.get("ack") == "shutdown"], ["shutdown"])
        ui.stop()


# Values a sign-in and a signed store address carry; none may reach the engine's log.
SECRETS = ["hunter2plain", "K9SESSIONKEY", "F0SIGNATURE", "QUERYSESSION", "QUERYSIG"]


def secrets_stay_out_of_the_log(home, engine_program, peer_program):
    """At the most verbose level the engine logs every raw piece and packet; the values of secret
    keys (in a one-piece sign-in and in the later pieces of a long message) and the query strings of
    addresses are masked there."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect("^text music-engine-online$")
    start = len(ui.packets())
    send_packets(ui, [
        "cmd=napster&type=sign_in&username=me&password=hunter2plain&session_key=K9SESSIONKEY"
        "&signature=F0SIGNATURE&req_id=4",
        "cmd=napster&type=get-genres&req_id=5"
        "&url=https://store.test/v2/genres?session^*eq*^QUERYSESSION^*amp*^sig^*eq*^QUERYSIG"])
    ui.send("big=music_engine:2:password:1500")
    ui.expect("^sent packet in [2-9] pieces$")
    send_packets(ui, ["cmd=sync&mark=6"])
    wait_for_packet(ui, {"eng": "sync"}, start)
    engine.expect(r"\[mark\]=6")
    log = engine.all_lines()
    check("the engine logged the raw pieces of the sign-in", any("ENGINE msg:" in line and "sign_in" in line
                                                                for line in log), True)
    check("no secret value reaches the log", [s for s in SECRETS if any(s in line for line in log)], [])
    check("no piece of the long secret reaches the log", any("a🎵𝄞b" in line for line in log), False)


if __name__ == "__main__":
    sys.exit(main())
