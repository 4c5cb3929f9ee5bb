#!/usr/bin/env python3
"""The settings dialog's rescan button comes up off while a scanner program runs.

    settings_rescan_test.py --lib DIR --peer COM_PEER PROBE

The probe (settings_rescan_probe.u) builds the General panel in a home where a stand-in peer
offers a service, or none does, and prints the button's state and text.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peer"))
import peers  # noqa: E402
from peers import check  # noqa: E402

import protocol as P  # noqa: E402

# The service names of the programs, from the module that defines them.
COM = P.read_constants([os.path.join(os.path.dirname(P.__file__), "..", "..", "..", "apps", "common", "com_wire.u")])


def probe_line(home, probe):
    p = home.start(probe, "probe", [])
    return p.expect("^rescan enabled ")


def scenario(home, options, service, expected):
    if service:
        peer = home.start(options.peer, "peer", [f"service={service}"])
        peer.expect(f"^registered {service}$")
    line = probe_line(home, options.probe)
    check(f"with {service or 'no peer'} the rescan button is {expected}", line.split(" ")[2], expected)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lib")
    parser.add_argument("--peer")
    parser.add_argument("probe")
    options = parser.parse_args()
    cases = [(None, "1"), (COM["com_service_scanner"], "0"), (COM["com_service_engine"], "1")]
    for service, expected in cases:
        peers.run_scenario(peers.PeerHome(options.lib), scenario, options, service, expected)
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
