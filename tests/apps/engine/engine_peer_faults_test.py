#!/usr/bin/env python3
"""The engine stays reachable, and keeps answering, when a peer sends it a text too long for one
record or stops reading for a while.

    engine_peer_faults_test.py --lib DIR ENGINE_PROGRAM PEER_PROGRAM

In one fake HOME a stand-in peer provides "music_receiver" and "music_gui" as the user interface
does, and the engine runs with no-gui. The user interface sends the engine a text of 8,200
characters, which its service manager refuses, and its next command still reaches the engine. Then
the user interface is stopped (SIGSTOP) while a second peer asks the engine for more answers than
the stopped one's queue holds; once the engine has dropped an answer it could not deliver, the user
interface goes on (SIGCONT) and its next command is answered.
"""
import os
import re
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402
import engine_test  # noqa: E402
from engine_test import Program, wait_for_packet  # noqa: E402

# More answers than a mailslot's queue holds (about a dozen records).
QUERIES = 40


class LoggedProgram(Program):
    """A program whose every printed line is kept, the runtime's warnings included."""

    def _read(self):
        for line in self.process.stdout:
            self._fresh.put(line.rstrip("\n"))
        self._fresh.put(None)


def set_volume(ui, volume):
    """Sends set-volume and waits for its acknowledgement; the volumes acknowledged since."""
    start = len(ui.packets())
    engine_test.send_packets(ui, [P.command(P.cmd_set_volume, volume=volume)])
    wait_for_packet(ui, P.ack(P.ack_changed_volume, volume=volume), start)
    return [p[P.packet_key_volume] for _, p in ui.packets()[start:]
            if p.get(P.packet_key_acknowledge) == P.ack_changed_volume]


def peer_faults(home, engine_program, peer_program):
    ui, engine = engine_test.start_beside_ui(home, engine_program, peer_program, LoggedProgram)

    ui.send("text=music_engine:" + "x" * 8200)
    check("a text too long for one record is refused to its sender", ui.expect("^sent text "), "sent text 0")
    check("the user interface's next command still reaches the engine", set_volume(ui, "0.6"), ["0.6"])

    asker = home.start(peer_program, "asker", ["id=2", "wait=music_engine"])
    asker.expect("^found music_engine$")
    ui.process.send_signal(signal.SIGSTOP)
    try:
        for _ in range(QUERIES):
            asker.send(f"text=music_engine:{P.engine_text_query}")
        dropped = engine.expect(re.escape(P.log_dropped_text) + "|sendto failed")
    finally:
        ui.process.send_signal(signal.SIGCONT)
    check("the engine drops an answer to a receiver that does not read", P.log_dropped_text in dropped, True)
    check("the stopped user interface's next command is answered", set_volume(ui, "0.4"), ["0.4"])
    check("the engine still runs", engine.process.poll(), None)


def main():
    engine_test.run_scenarios(engine_test.engine_test_options(), [peer_faults])
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
