#!/usr/bin/env python3
"""The manifest name check: which names of the modules it finds, which it skips, and its verdict.

    check_manifest_names_test.py CHECKER

Runs the check on a small manifest (with a part under manifest.d/) and a folder of modules whose
lines each hand one name to an asset helper: a name the manifest holds passes, a missing one is
reported with its file and line, a constant is read as its text, and names built at run time or
written in a comment are skipped. Prints "N passed, N failed".
"""
import os
import re
import subprocess
import sys
import tempfile

MANIFEST = """
[language]
file = "english"
[language.texts]
st_back = "Back"
[theme]
name = "black"
[[theme.styles]]
name = "button_normal"
size = 12
[[theme.pictures]]
name = "button/default"
drawing = "toggle"
[[theme.pictures]]
name = "elements/album_blank"
drawing = "album_blank"
"""
PART = """
[language.texts]
st_home = "Home"
[[theme.pictures]]
name = "tooltip/bg"
drawing = "toggle"
"""

# (line of a module, what the check reports for it: None when nothing)
LINES = [
    ('  .bg.filename = g_file.get_path(theme_folder + "/button/default")', None),
    ('  .bg.filename = g_file.get_path(theme_folder + "/button/pressed")', 'theme picture "/button/pressed"'),
    ('  .tip.filename = g_file.get_path(theme_folder + "/tooltip/bg")', None),
    ('  pic.filename = g_file.get_path(theme_folder + picture_gone)', 'theme picture "/elements/gone"'),
    ('  pic.filename = g_file.get_path(theme_folder + "/loading_animation/" + frame)', None),
    ('  pic.filename = g_file.get_path(name)', None),
    ('  return theme_folder + "/elements/album_blank.tga"', None),
    ('  return theme_folder + "/elements/bare.tga"', 'theme picture "/elements/bare"'),
    ('  shown = theme_folder + picture_gone + ".tga"', 'theme picture "/elements/gone"'),
    ('  record_theme_request(theme_folder + "-style_requests.txt", name)', None),
    ('  .caption.style = g_theme.get_style("button_normal")', None),
    ('  .caption.style = g_theme.get_style("button_down")', 'style "button_down"'),
    ('  .caption.style = g_theme.get_style(.style_name)', None),
    ('  // .caption.style = g_theme.get_style("commented_out")', None),
    ('  .label.text = language_texts["st_back"] + " " + language_texts["st_home"]', None),
    ('  .label.text = language_texts["st_next"]', 'language key "st_next"'),
    ('  .label.text = language_texts[key_gone]', 'language key "st_gone"'),
    ('  r.name = language_texts[rows.get_string(i, "name")]', None),
    ('  language_texts[key] = text', None),
    ('  debug_print("http://host/" + language_texts["st_after_link"])', 'language key "st_after_link"'),
]
CONSTANTS = 'const string picture_gone = "/elements/gone"\nconst string key_gone = "st_gone"   // a key\n'
REPORT = re.compile(r'^(.*):(\d+): (.*) is not in the manifest$')

results = []


def check(name, got, expected):
    results.append(got == expected)
    print(("ok " if got == expected else "FAIL ") + name + ("" if got == expected else f": got {got!r}, expected {expected!r}"))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(checker, folder):
    return subprocess.run([sys.executable, checker, os.path.join(folder, "manifest.toml"), os.path.join(folder, "apps")],
                          capture_output=True, text=True)


def main():
    checker = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        write(os.path.join(folder, "manifest.toml"), MANIFEST)
        write(os.path.join(folder, "manifest.d", "area.toml"), PART)
        # The constants live in another module than the lines that use them.
        write(os.path.join(folder, "apps", "common", "names.u"), CONSTANTS)
        module = os.path.join(folder, "apps", "ui", "screen.u")
        write(module, "".join(line + "\n" for line, _ in LINES))
        done = run(checker, folder)
        reported = {}
        for line in done.stdout.splitlines():
            found = REPORT.match(line)
            if found:
                reported[(found.group(1), int(found.group(2)))] = found.group(3)
        for number, (line, expected) in enumerate(LINES, 1):
            check(line.strip(), reported.pop((module, number), None), expected)
        check("nothing else reported", reported, {})
        check("a missing name fails the check", done.returncode, 1)

        write(module, "".join(line + "\n" for line, expected in LINES if expected is None))
        done = run(checker, folder)
        check("all names present: the check passes", (done.returncode, done.stdout.strip()),
              (0, "check_manifest_names: 0 name(s) missing from the manifest"))
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
