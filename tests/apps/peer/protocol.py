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
_ESCAPES = {"n": "\n", "t": "\t"}


def _unescaped(text):
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(1)), text)


def read_constants(paths):
    """{name: text} of every `const string` line of the files; a line starting "const string" that
    is not of that form, or a name defined twice, raises ValueError."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as module:
            for number, line in enumerate(module, 1):
                if not line.startswith("const string"):
                    continue
                match = CONSTANT.match(line)
                if not match:
                    raise ValueError(f"{path}:{number}: not a one-line text constant: {line.rstrip()}")
                name = match.group(1)
                if name in found:
                    raise ValueError(f"{path}:{number}: {name} is defined twice")
                found[name] = _unescaped(match.group(2))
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
