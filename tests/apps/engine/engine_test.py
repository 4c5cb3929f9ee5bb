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
import re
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
import protocol as P  # noqa: E402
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
    ui.expect(f"^text {P.engine_text_online}$")
    wait_for_packet(ui, P.eng(P.eng_gone_online))
    return ui, engine


def online_packets(ui):
    """The engine's gone-online packets to the receiver."""
    return [p for p in packets_from(ui, "10") if p.get(P.packet_key_engine) == P.eng_gone_online]


def marked(number):
    """The pattern of the engine's incoming line of a packet carrying the test's mark=number."""
    return re.escape(P.log_incoming) + r".*\[mark\]=" + str(number) + r"\b"


def unknown(value, key=P.packet_key_command):
    """The text of the engine's line about a command (or scan report) outside its vocabulary."""
    return f'{key} "{value}" {P.log_unknown_command}'


def send_packets(ui, payloads):
    for payload in payloads:
        ui.send(f"packet=music_engine:2:{payload}")


def commands_and_shutdown(home, engine_program, peer_program):
    ui, engine = start_beside_ui(home, engine_program, peer_program)
    # The scan messages of the engine's first start (it starts the scanner beside it) and the volume
    # the playback controller restored from the settings come meanwhile.
    check("the engine tells the receiver it is online", online_packets(ui), [P.eng(P.eng_gone_online)])

    second = subprocess.run([engine_program] + RUNTIME_OPTIONS + ["no-gui"], cwd=home.work, env=home.env,
                            capture_output=True, text=True, timeout=peers.HANG)
    check("a second engine exits with status 0", second.returncode, 0)
    check("a second engine says why it ends", P.log_another_engine in second.stdout, True)
    ui.send(f"text=music_engine:{P.engine_text_query}")
    ui.expect(f"^text {P.engine_text_alive}$")
    check("the first engine still answers", True, True)
    check("the second engine told the peers nothing",
          (ui.lines.count(f"text {P.engine_text_online}"), len(online_packets(ui))), (1, 1))

    # The state the sync reply reports, as the packets of the user interface set it.
    start = len(ui.packets())
    send_packets(ui, [P.command(P.cmd_set_volume, volume="0.8"), P.command(P.cmd_shuffle),
                      P.command(P.cmd_repeat_all), P.command(P.cmd_sync)])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    got = packets_from(ui, "10", start)
    check("set-volume is acknowledged with the requesting sender", got[0],
          P.ack(P.ack_changed_volume, volume="0.8", requested_by="1", stored="1"))
    check("shuffle and repeat-all send control updates",
          [(p.get(P.packet_key_shuffle), p.get(P.packet_key_repeat)) for p in got
           if p.get(P.packet_key_engine) == P.eng_control_update][-2:],
          [("1", "0"), ("1", "1")])
    check("sync reports volume, mute, shuffle and repeat", got[-1],
          P.eng(P.eng_sync, muted="0", volume="0.8", shuffle="1", repeat="1"))

    # Numbers that are not plain decimals in range refuse their command: nothing is answered, the
    # volume stays, and each refusal is logged.
    start = len(ui.packets())
    refused = ["abc", "-1", "nan", "inf", "", "1.5", "1e0"]
    send_packets(ui, [P.command(P.cmd_set_volume, volume=v) for v in refused] + [
        P.command(P.cmd_set_volume), P.command(P.cmd_seek_to, pos="-5"), P.command(P.cmd_seek_to, pos="abc"),
        P.command(P.cmd_sync, own={"mark": "1"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    got = packets_from(ui, "10", start)
    check("values that are no number in range change nothing",
          ([p for p in got if p.get(P.packet_key_acknowledge) in (P.ack_changed_volume, P.ack_play_position_changed)],
           got[-1].get(P.packet_key_volume)),
          ([], "0.8"))
    engine.expect(marked(1))
    refusals = (P.log_refused_prefix + P.cmd_set_volume, P.log_refused_prefix + P.cmd_seek_to)
    check("each refusal is logged",
          len([line for line in engine.all_lines() if any(r in line for r in refusals)]), len(refused) + 3)

    # Commands the dispatcher or the playback controller answer at once, in order.
    start = len(ui.packets())
    send_packets(ui, [
        P.command(P.cmd_mute), P.command(P.cmd_unmute), P.command(P.cmd_seek_to, pos="1500"),
        P.command(P.cmd_jump_to, track_id="42", start_playback="1"),
        P.command(P.cmd_clear_queue), P.command(P.cmd_hide_controls), P.command(P.cmd_query_controls),
        P.command(P.cmd_clean_music_scan),
        P.command(P.cmd_napster, request_type="get-genres", request_id="7"),
        P.command(P.cmd_radio, request_type="get_genres", request_id="8"),
        P.command(P.cmd_show_gui, win_mode="2"), P.command(P.cmd_show_gui, win_mode="1 /clear-all"),
        P.command(""), P.command("dance"),
        P.payload(P.scan(P.scan_report_position, value="0.50")), P.payload(P.scan("bogus")),
        P.command(P.cmd_sync, own={"mark": "2"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    got = [p for p in packets_from(ui, "10", start)
           if p.get(P.packet_key_engine) not in (P.eng_control_update, P.eng_radio)
           and p.get(P.packet_key_acknowledge) != P.ack_changed_volume]
    check("the answers of the commands, in order", got, [
        P.ack(P.ack_changed_volume_state, state=P.volume_state_muted, stored="1"),
        P.ack(P.ack_changed_volume_state, state=P.volume_state_unmuted, stored="1"),
        P.ack(P.ack_play_position_changed, value="1500"),
        P.eng(P.eng_track_queue_changed, has_tracks="0"),
        P.eng(P.eng_jumped_to, track_id="42"),
        P.eng(P.eng_no_music),
        P.ack(P.ack_hide_controls),
        P.ack(P.ack_hide_controls),
        P.eng(P.eng_local_scan_done, new_db="0"),
        P.eng(P.eng_napster, error=P.error_store_not_offered, request_id="7"),
        P.cmd(P.cmd_show_gui, win_mode="2"),
        P.eng(P.eng_sync, muted="0", volume="0.8", shuffle="1", repeat="1"),
    ])
    # The radio directory is asked over the network, so its answer comes when the request ends: the
    # default address names no real host, and the request ends in its error under its own id.
    wait_for_packet(ui, {P.packet_key_engine: P.eng_radio, P.packet_key_request_id: "8"}, start)
    check("a radio request to an unconfigured directory ends in its error",
          [bool(p.get(P.packet_key_error)) for p in packets_from(ui, "10", start)
           if p.get(P.packet_key_engine) == P.eng_radio and p.get(P.packet_key_request_id) == "8"], [True])
    engine.expect(marked(2))  # the engine's lines of the batch were all printed before it
    log = engine.all_lines()
    check("a malformed window mode refuses show-gui",
          any(P.log_refused_window_mode + '"1 /clear-all"' in line for line in log), True)
    check("an unknown command is reported", any(unknown("dance") in line for line in log), True)
    check("an unknown scan report is reported", any(unknown("bogus", P.packet_key_scan) in line for line in log), True)
    check("a scan position and an empty command are taken silently",
          [line for line in log if P.log_unknown_command in line and '"dance"' not in line and '"bogus"' not in line],
          [])

    # Queue and transport commands reach the playback controller, which plays nothing here (the
    # engine has no music database): the engine stays responsive after each.
    routed = [P.command(P.cmd_add_to_queue, track_id="1", source=P.source_local),
              P.command(P.cmd_set_track_queue, track_id="1,2", source=P.source_local),
              P.command(P.cmd_take_up_queue, track_id="1,2", source=f"{P.source_local},{P.source_radio}"),
              P.command(P.cmd_play), P.command(P.cmd_next_track), P.command(P.cmd_prev_track),
              P.command(P.cmd_remove_from_queue, track_id="1"),
              P.command(P.cmd_play_all, genre="Rock", track_id="1"),
              P.command(P.cmd_play_all, artist_id="3", track_id="1"), P.command(P.cmd_play_all, track_id="1"),
              P.command(P.cmd_play_album, source=P.source_local, album_id="5"), P.command(P.cmd_pause),
              P.command(P.cmd_stop), P.command(P.cmd_show_controls), P.command(P.cmd_show_controls_fullscreen)]
    for payload in routed:
        send_packets(ui, [payload])
        ui.send(f"text=music_engine:{P.engine_text_query}")
        ui.expect(f"^text {P.engine_text_alive}$")
    check("queue and transport commands leave the engine responsive", engine.process.poll(), None)

    start = len(ui.packets())
    send_packets(ui, [P.command(P.cmd_volume_up), P.command(P.cmd_volume_down), P.command(P.cmd_unshuffle),
                      P.command(P.cmd_no_repeat), P.command(P.cmd_no_repeat_all), P.command(P.cmd_repeat),
                      P.command(P.cmd_update_proxy), P.command(P.cmd_engine_sync),
                      P.command(P.cmd_reset_purchase_flag), P.command(P.cmd_sync, own={"mark": "3"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    got = packets_from(ui, "10", start)
    check("vol+ and vol- step the volume by 0.05",
          [p[P.packet_key_volume] for p in got if p.get(P.packet_key_acknowledge) == P.ack_changed_volume],
          ["0.85", "0.8"])
    check("unshuffle tells the queue changed", P.eng(P.eng_track_queue_changed, has_tracks="0") in got, True)
    check("the repeat and shuffle states after unshuffle, no-repeat-all and repeat", got[-1],
          P.eng(P.eng_sync, muted="0", volume="0.8", shuffle="0", repeat="1"))
    engine.expect(marked(3))
    log = engine.all_lines()
    check("every command of the vocabulary is handled",
          [c for c in P.engine_commands() if any(unknown(c) in line for line in log)], [])

    # The suite's texts: its start-up query is answered; its shutdown leaves the engine running while
    # a user interface runs; a scan completion reaches the media controller.
    start = len(ui.packets())
    ui.send(f"text=music_engine:{P.suite_text_startup_query}")
    wait_for_packet(ui, P.eng(P.eng_gone_online), start)
    check("the suite's start-up query is answered with gone-online", packets_from(ui, "10", start)[0],
          P.eng(P.eng_gone_online))
    ui.send(f"text=music_engine:{P.suite_text_shutting_down}")
    ui.send(f"text=music_engine:{P.engine_text_scan_finished}")
    engine.expect(re.escape(P.log_async_scan_complete))
    ui.send(f"text=music_engine:{P.engine_text_query}")
    ui.expect(f"^text {P.engine_text_alive}$")
    check("the suite's shutdown leaves the engine running while a user interface runs",
          engine.process.poll(), None)

    ui.send(f"text=music_engine:{P.engine_text_shutdown.lower()}")
    wait_for_packet(ui, P.ack(P.ack_shutdown))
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
                                                     f"text=music_engine:{P.engine_text_shutdown}"])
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
    ui.expect(f"^text {P.engine_text_online}$")
    ui.send("packet=music_engine:2:cmd=show-gui&win_mode=3")
    first = wait_for_records(record_folder, 1)
    ui.send("packet=music_engine:2:cmd=show-gui&win_mode=1 /clear-all")
    ui.send("packet=music_engine:2:cmd=show-gui")
    both = wait_for_records(record_folder, 2)
    check("with no-gui nothing starts until show-gui asks, in the mode it asks",
          first, [("beside", ["start.qrl", "/run-from-engine", "win_mode=3"])])
    check("a show-gui with a malformed window mode starts nothing; one without a mode starts it without",
          both[1:], [("beside", ["start.qrl", "/run-from-engine"])])
    check("the refusal is logged", P.cmd_show_gui in engine.expect(re.escape(P.log_refused_window_mode)), True)
    check("the engine ends on the shutdown text", shut_down(engine), 0)

    shutil.rmtree(record_folder)
    os.makedirs(record_folder)
    engine = run_engine("engine with a malformed window mode", ["win_mode=1 /clear-all"])
    check("a malformed window mode of the command line is left out",
          wait_for_records(record_folder, 1), [("beside", ["start.qrl", "/run-from-engine"])])
    check("and logged", "1 /clear-all" in engine.expect(re.escape(P.log_ignored_window_mode + '"1 /clear-all"')), True)
    ui.send(f"text=music_engine:{P.suite_text_shutting_down}")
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
        ui.expect(f"^text {P.engine_text_online}$")
        ui.send(f"text=music_engine:{P.engine_text_query}")
        # Every line of the start was printed before it.
        engine.expect(re.escape(P.log_engine_message + P.engine_text_query))
        log = engine.all_lines()
        queued[name] = [line for line in log if P.log_new_current_track in line or P.log_play_started in line]
        ui.send(f"text=music_engine:{P.engine_text_shutdown}")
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
    ui.expect(f"^text {P.engine_text_online}$")
    # The first start's scan ends before the file is taken, so that only the volume meets it.
    wait_for_packet(ui, P.eng(P.eng_db_update_complete))
    start = len(ui.packets())
    send_packets(ui, [P.command(P.cmd_set_volume, volume="0.3"), P.command(P.cmd_sync, own={"mark": "5"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    path = settings_file(home)
    check("the volume is stored while the file is free", wait_for_setting(path, "volume", "0.3"), "0.3")

    holder = sqlite3.connect(path, isolation_level=None, timeout=peers.HANG)
    holder.execute("BEGIN EXCLUSIVE")
    start = len(ui.packets())
    sent = time.monotonic()
    send_packets(ui, [P.command(P.cmd_set_volume, volume="0.6"), P.command(P.cmd_sync, own={"mark": "6"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    answered_ms = (time.monotonic() - sent) * 1000
    got = packets_from(ui, "10", start)
    acks = [p for p in got if p.get(P.packet_key_acknowledge) == P.ack_changed_volume]
    check("set-volume under a held settings file is answered as not stored",
          [(p.get(P.packet_key_volume), p.get(P.packet_key_stored)) for p in acks], [("0.6", "0")])
    check("the sync reports the volume in force", got[-1].get(P.packet_key_volume), "0.6")
    holder.execute("ROLLBACK")
    holder.close()
    released = wait_for_setting(path, "volume", "0.6")
    check("once the file is free the engine stores the volume", released, "0.6")
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
    check("the engine ends with status 0", engine.wait_end(), 0)

    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "restarted engine", home)
    start = len(ui.packets())
    ui.expect(f"^text {P.engine_text_online}$")
    send_packets(ui, [P.command(P.cmd_sync, own={"mark": "7"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    restored = [p for p in packets_from(ui, "10",
                                        start) if p.get(P.packet_key_engine) == P.eng_sync][-1].get(P.packet_key_volume)
    check("the next start restores the volume stored after the file was let go", restored, "0.6")
    print(f"reliability: settings file held: set-volume answered stored={acks[0].get('stored') if acks else None}, "
          f"stored {released} after release, restored {restored} on restart, sync answered in {answered_ms:.0f} ms")
    ui.send(f"text=music_engine:{P.engine_text_shutdown}")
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
        ui.send(f"text=music_engine:{P.engine_text_query}")
        ui.expect(f"^text {P.engine_text_alive}$")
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
        wait_for_packet(ui, P.ack(P.ack_shutdown), start)
        # The quit runs once: one shutdown told, whatever the loop did after the signal.
        check(f"{number.name}: the engine told its peers once that it shuts down",
              [p for p in packets_from(ui, "10", start) if p.get(P.packet_key_acknowledge) == P.ack_shutdown],
              [P.ack(P.ack_shutdown)])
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
    ui.expect(f"^text {P.engine_text_online}$")
    start = len(ui.packets())
    # Written as raw payload texts: the second carries escapes as a peer may send them.
    send_packets(ui, [
        P.command(P.cmd_napster, request_type="sign_in", request_id="4",
                  own={"username": "me", "password": "hunter2plain", "session_key": "K9SESSIONKEY",
                       "signature": "F0SIGNATURE"}),
        P.command(P.cmd_napster, request_type="get-genres", request_id="5") +
        "&url=https://store.test/v2/genres?session^*eq*^QUERYSESSION^*amp*^sig^*eq*^QUERYSIG"])
    ui.send("big=music_engine:2:password:1500")
    ui.expect("^sent packet in [2-9] pieces$")
    send_packets(ui, [P.command(P.cmd_sync, own={"mark": "6"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    engine.expect(marked(6))
    log = engine.all_lines()
    check("the engine logged the raw pieces of the sign-in", any(P.log_engine_message in line and "sign_in" in line
                                                                for line in log), True)
    check("no secret value reaches the log", [s for s in SECRETS if any(s in line for line in log)], [])
    check("no piece of the long secret reaches the log", any("a🎵𝄞b" in line for line in log), False)


if __name__ == "__main__":
    sys.exit(main())
