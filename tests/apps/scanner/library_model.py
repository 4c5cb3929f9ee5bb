"""What a scan of a generated library should leave in the music database, worked out from the
library's manifest (the tags make_library.py wrote) by the library scan's rules, not from what a
scanner printed:

- every MP3 and M4A file (any letter case) below the library gets a track row, except files with no
  length (zero bytes); links to folders are not followed; other files are not indexed;
- a file read through the tag map (one second or longer) takes its album artist from its artist;
  missing texts become "unknown" and a missing title the file name; a numbered genre ("(17)", "[8]",
  "17") is the genre table's name, other texts stay;
- albums are one per album title and year (letter case of ASCII letters aside): one album artist
  keeps it, several make it a compilation ("Various Artists") unless one artist has more than half of
  its distinct titles, who then gets it; its key is the CRC-32 of the first album artist, the title
  and the year, each with "'" doubled;
- album pictures per the album-art rules (saved embedded cover, a JPEG named after the album, the
  folder's only JPEG, "folder.jpg" when the folder holds one album, else the blank image).
The damaged files of "Broken/" are read however their bytes allow, so the model leaves them out.
"""
import os
import zlib

VARIOUS = "Various Artists"


def fold(text):
    """Names compare without regard to the case of ASCII letters."""
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in text)


def genre_name(text, genres):
    cleaned = text
    for c in "[]()":
        cleaned = cleaned.replace(c, "")
    cleaned = cleaned.strip()
    digits = cleaned.lstrip("-")
    n = int(cleaned) if digits.isdigit() else 0
    if (1 <= n <= 125 or cleaned == "0") and n in genres:
        return genres[n]
    return text


def leading_number(text):
    digits = ""
    for c in text.strip():
        if not c.isdigit():
            break
        digits += c
    return int(digits) if digits else 0


def expected_tracks(manifest, genres):
    """{path below the library: {title, artist, album, album_artist, year, track_no, genre}} for the
    files the model knows (tagged, short and untagged); genre None where the reader decides it."""
    tracks = {}
    for entry in manifest:
        kind, path = entry["kind"], entry["path"]
        if kind not in ("tagged", "short", "untagged"):
            continue
        tags = entry.get("tags", {})
        name = os.path.basename(path)
        by_map = kind == "tagged"  # files of a second or longer go through the tag map
        artist = tags.get("artist") or "unknown"
        tracks[path] = {
            "title": tags.get("title") or name,
            "artist": artist,
            "album": tags.get("album") or "unknown",
            "album_artist": artist if by_map else (tags.get("album_artist") or artist),
            "year": leading_number(tags.get("date", tags.get("year", ""))),
            "track_no": leading_number(tags.get("track", "")),
            "genre": genre_name(tags.get("genre", ""), genres) or "unknown" if by_map else None,
        }
    return tracks


def expected_albums(tracks):
    """{(folded title, year): (album artist, [key candidates], [paths])}."""
    groups = {}
    for path, t in tracks.items():
        groups.setdefault((fold(t["album"]), t["year"]), []).append((path, t))
    albums = {}
    for key, members in groups.items():
        artists = {}
        for _, t in members:
            artists.setdefault(fold(t["album_artist"]), t["album_artist"])
        if len(artists) == 1:
            album_artist = next(iter(artists.values()))
        else:
            titles = {}
            for _, t in members:
                titles.setdefault(fold(t["artist"]), set()).add(t["title"])
            total = sum(len(v) for v in titles.values())
            winners = [a for a, v in titles.items() if len(v) > total // 2]
            album_artist = artists.get(winners[0], winners[0]) if winners else VARIOUS
        keys = set()
        for _, t in members:
            keys.add(album_key(t["album_artist"], t["album"], t["year"]))
        albums[key] = (album_artist, keys, [p for p, _ in members])
    return albums


def album_key(album_artist, title, year):
    text = album_artist.replace("'", "''") + title.replace("'", "''") + str(year)
    return zlib.crc32(text.encode("utf-8"))


# The fixture's albums that get a picture other than the blank image: title -> (folder below the
# library, acceptable picture file names there). An embedded cover is saved as "<title>[RVN].jpg" in
# the folder tried; "folder.jpg" serves an album alone in its folder.
FIXTURE_PICTURES = {
    "First Light": ("The Examples/First Light (2001)", {"First Light[RVN].jpg", "folder.jpg"}),
    "夜明け": ("東京バンド/夜明け", {"夜明け[RVN].jpg"}),
    "Été": ("Café Müller/Été", {"Été (front).jpg"}),
    "Beta": ("Mixed Folder", {"beta-cover.jpg"}),
    "Plain": ("Pictures/Plain", {"scan0001.jpg"}),
}
