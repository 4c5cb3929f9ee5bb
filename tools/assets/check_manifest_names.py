#!/usr/bin/env python3
"""Checks that every theme picture, text style and language key the player's modules name is in the
asset manifest, so that no screen asks at run time for a picture, style or text that the build never
wrote.

    check_manifest_names.py MANIFEST SOURCE_FOLDER...

Reads every .u module below the folders and finds the names they hand to the asset helpers:
    get_path(theme_folder + "/button/default")          a theme picture (base_tools_file.get_path)
    theme_folder + "/elements/album_blank.tga"           a theme picture named without the helper
    get_style("button_normal")                           a text style (base_tools_theme.get_style)
    language_texts["st_back"]                            a language key (the table language.u fills)
A name is a text literal or a module constant (`const string NAME = "..."`, from any of the
modules); an argument built at run time (a variable, a concatenation of more than one part, a call)
is skipped. The manifest is read as the asset generator reads it (its own load_manifest: the main
file joined with manifest.d/). Prints each name missing from the manifest with the file and line
that names it, and exits 1 when one is missing.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_assets import load_manifest  # noqa: E402

PICTURE, STYLE, TEXT = "theme picture", "style", "language key"
THEME_FOLDER = "theme_folder"
PICTURE_SUFFIX = ".tga"
# Where a helper's argument starts: the helper's name and its opening bracket.
HELPERS = [(re.compile(r"\bget_path\s*\("), ")", PICTURE),
           (re.compile(r"\bget_style\s*\("), ")", STYLE),
           (re.compile(r"\blanguage_texts\s*\["), "]", TEXT)]
CONSTANT = re.compile(r'^\s*const\s+string\s+(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"')
LITERAL = re.compile(r'^"((?:[^"\\]|\\.)*)"$')
IDENTIFIER = re.compile(r"^[A-Za-z_]\w*$")
STRING_OR_COMMENT = re.compile(r'"(?:[^"\\]|\\.)*"|//.*')


def modules(folders):
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(".u"):
                    yield os.path.join(root, name)


def without_comment(line):
    """The line without a trailing // comment (a // inside a text literal stays)."""
    return STRING_OR_COMMENT.sub(lambda m: "" if m.group(0).startswith("//") else m.group(0), line)


def read_constants(paths):
    """{name: text} of every module-level text constant."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                match = CONSTANT.match(line)
                if match:
                    found[match.group(1)] = match.group(2)
    return found


def expression_at(line, start):
    """The expression from start up to the first bracket it does not open itself or a comma outside
    brackets (or the line's end), and the character that ends it ("" at the line's end)."""
    depth = 0
    in_text = False
    i = start
    while i < len(line):
        c = line[i]
        if in_text:
            if c == "\\":
                i += 1
            elif c == '"':
                in_text = False
        elif c == '"':
            in_text = True
        elif c in "([":
            depth += 1
        elif c in ")]":
            if depth == 0:
                return line[start:i], c
            depth -= 1
        elif c == "," and depth == 0:
            return line[start:i], c
        i += 1
    return line[start:], ""


def terms(expression):
    """The parts of a + concatenation at the top level, stripped."""
    parts, depth, in_text, current = [], 0, False, ""
    i = 0
    while i < len(expression):
        c = expression[i]
        if in_text:
            current += c
            if c == "\\" and i + 1 < len(expression):
                current += expression[i + 1]
                i += 1
            elif c == '"':
                in_text = False
        elif c == '"':
            in_text = True
            current += c
        elif c in "([":
            depth += 1
            current += c
        elif c in ")]":
            depth -= 1
            current += c
        elif c == "+" and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    parts.append(current.strip())
    return parts


def text_of(term, constants):
    """The text a part stands for when it is a literal or a text constant; else None."""
    literal = LITERAL.match(term)
    if literal:
        return literal.group(1)
    if IDENTIFIER.match(term) and term in constants:
        return constants[term]
    return None


def bare_picture_names(line, constants):
    """Pictures named as theme_folder + one literal or constant [+ ".tga"], outside get_path."""
    for match in re.finditer(r"\b" + THEME_FOLDER + r"\s*\+", line):
        expression, _ = expression_at(line, match.end())
        parts = terms(expression)
        name = text_of(parts[0], constants)
        if name is None or not name.startswith("/"):
            continue
        if name.endswith(PICTURE_SUFFIX) and len(parts) == 1:
            yield name[:-len(PICTURE_SUFFIX)]
        elif parts[1:] == ['"' + PICTURE_SUFFIX + '"']:
            yield name


def names_in_line(line, constants):
    """(kind, name) of every name the line hands to an asset helper."""
    code = without_comment(line)
    for pattern, closing, kind in HELPERS:
        for match in pattern.finditer(code):
            expression, end = expression_at(code, match.end())
            if end != closing:
                continue                 # more than one argument, or not closed on this line
            parts = terms(expression)
            if kind == PICTURE and parts[0] == THEME_FOLDER:
                parts = parts[1:]
            name = text_of(parts[0], constants) if len(parts) == 1 else None
            if name is not None:
                yield kind, name
    for name in bare_picture_names(code, constants):
        yield PICTURE, name


def named_in_sources(folders):
    """[(kind, name, path, line number)] of every name the modules below the folders hand out."""
    paths = list(modules(folders))
    constants = read_constants(paths)
    found = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if CONSTANT.match(line):
                    continue
                for kind, name in names_in_line(line, constants):
                    found.append((kind, name, path, number))
    return found


def manifest_names(manifest_path):
    """{kind: set of names} the manifest holds (picture names without surrounding "/")."""
    manifest = load_manifest(manifest_path)
    theme = manifest.get("theme", {})
    return {PICTURE: {str(p.get("name", "")).strip("/") for p in theme.get("pictures", [])},
            STYLE: {str(s.get("name", "")) for s in theme.get("styles", [])},
            TEXT: set(manifest.get("language", {}).get("texts", {}))}


def missing(manifest_path, folders):
    known = manifest_names(manifest_path)
    return [(kind, name, path, number) for kind, name, path, number in named_in_sources(folders)
            if (name.strip("/") if kind == PICTURE else name) not in known[kind]]


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    absent = missing(argv[1], argv[2:])
    for kind, name, path, number in absent:
        print(f'{path}:{number}: {kind} "{name}" is not in the manifest')
    print(f"check_manifest_names: {len(absent)} name(s) missing from the manifest")
    return 1 if absent else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
