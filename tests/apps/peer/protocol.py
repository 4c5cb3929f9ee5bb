"""The words of the engine's protocol for the Python tests, read from the script modules that define
them (apps/common/engine_protocol.u and the bare texts of apps/common/engine_texts.u), so that the
programs and their tests share one source.

Every `const string NAME = "TEXT"` line of those modules becomes the attribute NAME:
`protocol.cmd_play == "play"`, `protocol.log_async_scan_complete`. A name the modules do not define
raises AttributeError naming the modules, so a renamed or removed word fails the test that used it.
"""
import os
import re

_APPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps")
MODULES = [os.path.normpath(os.path.join(_APPS, "common", name)) for name in ("engine_protocol.u", "engine_texts.u")]

# A constant's line: the name, "=", the text in double quotes (a backslash escapes the next
# character), then at most a comment.
CONSTANT = re.compile(r'^const\s+string\s+(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"\s*(//.*)?$')
# A constant that takes another constant's text: the name, "=", the other name, then at most a comment.
ALIAS = re.compile(r'^const\s+string\s+(\w+)\s*=\s*([A-Za-z_]\w*)\s*(//.*)?$')
_ESCAPES = {"n": "\n", "t": "\t"}


def _unescaped(text):
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(1)), text)


def read_constants(paths, known=None):
    """{name: text} of every `const string` line of the files; a constant may also name another one
    read before it or one of `known` ({name: text}) and takes its text. A line starting
    "const string" that is neither form, a name of no such constant, or a name defined twice raises
    ValueError."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as module:
            for number, line in enumerate(module, 1):
                if not line.startswith("const string"):
                    continue
                match = CONSTANT.match(line)
                alias = ALIAS.match(line)
                if match:
                    name, text = match.group(1), _unescaped(match.group(2))
                elif alias and (alias.group(2) in found or alias.group(2) in (known or {})):
                    name = alias.group(1)
                    text = found.get(alias.group(2), (known or {}).get(alias.group(2)))
                else:
                    raise ValueError(f"{path}:{number}: not a one-line text constant: {line.rstrip()}")
                if name in found:
                    raise ValueError(f"{path}:{number}: {name} is defined twice")
                found[name] = text
    return found


WORDS = read_constants(MODULES)


def __getattr__(name):
    try:
        return WORDS[name]
    except KeyError:
        raise AttributeError(f"the protocol defines no {name!r} (read from {', '.join(MODULES)})") from None


def engine_commands():
    """Every command the engine takes (the values of the constants named cmd_...), in file order."""
    return [text for name, text in WORDS.items() if name.startswith("cmd_")]


def _key(name):
    """The packet key a keyword argument names: packet_key_<name> (requested_by for "requested-by")."""
    return __getattr__("packet_key_" + name)


def _packet(kind_key, value, keys):
    found = {kind_key: value}
    found.update((_key(name), text) for name, text in keys.items())
    return found


def cmd(value, /, **keys):
    """A command as a map of pairs: cmd(cmd_jump_to, track_id="4") is {"cmd": "jump-to", "track_id": "4"}."""
    return _packet(WORDS["packet_key_command"], value, keys)


def ack(value, /, **keys):
    """An answer of the engine as a map of pairs (keys named as for cmd)."""
    return _packet(WORDS["packet_key_acknowledge"], value, keys)


def eng(value, /, **keys):
    """An event of the engine as a map of pairs (keys named as for cmd)."""
    return _packet(WORDS["packet_key_engine"], value, keys)


def scan(value, /, **keys):
    """A report of the scanner as a map of pairs (keys named as for cmd)."""
    return _packet(WORDS["packet_key_scan"], value, keys)


def _escaped(text):
    return text.replace("&", "^*amp*^").replace("=", "^*eq*^").replace("|", "^*pipe*^")


def payload(packet, /, **own):
    """The payload text of a map of pairs, as the programs write it: "key=value" in sorted key order
    joined by "&", the reserved characters escaped. Keys of the test's own (a mark it waits for) are
    given as they are in own."""
    pairs = dict(packet)
    pairs.update(own)
    return "&".join(f"{_escaped(k)}={_escaped(str(v))}" for k, v in sorted(pairs.items()))


def command(value, /, own=None, **keys):
    """The payload text of a command (keys named as for cmd; own as for payload)."""
    return payload(cmd(value, **keys), **(own or {}))
