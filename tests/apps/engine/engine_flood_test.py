#!/usr/bin/env python3
"""The engine under floods and oversized requests, driven by stand-in peers.

    engine_flood_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

In a fake HOME one peer floods the engine with commands while another, the user interface, asks for
a sync: every command of the flood is acknowledged and the engine answers afterwards (the sync's
time and whether it overtook the flood are printed, never checked). In
another a set-track-queue of 100,000 ids is cut down to what the engine queues, each cut told in
one warning.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
from engine_test import (RUNTIME_OPTIONS, Program, engine_test_options, marked, run_scenarios,  # noqa: E402
                         send_packets, wait_for_packet)


FLOOD = 5000


def a_flood_of_commands(home, engine_program, peer_program):
    """A peer floods the engine with set-volume commands (each stores a setting); a sync is sent once
    the flood is out, and every command of the flood is acknowledged. The sync's round trip and
    whether it overtook the flood are printed."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect(f"^text {P.engine_text_online}$")
    wait_for_packet(ui, P.eng(P.eng_gone_online))
    flooder = home.start(peer_program, "flooder", ["id=3", "wait=music_engine"])
    flooder.expect("^found music_engine$")
    # The sync goes out from a peer of its own: the user interface's peer is busy printing the flood's
    # acknowledgements and would send it only once it has read them. Its answer comes to the user
    # interface after the acknowledgements the engine sent before it, in the engine's order.
    syncer = home.start(peer_program, "syncer", ["id=2", "wait=music_engine"])
    syncer.expect("^found music_engine$")
    # The flood must still be queued in the engine when the sync goes out; an engine that worked off
    # the whole flood while it was being sent is flooded again with four times as many commands.
    flood = FLOOD
    for _ in range(3):
        line_start = len(ui.lines)
        flooder.send(f"flood=music_engine:2:{flood}:{P.command(P.cmd_set_volume, volume='0.5')}")
        flooder.expect("^flooded")
        ahead = ui.lines[line_start:].count(f"{P.packet_key_requested_by}=3")
        sent = time.monotonic()
        send_packets(syncer, [P.command(P.cmd_sync)])
        ui.expect(f"^{P.packet_key_engine}={P.eng_sync}$")
        acknowledged = ui.lines[line_start:ui._seen].count(f"{P.packet_key_requested_by}=3")
        # The time includes the stand-in's printing of every acknowledgement that came before the answer.
        print(f"the sync sent after a flood of {flood} commands was answered after {time.monotonic() - sent:.3f} s, "
              f"after {acknowledged} of the flood's acknowledgements ({ahead} of them before the sync was sent)")
        before_answer = acknowledged
        while acknowledged < flood:
            ui.expect(f"^{P.packet_key_requested_by}=3$")
            acknowledged += 1
        queued = ahead < flood
        if queued:
            break
        flood *= 4
    # Whether the sync overtook the flood is printed, not checked: in some builds of the runtime the
    # engine is seen answering it only after the whole flood, in others after a seventh of it, with the
    # same programs; until that is understood it is measured by bench/engine_flood_bench.
    print(f"the flood was {'still' if queued else 'no longer'} queued when the sync was sent; the sync was "
          f"answered {'while the flood was worked off' if before_answer < acknowledged else 'after the flood'}")
    check("every command of the flood is acknowledged", acknowledged, flood if queued else flood // 4)
    ui.send(f"text=music_engine:{P.engine_text_query}")
    ui.expect(f"^text {P.engine_text_alive}$")
    check("the engine answers after the flood", engine.process.poll(), None)


def a_huge_queue(home, engine_program, peer_program):
    """A set-track-queue of 100,000 ids: the local ids the library does not hold are dropped with one
    warning; of another source at most 10,000 are queued, the rest dropped with one warning."""
    ui = home.start(peer_program, "ui", ["id=1", "service=music_receiver", "service=music_gui"])
    ui.expect("^registered music_gui$")
    engine = Program([engine_program] + RUNTIME_OPTIONS + ["no-gui"], "engine", home)
    ui.expect(f"^text {P.engine_text_online}$")
    for source in (P.source_local, P.source_napster):
        ui.send(f"ids=music_engine:2:100000:{P.command(P.cmd_set_track_queue, source=source)}")
        ui.expect("^sent packet in")
    start = len(ui.packets())
    send_packets(ui, [P.command(P.cmd_sync, own={"mark": "14"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    engine.expect(marked(14))
    warnings = [line for line in engine.all_lines() if P.log_queue_ids_dropped in line]
    check("the unknown local ids and the ids past the bound are each told in one warning",
          [w[w.index("dropped"):] for w in warnings],
          ["dropped 100000 of 100000 ids the library does not hold", "dropped 90000 ids past the queue's 10000"])



def main():
    run_scenarios(engine_test_options(), (a_flood_of_commands, a_huge_queue))
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
