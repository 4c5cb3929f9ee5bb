#!/usr/bin/env python3
"""The tests' reader of the protocol module: it takes every text constant of the module, as the
script compiler does, fails loudly on a name the module does not define and on a constant line it
cannot read, and gives the engine's commands as the module lists them."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402
import protocol  # noqa: E402
from peers import check  # noqa: E402


def constant_lines(path):
    with open(path, encoding="utf-8") as module:
        return [line for line in module if re.match(r"^\s*const\s+string\b", line)]


def read_module(text, known=None):
    """What the reader gives for a module holding the text, with those known texts."""
    with tempfile.NamedTemporaryFile("w", suffix=".u", delete=False, encoding="utf-8") as module:
        module.write(text)
    try:
        return protocol.read_constants([module.name], known)
    finally:
        os.remove(module.name)


def read_failure(text):
    """The ValueError text the reader gives for a module holding the text, or None."""
    try:
        read_module(text)
        return None
    except ValueError as failure:
        return str(failure)


APPS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps"))


def own_protocol_texts(root):
    """Text constants of the modules under root, other than the protocol's, that repeat a text of the
    protocol made of more than letters (a hyphened event, an error value, a bare text, a log line):
    "file:line name" each. A single word such as "volume" may also name a setting."""
    texts = {text for text in protocol.WORDS.values() if not text.isalpha()}
    found = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if not name.endswith(".u") or os.path.normpath(path) in protocol.MODULES:
                continue
            with open(path, encoding="utf-8") as module:
                for number, line in enumerate(module, 1):
                    match = protocol.CONSTANT.match(line.strip())
                    if match and match.group(2) in texts:
                        found.append(f"{os.path.relpath(path, root)}:{number} {match.group(1)}")
    return found


def main():
    total = sum(len(constant_lines(path)) for path in protocol.MODULES)
    check("every text constant of the modules is read", len(protocol.WORDS), total)
    check("a command", protocol.cmd_volume_up, "vol+")
    check("an event", protocol.eng_track_queue_changed, "track-queue-changed")
    check("a bare text", protocol.engine_text_scan_finished, "alert:music_engine:scan=finished")
    check("a log line", protocol.log_active_db_unreadable, "[MEDIA_CON.] - The setting active_db could not be read")
    check("a text with a comment after it", protocol.packet_key_has_tracks, "has_tracks")
    try:
        protocol.cmd_dance
        check("a missing name fails", "no failure", "AttributeError")
    except AttributeError as failure:
        check("a missing name fails, naming it", "'cmd_dance'" in str(failure), True)
    check("the engine's commands", len(protocol.engine_commands()), 37)
    check("the engine's commands hold no command of the user interface",
          protocol.gui_cmd_restore in protocol.engine_commands(), False)
    check("a constant line that is not one text is refused",
          read_failure('const string broken = "a" +\n  "b"\n') is not None, True)
    check("a name defined twice is refused",
          "twice" in (read_failure('const string a = "1"\nconst string a = "2"\n') or ""), True)
    check("a constant naming one read before it takes its text",
          read_failure('const string a = "x-y"\nconst string b = a   // the same word\n'), None)
    check("a constant naming one of the known texts takes it",
          read_module('const string b = k\n', {"k": "v-w"}), {"b": "v-w"})
    check("a constant naming no constant is refused",
          read_failure('const string b = nowhere\n') is not None, True)
    check("escapes are read as the compiler reads them",
          read_failure('const string q = "say \\"hi\\""\n'), None)
    check("no other module defines a text of the protocol again", own_protocol_texts(APPS), [])
    return peers.summary()


if __name__ == "__main__":
    sys.exit(main())
