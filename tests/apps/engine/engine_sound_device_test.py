#!/usr/bin/env python3
"""The engine without a sound device: SDL's disk output pointed at a folder that is not there, so the
output device cannot be opened, on a generated library with the real scanner and the stand-in peer
acting as the user interface.

    engine_sound_device_test.py --lib DIR --scanner SCANNER --peer PEER ENGINE

An album of five playable tracks is played: the engine reports the sound device's fault once, in
the device layer's words, ends the buffering and stops on the album's first track instead of
skipping through the queue. A second play while the device is still missing is not reported again.
Once the folder exists the device opens: the next play sounds, the fault is reported over, and it is
the first track that plays.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scanner"))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))
sys.path.insert(0, HERE)
import scanner_home  # noqa: E402
from scanner_home import query  # noqa: E402
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
from engine_library_test import library_and_ui, packet_with, send, setting, shut_down, start_engine  # noqa: E402

FIRST_TRACK = "Morning"  # the first track by number of the generated album "First Light"


def faults(ui, start=0):
    return [p for _, p in ui.packets()[start:] if p.get(P.packet_key_engine) == P.eng_fault]


def played_titles(ui, start=0):
    """The titles of the engine's play reports after `start`, in order."""
    return [p.get(P.packet_key_title) for _, p in ui.packets()[start:]
            if p.get(P.packet_key_acknowledge) == P.ack_changed_play_mode and p.get(P.packet_key_state) == P.play_mode_play]


def settled(ui):
    """Waits for the engine's answer to a sync, so that everything it sent before has come."""
    start = send(ui, P.command(P.cmd_sync))
    packet_with(ui, P.eng(P.eng_sync), start)


def opened_files(engine):
    return [line for line in engine.all_lines() if "TRACK URL: " in line]


def device_missing(home, engine_program, peer_program):
    output_folder = os.path.join(home.root, "sound-output")
    home.env["SDL_AUDIODRIVER"] = "disk"
    home.env["SDL_DISKAUDIOFILE"] = os.path.join(output_folder, "out.raw")
    ui = library_and_ui(home, peer_program)
    engine = start_engine(home, engine_program, ui, "engine", "1")
    album = query(setting(home, "active_db"), "SELECT [id] FROM [album] WHERE [title] = 'First Light'")[0][0]

    start = send(ui, P.command(P.cmd_play_album, source=P.source_local, album_id=album))
    fault = packet_with(ui, P.eng(P.eng_fault, fault_kind=P.fault_sound_device, fault_on="1"), start)
    detail = fault.get(P.packet_key_fault_detail, "")
    check("the fault carries the device layer's words, not a file's", (detail != "", "Error opening stream" in detail),
          (True, False))
    packet_with(ui, P.eng(P.eng_stop_buffering), start)
    packet_with(ui, P.ack(P.ack_changed_play_mode, state=P.play_mode_stop), start)
    settled(ui)
    check("one fault report", len(faults(ui, start)), 1)
    check("playback stopped on the first track: nothing after it was tried",
          (played_titles(ui, start), len(opened_files(engine))), ([FIRST_TRACK], 1))
    check("no skip loop through the queue", any(P.log_no_entry_playable in line for line in engine.all_lines()), False)

    again = send(ui, P.command(P.cmd_play))
    packet_with(ui, P.eng(P.eng_stop_buffering), again)
    settled(ui)
    check("a play while the device is still missing reports nothing more", len(faults(ui, again)), 0)
    check("and tries the same track", played_titles(ui, again), [FIRST_TRACK])

    os.makedirs(output_folder)
    back = send(ui, P.command(P.cmd_play))
    over = packet_with(ui, P.eng(P.eng_fault, fault_kind=P.fault_sound_device), back)
    check("once the device opens the fault is reported over", over.get(P.packet_key_fault_on), "0")
    check("and the first track is what plays", played_titles(ui, back)[:1], [FIRST_TRACK])
    check("the device's output has sound in it", os.path.getsize(home.env["SDL_DISKAUDIOFILE"]) > 0, True)
    shut_down(ui, engine, "engine")


def main():
    parser = scanner_home.argument_parser()
    parser.add_argument("engine")
    options = parser.parse_args()
    peers.run_scenario(scanner_home.ScannerHome(options), device_missing, options.engine, options.peer)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
