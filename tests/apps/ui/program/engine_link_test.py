"""The user interface's link to the engine (engine_link_program.u, the real modules without the
window) beside the real engine and stand-in peers:

- with no engine running it starts the engine from beside itself once, waits for the engine's
  "music-engine-online", then finds it, and a little later asks it for its controls and the queue's
  state (sync, engine-sync), which the engine answers;
- with an engine running it starts none;
- it answers a newer instance's start-up query;
- its quit shows the engine's own controls again and tells the engine to shut down, unless it is a
  second instance giving way to a running one or a run that only launched the engine;
- an unlisted scan report is logged even without debug output;
- the shutdown text ends it.

    engine_link_test.py --lib DIR LINK_PROGRAM ENGINE_PROGRAM PEER_PROGRAM
"""
import argparse
import os
import re
import shutil
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peer"))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402

ENGINE_NAME = "orvelleengine"   # the name the user interface looks for beside itself


def options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("link")
    parser.add_argument("engine")
    parser.add_argument("peer")
    return parser.parse_args()


def place_programs(home, link_program, engine_program):
    """Copies the link program into a folder of its own, with the engine beside it when given, the
    player's assets linked beside both; returns the link program's copy."""
    folder = os.path.join(home.root, "ui bin")
    os.makedirs(folder)
    copy = os.path.join(folder, "orvelle_link")
    shutil.copy2(link_program, copy)
    assets = os.path.dirname(os.path.abspath(link_program))
    for name in ("language", "theme"):
        if os.path.exists(os.path.join(assets, name)):
            os.symlink(os.path.realpath(os.path.join(assets, name)), os.path.join(folder, name))
    if engine_program:
        shutil.copy2(engine_program, os.path.join(folder, ENGINE_NAME))
    return copy


def expect_soon(peer, pattern):
    """The peer's next line matching the pattern within HANG seconds in all: the link prints every
    few seconds, so a wait that only counts the silence between lines would never end."""
    return peer.expect(pattern, within=peers.HANG)


def start_link(home, program, *args):
    link = home.start(program, "ui", list(args))
    expect_soon(link, "^link ready$")
    return link


def observer(home, service):
    """A stand-in peer providing the service, printing what reaches it."""
    peer = home.start(options_.peer, service, ["id=77", f"service={service}"])
    peer.expect(f"^registered {service}$")
    return peer


def marker(home, watcher, number):
    """Sends the watcher a numbered text from another peer and waits for it: every text sent to it
    before has arrived by then."""
    text = f"marker {number}"
    sender = home.start(options_.peer, f"marker {number}", [f"id={80 + number}", f"text=*:{text}", "quit"])
    watcher.expect(f"^text {text}$")
    sender.process.wait(timeout=peers.HANG)


def seen_or_expect(peer, pattern):
    """The first line the peer printed so far that matches, else the next one to come."""
    for line in peer.lines:
        if re.search(pattern, line):
            return line
    return expect_soon(peer, pattern)


def wait_for_packet(peer, pairs):
    """Waits until the peer printed a packet holding the pairs."""
    while not any(all(packet.get(k) == v for k, v in pairs.items()) for _, packet in peer.packets()):
        peer.expect("^end packet$")


def texts(peer, wanted):
    return [line for line in peer.lines if line == f"text {wanted}"]


def shut_down_engine(home):
    """Ends an engine a failed scenario may have left running."""
    home.start(options_.peer, "cleanup", ["id=99", f"text=music_engine:{P.engine_text_shutdown}", "quit"]).process.wait(
        timeout=peers.HANG)


def starting_the_engine(home):
    watcher = observer(home, "watcher")
    link = start_link(home, place_programs(home, options_.link, options_.engine))
    try:
        expect_soon(link, re.escape(P.log_no_engine))
        expect_soon(link, f"^text {P.engine_text_online}$")
        expect_soon(link, re.escape(P.log_engine_detected))
        check("no engine: the engine is started once, and found after it said it is online",
              len([line for line in link.lines if P.log_no_engine in line]), 1)
        answer = seen_or_expect(link, r"^payload " + re.escape(f"{P.packet_key_engine}={P.eng_sync}&"))
        check("after the engine came online it is asked for its controls, and answers from the engine",
              answer.endswith(" from 10"), True)
        link.process.send_signal(signal.SIGTERM)
        check("the quit ends the user interface", link.process.wait(timeout=peers.HANG), 0)
        # The engine ends on the shutdown text, telling every peer as it goes.
        wait_for_packet(watcher, {P.packet_key_acknowledge: P.ack_shutdown})
        check("and the shutdown text it sends ends the engine", True, True)
    finally:
        shut_down_engine(home)


def engine_running(home):
    engine = observer(home, "music_engine")
    link = start_link(home, place_programs(home, options_.link, None))
    expect_soon(link, re.escape(P.log_engine_detected))
    check("an engine running: none is started",
          [line for line in link.lines if P.log_no_engine in line], [])
    home.start(options_.peer, "newer", ["id=5", f"text=*:{P.suite_text_startup_query}", "quit"])
    engine.expect(f"^text {re.escape(P.suite_text_terminate_startup)}$")
    check("a newer instance's start-up query is answered", True, True)
    link.process.send_signal(signal.SIGTERM)
    link.process.wait(timeout=peers.HANG)
    marker(home, engine, 1)
    check("the quit shows the engine's controls again",
          [packet.get(P.packet_key_command) for _, packet in engine.packets()], [P.cmd_show_controls])
    check("and, owning the application, tells the engine to shut down",
          len(texts(engine, P.engine_text_shutdown)), 1)


def giving_way(home):
    engine = observer(home, "music_engine")
    link = start_link(home, place_programs(home, options_.link, None))
    expect_soon(link, re.escape(P.log_engine_detected))
    home.start(options_.peer, "older", ["id=6", f"text=*:{P.suite_text_terminate_startup}", "quit"])
    check("an older instance's answer ends this one", link.process.wait(timeout=peers.HANG), 0)
    marker(home, engine, 2)
    check("a second instance that gives way tells the engine nothing but to show its controls",
          ([packet.get(P.packet_key_command) for _, packet in engine.packets()], texts(engine, P.engine_text_shutdown)),
          ([P.cmd_show_controls], []))


def launcher(home):
    engine = observer(home, "music_engine")
    link = start_link(home, place_programs(home, options_.link, None), "launcher")
    expect_soon(link, re.escape(P.log_engine_detected))
    link.process.send_signal(signal.SIGTERM)
    link.process.wait(timeout=peers.HANG)
    marker(home, engine, 3)
    check("a run that only launched the engine never tells it to shut down",
          texts(engine, P.engine_text_shutdown), [])


def shutdown_text(home):
    link = start_link(home, place_programs(home, options_.link, None), "quiet")
    home.start(options_.peer, "scanner", ["id=2", "wait=music_receiver", "packet=music_receiver:2:scan=rewind", "quit"])
    expect_soon(link, re.escape(f'{P.packet_key_scan} "rewind" {P.log_unknown_command}'))
    check("an unlisted scan report prints its error line whatever the debug mode", True, True)
    home.start(options_.peer, "engine", ["id=10", f"text=*:{P.engine_text_shutdown}", "quit"])
    check("the shutdown text ends the user interface", link.process.wait(timeout=peers.HANG), 0)


def main():
    global options_
    options_ = options()
    for scenario in (starting_the_engine, engine_running, giving_way, launcher, shutdown_text):
        peers.run_scenario(peers.PeerHome(options_.lib), scenario)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
