#!/usr/bin/env python3
"""The engine proxy of the user interface between programs.

    music_engine_peer_test.py --lib DIR --proxy PROXY_PEER --peer COM_PEER ENGINE_PROGRAM

Beside the stand-in engine peer (endpoint "10", service "music_engine"), the stand-in user interface
around the real proxy (peer/proxy_peer.u) follows the engine's reports with its state and sends the
command packets of its calls (compared as maps); a report it cannot read changes nothing and is
warned about. Beside the real engine, the proxy's queue of 500 tracks reaches the engine in order,
and the state follows the engine's answers to volume, mute, shuffle and repeat. The time the queue
took is printed beside its goal (one second), never asserted.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402

QUEUE_TRACKS = 500
QUEUE_GOAL_S = 1.0


def start_proxy(home, options):
    proxy = home.start(options.proxy, "proxy", [])
    proxy.expect("^registered music_gui$")
    return proxy


def state_after(proxy, engine, packet):
    """Sends the report from the stand-in engine; the proxy's state line after it."""
    engine.send(f"packet=music_receiver:2:{P.payload(packet)}")
    return proxy.expect("^state ")[len("state "):]


def with_stand_in(home, options):
    engine = home.start(options.peer, "engine", ["id=10", "service=music_engine"])
    engine.expect("^registered music_engine$")
    proxy = start_proxy(home, options)
    proxy.send("wait")
    proxy.expect("^found$")

    # The reports of the engine, one at a time, and the state they leave.
    reports = [
        ("play", P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id="42", source=P.source_local,
                       artist="A", album="B", title="C", duration="1000", prev="1", next="0"),
         "playing local:42 next 0 prev 1 pos 0 vol 0 muted 0 shuffle 0 repeat 0 tracks 0"),
        ("position", P.ack(P.ack_update_position, pos="2500"),
         "playing local:42 next 0 prev 1 pos 2500 vol 0 muted 0 shuffle 0 repeat 0 tracks 0"),
        ("pause", P.ack(P.ack_changed_play_mode, state=P.play_mode_pause, track_id="42", source=P.source_local,
                        prev="1", next="0"),
         "paused local:42 next 0 prev 1 pos 2500 vol 0 muted 0 shuffle 0 repeat 0 tracks 0"),
        ("sync", P.eng(P.eng_sync, muted="1", volume="0.6", shuffle="1", repeat="0"),
         "paused local:42 next 0 prev 1 pos 2500 vol 0.6 muted 1 shuffle 1 repeat 0 tracks 0"),
        ("control-update", P.eng(P.eng_control_update, stored="1", muted="0", volume="0.4", shuffle="0",
                                 repeat="1", prev="0", next="1"),
         "paused local:42 next 1 prev 0 pos 2500 vol 0.4 muted 0 shuffle 0 repeat 1 tracks 0"),
        ("queue", P.eng(P.eng_track_queue_changed, has_tracks="12"),
         "paused local:42 next 1 prev 0 pos 2500 vol 0.4 muted 0 shuffle 0 repeat 1 tracks 1"),
        ("another program's volume", P.ack(P.ack_changed_volume, volume="0.9", requested_by="3", stored="1"),
         "paused local:42 next 1 prev 0 pos 2500 vol 0.9 muted 0 shuffle 0 repeat 1 tracks 1"),
        ("stop", P.ack(P.ack_changed_play_mode, state=P.play_mode_stop, track_id="42", source=P.source_local,
                       prev="0", next="1"),
         "paused local:42 next 1 prev 0 pos 0 vol 0.9 muted 0 shuffle 0 repeat 1 tracks 1"),
        ("empty queue", P.eng(P.eng_track_queue_changed, has_tracks="0"),
         "paused : next 1 prev 0 pos 0 vol 0.9 muted 0 shuffle 0 repeat 1 tracks 0"),
    ]
    for name, packet, expected in reports:
        check(f"the state follows {name}", state_after(proxy, engine, packet), expected)

    # Broken reports: each changes nothing and is warned about.
    before = reports[-1][2]
    broken = [P.ack(P.ack_update_position, pos="soon"),
              P.ack(P.ack_changed_play_mode, state=P.play_mode_play, track_id="7", source=P.source_local),
              P.eng(P.eng_sync, muted="1", volume="-1", shuffle="1", repeat="1"),
              P.eng(P.eng_track_queue_changed)]
    for packet in broken:
        engine.send(f"packet=music_receiver:2:{P.payload(packet)}")
        proxy.expect("^WARNING\\|" + re.escape(P.log_report_ignored))
        check(f"a broken {P.payload(packet)} changes nothing", proxy.expect("^state ")[len("state "):], before)

    # Each call and the packets the engine receives, as maps.
    calls = [
        ("jump_to=8", [P.cmd(P.cmd_jump_to, track_id="8", start_playback="1")]),
        ("jump_to=8:0", [P.cmd(P.cmd_jump_to, track_id="8", start_playback="0")]),
        ("set_volume=1.4", [P.cmd(P.cmd_set_volume, volume="1")]),
        ("seek_to=61000", [P.cmd(P.cmd_seek_to, pos="61000")]),
        ("ids=radio:s4711", [P.cmd(P.cmd_clear_queue), P.cmd(P.cmd_set_track_queue, track_id="s4711",
                                                             source=P.source_radio)]),
        ("add_to_queue=local:9", [P.cmd(P.cmd_add_to_queue, source=P.source_local, track_id="9")]),
        ("queue=local:3", [P.cmd(P.cmd_clear_queue)]
         + [P.cmd(P.cmd_add_to_queue, source=P.source_local, track_id=str(n)) for n in (1, 2, 3)]
         + [P.cmd(P.cmd_sync)]),
        ("repeat_all=1", [P.cmd(P.cmd_repeat_all)]),
    ]
    for call, expected in calls:
        start = len(engine.packets())
        proxy.send(call)
        proxy.expect(f"^done {re.escape(call)}$")
        while len(engine.packets()) < start + len(expected):
            engine.expect("^end packet$")
        got = [packet for sender, packet in engine.packets()[start:] if sender == "1"]
        check(f"{call} sends its packets", got, expected)


def with_the_engine(home, options):
    proxy = start_proxy(home, options)
    engine = home.start(options.engine, "engine", ["no-gui"])
    proxy.expect("^state ")   # the engine's first report: it is online

    began = time.monotonic()
    proxy.send(f"queue={P.source_local}:{QUEUE_TRACKS}")
    proxy.expect("^done queue=")
    sent = time.monotonic() - began
    # The engine takes the sync sent after the queue only once it took every packet before it.
    engine.expect(re.escape(P.log_incoming) + r".*\[" + P.packet_key_command + r"\]=" + P.cmd_sync + r"\b")
    took = time.monotonic() - began
    print(f"a queue of {QUEUE_TRACKS} tracks reached the engine in {took:.3f} s (goal {QUEUE_GOAL_S} s), "
          f"the proxy sending it for {sent:.3f} s of them")
    incoming = [line for line in engine.lines
                if P.log_incoming in line and f"[{P.packet_key_command}]={P.cmd_add_to_queue}" in line]
    ids = [re.search(r"\[" + P.packet_key_track_id + r"\]=(\w+)", line).group(1) for line in incoming]
    check(f"all {QUEUE_TRACKS} entries reach the engine in queue order", ids,
          [str(n) for n in range(1, QUEUE_TRACKS + 1)])

    # The engine's answers move the proxy's state.
    for call, pattern in (("set_volume=0.3", r" vol 0\.3 "), ("mute", " muted 1 "), ("shuffle", " shuffle 1 "),
                          ("repeat_track=1", " repeat 1 ")):
        proxy.send(call)
        line = wait_for_state(proxy, pattern)
        check(f"the state follows the engine after {call}", bool(re.search(pattern, line)), True)


def wait_for_state(proxy, pattern):
    while True:
        line = proxy.expect("^state ")
        if re.search(pattern, line):
            return line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("--proxy")
    parser.add_argument("--peer")
    parser.add_argument("engine")
    options = parser.parse_args()
    for scenario in (with_stand_in, with_the_engine):
        peers.run_scenario(peers.PeerHome(options.lib), scenario, options)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
