#!/usr/bin/env python3
"""The engine while another program holds its music database: a play waits for the library without
freezing the engine, the user interface hears that the library is busy, and the play happens by
itself once the library is free.

    engine_busy_library_test.py --lib DIR --scanner SCANNER --peer PEER --holder HOLDER ENGINE

The engine scans a generated library in a fake HOME (the stand-in peer as the user interface). Then
HOLDER (tests/apps/data/database_lock_holder.u) holds the active music database in an exclusive
transaction and the user interface asks for an album: the engine reports eng=fault of kind
library-busy on, once, and still answers other commands while the file is held. Once the holder lets
go, the album plays without another command and the fault is reported off.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scanner"))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
import scanner_home  # noqa: E402
from scanner_home import query  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
from engine_test import wait_for_packet  # noqa: E402
import engine_library_test as library  # noqa: E402


def faults(ui, start=0):
    """The (kind, on, detail) of every eng=fault the user interface received after `start`."""
    return [(p.get(P.packet_key_fault_kind), p.get(P.packet_key_fault_on), p.get(P.packet_key_fault_detail))
            for _, p in ui.packets()[start:] if p.get(P.packet_key_engine) == P.eng_fault]


def wait_for_file(path):
    """Polls until the file exists (the holder's marker); a test that hangs ends after HANG seconds."""
    deadline = time.monotonic() + peers.HANG
    while not os.path.exists(path):
        assert time.monotonic() < deadline, f"{path} did not appear within {peers.HANG} s"
        time.sleep(0.05)


def busy_library(home, engine_program, peer_program, holder_program):
    ui = library.library_and_ui(home, peer_program)
    engine = library.start_engine(home, engine_program, ui, "engine", "1")
    active = library.setting(home, "active_db")
    album = query(active, "SELECT [id] FROM [album] WHERE [title] = 'First Light'")[0][0]

    holder = subprocess.Popen([holder_program, "--renderer", "none", "--output", active + ".holder.log", active],
                              cwd=home.work, env=home.env)
    try:
        wait_for_file(active + ".holding")
        start = library.send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album))
        wait_for_packet(ui, P.eng(P.eng_fault, fault_kind=P.fault_library_busy), start)
        check("a play while the library is held reports it busy", faults(ui, start),
              [(P.fault_library_busy, "1", "")])
        answered = library.send(ui, P.command(P.cmd_set_volume, volume="0.7"))
        volume = library.packet_with(ui, P.ack(P.ack_changed_volume), answered)
        check("the engine answers another command while the library is held",
              (volume.get(P.packet_key_volume), os.path.exists(active + ".released")), ("0.7", False))
        check("nothing plays while the library is held",
              [p for _, p in ui.packets()[start:] if p.get(P.packet_key_state) == P.play_mode_play], [])

        released = len(ui.packets())
        with open(active + ".release", "w") as marker:
            marker.write("release")
        mode = library.packet_with(ui, P.ack(P.ack_changed_play_mode, state=P.play_mode_play), released)
        check("once the library is free the album plays without another command",
              mode.get(P.packet_key_title), "Morning")
        wait_for_packet(ui, P.eng(P.eng_fault, fault_kind=P.fault_library_busy, fault_on="0"), released)
        check("and the fault is reported off, once", faults(ui, start),
              [(P.fault_library_busy, "1", ""),
               (P.fault_library_busy, "0", "")])
        check("the holder's transaction ended as it should", holder.wait(timeout=peers.HANG), 0)
    finally:
        if holder.poll() is None:
            holder.kill()
            holder.wait()
    library.shut_down(ui, engine, "engine")


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("--holder", required=True)
    parser.add_argument("engine")
    options = parser.parse_args()
    peers.run_scenario(scanner_home.ScannerHome(options), busy_library, options.engine, options.peer,
                       options.holder)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
