#!/usr/bin/env python3
"""Writes the player's run-time assets from the manifest into a program folder.

    make_assets.py MANIFEST OUTPUT_FOLDER STAMP

From the manifest (assets/manifest.toml, joined with every assets/manifest.d/*.toml beside it, in
name order, so that each area of the program keeps its names in a file of its own) it writes, below OUTPUT_FOLDER (the build's bin/):
language/<file>.lang (key=value lines), theme/<name>/theme.csv and, for each quality folder,
theme/<name>/<quality>/theme.csv and the theme's pictures as TGA files. STAMP lists the files
written; files of an earlier run that the manifest no longer names are removed, and nothing else
below OUTPUT_FOLDER is touched. A text or style that the programs' readers would take apart (an "="
or "//" in a text, a comma in a style field) stops the run with a message naming it.
"""
import os
import sys
import tomllib

sys.dont_write_bytecode = True  # the build writes nothing into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import all_drawings  # noqa: E402

DRAWINGS = all_drawings()

ALIGNS = {"left": "left", "centre": "centre", "center": "centre", "right": "right"}


class ManifestError(Exception):
    pass


def load_manifest(path):
    """The main manifest joined with the parts in manifest.d/ beside it.

    Texts, styles and pictures of the parts are added after the main file's; a key, style or
    picture named twice anywhere is an error, so that one area cannot silently change another's.
    """
    with open(path, "rb") as f:
        manifest = tomllib.load(f)
    folder = os.path.join(os.path.dirname(os.path.abspath(path)), "manifest.d")
    parts = sorted(n for n in os.listdir(folder) if n.endswith(".toml")) if os.path.isdir(folder) else []
    texts = manifest.setdefault("language", {}).setdefault("texts", {})
    theme = manifest.setdefault("theme", {})
    styles = theme.setdefault("styles", [])
    pictures = theme.setdefault("pictures", [])
    for name in parts:
        with open(os.path.join(folder, name), "rb") as f:
            part = tomllib.load(f)
        for key, value in part.get("language", {}).get("texts", {}).items():
            if key in texts:
                raise ManifestError(f'manifest.d/{name}: text "{key}" is named twice')
            texts[key] = value
        styles.extend(part.get("theme", {}).get("styles", []))
        pictures.extend(part.get("theme", {}).get("pictures", []))
    for kind, entries in (("style", styles), ("picture", pictures)):
        seen = set()
        for entry in entries:
            entry_name = str(entry.get("name", "")).strip("/")
            if entry_name in seen:
                raise ManifestError(f'{kind} "{entry_name}" is named twice')
            seen.add(entry_name)
    return manifest


def language_text(texts):
    """The language file: one key=value line per text, in the manifest's order."""
    lines = []
    for key, value in texts.items():
        value = str(value).replace("\r\n", "<br>").replace("\n", "<br>")
        for bad in ("=", "//"):
            if bad in key or bad in value:
                raise ManifestError(f'text "{key}": "{bad}" cannot be written in a language file')
        if key != key.strip() or not key:
            raise ManifestError(f'text "{key}": a key must be a word without surrounding blanks')
        lines.append(f"{key}={value}\n")
    return "".join(lines)


def style_line(style):
    """One theme.csv line: name, size, colour, alignment, italic, font file."""
    name = style.get("name", "")
    if not name:
        raise ManifestError("a style without a name")
    size = style.get("size")
    if not isinstance(size, (int, float)) or size <= 0:
        raise ManifestError(f'style "{name}": size must be a positive number')
    align = ALIGNS.get(style.get("align", "left"))
    if align is None:
        raise ManifestError(f'style "{name}": align must be left, centre or right')
    fields = [name, f"{size:g}", str(style.get("colour", "0xffffffff")), align,
              "1" if style.get("italic", False) else "0", str(style.get("font", ""))]
    for field in fields:
        if "," in field or "\n" in field or "\r" in field:
            raise ManifestError(f'style "{name}": a field may not hold a comma or a line break')
    return ",".join(fields) + "\n"


def planned_files(manifest):
    """Every file to write, as (path relative to the output folder, bytes)."""
    files = []
    language = manifest.get("language", {})
    if language:
        files.append((f"language/{language['file']}.lang", language_text(language.get("texts", {})).encode("utf-8")))
    theme = manifest.get("theme")
    if theme:
        folder = f"theme/{theme['name']}"
        csv = "".join(style_line(s) for s in theme.get("styles", [])).encode("utf-8")
        qualities = theme.get("qualities", [])
        files.append((f"{folder}/theme.csv", csv))
        for quality in qualities:
            files.append((f"{folder}/{quality}/theme.csv", csv))
        for picture in theme.get("pictures", []):
            drawing = DRAWINGS.get(picture.get("drawing"))
            if drawing is None:
                raise ManifestError(f'picture "{picture.get("name")}": no drawing named "{picture.get("drawing")}"')
            name = picture["name"].strip("/")
            if ".." in name.split("/"):
                raise ManifestError(f'picture "{name}": the name must stay below the theme folder')
            size = int(picture.get("size", 64))
            # A width differing from the height (size) is given on its own; the drawing then takes it.
            width = picture.get("width")
            # The low quality folder holds the same pictures at half the size.
            for quality in qualities or [""]:
                side = max(1, size // 2) if quality == "lq" else size
                where = f"{folder}/{quality}/{name}.tga" if quality else f"{folder}/{name}.tga"
                if width is None:
                    files.append((where, drawing(side).tga_bytes()))
                else:
                    across = max(1, int(width) // 2) if quality == "lq" else int(width)
                    files.append((where, drawing(side, across).tga_bytes()))
    return files


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    manifest_path, output, stamp = argv[1:]
    try:
        manifest = load_manifest(manifest_path)
        files = planned_files(manifest)
    except ManifestError as e:
        print(f"{manifest_path}: {e}", file=sys.stderr)
        return 1
    written = [name for name, _ in files]
    previous = []
    if os.path.exists(stamp):
        with open(stamp, encoding="utf-8") as f:
            previous = [line.rstrip("\n") for line in f if line.strip()]
    for name, data in files:
        write_if_changed(os.path.join(output, name), data)
    for name in previous:
        if name not in written and ".." not in name.split("/"):
            try:
                os.remove(os.path.join(output, name))
            except FileNotFoundError:
                pass
    write_if_changed(stamp, "".join(f"{name}\n" for name in written).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
