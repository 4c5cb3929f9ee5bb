#!/usr/bin/env python3
"""Two and three programs exchange messages through the real service manager and message endpoint.

    com_peer_test.py --lib DIR PEER_PROGRAM

A receiver (endpoint "10", service "music_engine") and two senders ("1" and "3") run at once. The
test waits for printed lines only and compares packets as maps: messages of 1, 2 and 50 pieces
(characters outside the Basic Multilingual Plane across piece boundaries) arrive intact, pieces of
two senders under one package id stay apart, a repeated piece is delivered once, each com type
reaches whom it should, a piece for another receiver is dropped, and a piece claiming 2,000,000,000
pieces is dropped with a warning while the receiver goes on receiving and answers a command given
on its standard input.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402
import protocol as P  # noqa: E402
from peers import check  # noqa: E402

UNIT = "a\U0001F3B5\U0001D11Eb"  # the peer's "big" unit: two characters outside the BMP


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("peer")
    options = parser.parse_args()
    peers.run_scenario(peers.PeerHome(options.lib), run, options.peer)
    return peers.summary()


def wait_for_packet(peer, key):
    """Waits until the peer has printed a whole packet holding the key."""
    while not any(key in packet for _, packet in peer.packets()):
        peer.expect("^end packet$")


def run(home, program):
    receiver = home.start(program, "receiver", ["id=10", "service=music_engine"])
    receiver.expect("^registered music_engine$")
    to = "music_engine"
    first = home.start(program, "sender 1", [
        "id=1", f"wait={to}",
        f"packet={to}:2:{P.command(P.cmd_play, pos='12')}",
        f"packet={to}:2:title=A^*amp*^B^*eq*^C^*pipe*^D&empty=",
        f"big={to}:2:two:400",
        f"big={to}:2:fifty:16300",
        f"text={to}:hello there",
        # two senders' pieces under one package id, interleaved
        f"text={to}:1||77|0/2|a=1&b|0", f"text={to}:3||77|0/2|x=|0",
        f"text={to}:1||77|1/2|=2|0", f"text={to}:3||77|1/2|9|0",
        # a repeated middle piece
        f"text={to}:1||78|0/3|d=1|0", f"text={to}:1||78|1/3|2|0", f"text={to}:1||78|1/3|2|0",
        f"text={to}:1||78|2/3|3|0",
        # com types and receivers
        "packet=2:0:wrong=another endpoint",
        f"packet={to}:0:wrong=a service without com type 2",
        "packet=music_gui:2:wrong=a service the receiver lacks",
        "packet=:1:own=layers",
        "packet=:0:type0=every peer",
        "packet=10:0:type0=own id",
        "packet=:3:type3=both",
        # a piece claiming far too many pieces, then more traffic
        f"text={to}:1|{to}|79|0/2000000000|a=1|2",
        f"packet={to}:2:done=1",
    ])
    third = home.start(program, "sender 3", [
        "id=3", f"wait={to}", f"big={to}:2:fifty3:16300", f"packet={to}:2:done3=1"])

    first.expect("^found music_engine$")
    check("a short packet is one piece", first.expect("^sent packet in"), "sent packet in 1 pieces")
    first.expect("^sent packet in")
    check("the second message is two pieces", first.expect("^sent packet in"), "sent packet in 2 pieces")
    check("the third message is fifty pieces", first.expect("^sent packet in"), "sent packet in 50 pieces")
    check("sender 3's message is fifty pieces", third.expect("^sent packet in"), "sent packet in 50 pieces")

    warning = receiver.expect("2000000000")
    check("the oversized count is dropped with a warning", warning.startswith("WARNING|"), True)
    wait_for_packet(receiver, "done")
    wait_for_packet(receiver, "done3")
    # The pieces sender 1 sent under id 3 queue behind whatever sender 3 sent before them, so they
    # may complete after sender 3's last packet.
    wait_for_packet(receiver, "x")
    got = receiver.packets()
    from_first = [p for s, p in got if s == "1"]
    expected_first = [
        P.cmd(P.cmd_play, pos="12"),
        {"title": "A&B=C|D", "empty": ""},
        {"two": UNIT * 400},
        {"fifty": UNIT * 16300},
        {"a": "1", "b": "2"},
        {"d": "123"},
        {"type0": "every peer"},
        {"type0": "own id"},
        {"type3": "both"},
        {"done": "1"},
    ]
    names = ["one piece", "reserved characters", "two pieces", "fifty pieces",
             "interleaved with another sender under one id", "a repeated piece, once",
             "com type 0 to every peer", "com type 0 to the own id", "com type 3",
             "the receiver answers after the oversized piece"]
    for name, expected, arrived in zip(names, expected_first, from_first + [None] * len(expected_first)):
        check(f"from sender 1: {name}", arrived, expected)
    check("from sender 1: nothing else (no wrong receiver, no own-layer packet)", len(from_first), len(expected_first))
    from_third = [p for s, p in got if s == "3"]
    check("from id 3: the pieces sent under sender 1's package id", {"x": "9"} in from_third, True)
    check("from sender 3: its fifty pieces, then its last packet, while sender 1 sends",
          [p for p in from_third if p != {"x": "9"}], [{"fifty3": UNIT * 16300}, {"done3": "1"}])
    check("the bare text arrives as a text", "text hello there" in receiver.lines, True)

    receiver.send("packet=1:0:reply=from the receiver's input")
    wait_for_packet(first, "reply")
    check("the receiver answers a command given on its input after the oversized piece",
          [p for s, p in first.packets() if s == "10"], [{"reply": "from the receiver's input"}])
    wait_for_packet(first, "own")
    wait_for_packet(first, "type3")
    check("com types 1 and 3 reach the sender's own layers",
          [p for s, p in first.packets() if s == "1"], [{"own": "layers"}, {"type3": "both"}])


if __name__ == "__main__":
    sys.exit(main())
