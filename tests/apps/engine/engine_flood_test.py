#!/usr/bin/env python3
"""The engine under floods and oversized requests, driven by stand-in peers.

    engine_flood_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

In a fake HOME one peer floods the engine with commands while another asks for a sync: by the
engine's log the sync arrives while the flood is still being worked off and is carried out at once,
in its sender's turn; every command of the flood is acknowledged and the engine answers afterwards
(the sync's time is printed, never checked). In another a set-track-queue of 100,000 ids is cut
down to what the engine queues, each cut told in one warning, and so is a take-up-queue's hand-over.
"""
import os
import re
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


def engine_order(lines):
    """From the engine's own log, in its order: how many commands of the flood it had carried out when
    the sync (mark 0) arrived, and when it carried the sync out."""
    arrived = answered = None
    handled = 0
    sync_mark = re.compile(r"\bmark=0\b")
    flood_command = re.compile(re.escape(P.log_incoming) + r".*\[mark\]=[1-9]")
    for line in lines:
        if P.log_engine_message in line and sync_mark.search(line):
            arrived = handled
        elif re.search(marked(0), line):
            answered = handled
            break
        elif flood_command.search(line):
            handled += 1
    return arrived, answered


def a_flood_of_commands(home, engine_program, peer_program):
    """A peer floods the engine with set-volume commands (each stores a setting); a sync sent once the
    flood is out by another peer arrives while the engine is still working the flood off, and is
    carried out in the first round of turns after it came, at most one command of the flood before
    it; every command of the flood is acknowledged. The engine's log tells the order: it writes a line
    as each text arrives and another as it carries a command out. The sync's round trip is printed."""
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
    engine_start = len(engine.all_lines())
    ui_start = len(ui.lines)
    # Each command of the flood carries its number as its mark ("#"), the sync the mark 0.
    flooder.send(f"flood=music_engine:2:{FLOOD}:{P.command(P.cmd_set_volume, volume='0.5', own={'mark': '#'})}")
    flooder.expect("^flooded")
    sent = time.monotonic()
    send_packets(syncer, [P.command(P.cmd_sync, own={"mark": "0"})])
    ui.expect(f"^{P.packet_key_engine}={P.eng_sync}$")
    acknowledged = ui.lines[ui_start:ui._seen].count(f"{P.packet_key_requested_by}=3")
    # The time includes the stand-in's printing of every acknowledgement that came before the answer.
    print(f"the sync sent after a flood of {FLOOD} commands was answered after {time.monotonic() - sent:.3f} s, "
          f"after {acknowledged} of the flood's acknowledgements")
    # How far the engine was is read from its own log, not from the acknowledgements the user
    # interface's stand-in has printed: it prints them well after the engine sent them. The engine
    # notes each text as it arrives and each command as it carries it out, in one thread's order.
    engine.expect(marked(0))
    arrived, answered = engine_order(engine.lines[engine_start:engine._seen])
    print(f"the engine had carried out {arrived} of the flood's commands when the sync arrived, "
          f"{answered} when it carried the sync out")
    check("the flood is still being worked off when the sync arrives", arrived is not None and arrived < FLOOD, True)
    check("the sync is carried out in the first round after it came, at most one command of the flood before it",
          answered is not None and arrived is not None and answered - arrived <= 1, True)
    check("the sync is answered while the flood is still being worked off", answered is not None and answered < FLOOD,
          True)
    check("the sync is answered after the acknowledgements of the commands carried out before it",
          acknowledged, answered)
    while acknowledged < FLOOD:
        ui.expect(f"^{P.packet_key_requested_by}=3$")
        acknowledged += 1
    check("every command of the flood is acknowledged", acknowledged, FLOOD)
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
    # A hand-over of another engine's queue is held to the same bounds, entry by entry: its local
    # ids the library lacks and its entries past the bound are dropped.
    entries = [P.source_local] * 3 + [P.source_napster] * 10500
    send_packets(ui, [P.command(P.cmd_take_up_queue, source=",".join(entries),
                                track_id=",".join(str(i + 1) for i in range(len(entries))))])
    start = len(ui.packets())
    send_packets(ui, [P.command(P.cmd_sync, own={"mark": "14"})])
    wait_for_packet(ui, P.eng(P.eng_sync), start)
    engine.expect(marked(14))
    warnings = [line for line in engine.all_lines() if P.log_queue_ids_dropped in line]
    check("the unknown local ids and the ids past the bound are each told in one warning",
          [w[w.index("dropped"):] for w in warnings],
          ["dropped 100000 of 100000 ids the library does not hold", "dropped 90000 ids past the queue's 10000",
           "dropped 3 of 3 ids the library does not hold", "dropped 500 ids past the queue's 10000"])



def main():
    run_scenarios(engine_test_options(), (a_flood_of_commands, a_huge_queue))
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
