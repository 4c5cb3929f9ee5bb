#!/usr/bin/env python3
"""The engine's library scan on a disk that is full: the library that existed is kept, the user
interface hears once which folder is full, and the scan is done once there is room again.

    engine_disk_full_test.py --lib DIR --scanner SCANNER --peer PEER ENGINE

The test runs itself again in a mount namespace of its own (unshare, as root), where the player's
data folder of a fake HOME is a small tmpfs: a real full disk, seen by the real engine and scanner
alone. A first engine scans the generated library. Then more music is added and the tmpfs filled
until only the copy of the active database and a little more fit, and a second engine starts: its
scan stops on the full disk, the active database keeps every track, the partly written copy is
gone, and one eng=fault disk-full names the cache folder. Once the filler is deleted, the engine
tries the scan again by itself, switches to the scanned database holding the old tracks (ids kept)
and the new ones, and reports the fault off.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scanner"))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
import scanner_home  # noqa: E402
from scanner_home import query  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
from engine_test import Program, wait_for_packet  # noqa: E402
import engine_library_test as library  # noqa: E402

DATA_DISK = "16m"      # the tmpfs holding the player's data folder
ROOM_LEFT = 24 * 1024  # bytes left free beside the copy of the active database: less than the scan needs
MORE_TRACKS = "150"    # tracks added before the second start


def faults(ui, start=0):
    """The (kind, on, detail) of every eng=fault the user interface received after `start`."""
    return [(p.get(P.packet_key_fault_kind), p.get(P.packet_key_fault_on), p.get(P.packet_key_fault_detail))
            for _, p in ui.packets()[start:] if p.get(P.packet_key_engine) == P.eng_fault]


def tracks(path):
    return query(path, "SELECT [id], [folder] || '/' || [filename] FROM [tracks] ORDER BY [id]")


def fill_disk(folder, leave):
    """Writes a filler file into the folder until only `leave` bytes stay free on its disk."""
    stats = os.statvfs(folder)
    free = stats.f_bavail * stats.f_frsize
    filler = os.path.join(folder, "filler")
    with open(filler, "wb") as f:
        f.write(b"\0" * max(0, free - leave))
    return filler


def full_disk(home, engine_program, peer_program):
    os.makedirs(home.data, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DATA_DISK},mode=0700", "tmpfs", home.data], check=True)
    try:
        scan_on_a_full_disk(home, engine_program, peer_program)
    finally:
        for peer in home.peers:
            peer.stop()
        subprocess.run(["umount", "-l", home.data], check=False)


def scan_on_a_full_disk(home, engine_program, peer_program):
    ui = library.library_and_ui(home, peer_program)
    engine = library.start_engine(home, engine_program, ui, "first engine", "1")
    library.shut_down(ui, engine, "first engine")
    active = library.setting(home, "active_db")
    kept = tracks(active)

    home.make_library(os.path.join(home.music, "more"), "--count", MORE_TRACKS)
    filler = fill_disk(home.data, os.path.getsize(active) + ROOM_LEFT)
    start = len(ui.packets())
    engine = Program([engine_program] + library.RUNTIME_OPTIONS + ["no-gui"], "second engine", home)
    library.packet_with(ui, P.eng(P.eng_local_scan_done, new_db="0"), start)
    told = faults(ui, start)
    check("a scan stopped by the full disk names the folder that is full, once",
          told, [(P.fault_disk_full, "1", home.cache)])
    check("the active database stays, with every track it had",
          (library.setting(home, "active_db"), tracks(active)), (active, kept))
    check("and what the scan wrote is gone", library.databases(home), [os.path.basename(active)])
    check("no update is reported", [p for _, p in ui.packets()[start:]
                                    if p.get(P.packet_key_engine) == P.eng_db_update_complete], [])

    os.remove(filler)
    freed = len(ui.packets())
    library.packet_with(ui, P.eng(P.eng_db_update_complete), freed)
    wait_for_packet(ui, P.eng(P.eng_fault, fault_kind=P.fault_disk_full, fault_on="0"), freed)
    switched = library.setting(home, "active_db")
    now = tracks(switched)
    check("with room again the scan is done without being asked: the old tracks keep their ids",
          (switched != active, now[:len(kept)]), (True, kept))
    check("and the new music is in", len(now) - len(kept), int(MORE_TRACKS))
    check("the fault was told on once and off once", faults(ui, start),
          [(P.fault_disk_full, "1", home.cache), (P.fault_disk_full, "0", home.cache)])
    library.shut_down(ui, engine, "second engine")


def main():
    status = peers.in_own_mount_namespace("the full-disk test")
    if status is not None:
        return status
    parser = scanner_home.argument_parser()
    parser.add_argument("engine")
    options = parser.parse_args()
    peers.run_scenario(scanner_home.ScannerHome(options), full_disk, options.engine, options.peer)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
