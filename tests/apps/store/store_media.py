"""The files the fake store serves, made with ffmpeg into its folder when it starts: one tagged MP3
per catalogue track (the bought download, also served as the track's stream and preview) and one
small JPEG per album cover and per artist photo.

A file already made (same name, not empty) is kept, so a fake started again on the same folder
starts at once.
"""
import os
import subprocess

import store_catalogue as C

# Seconds of tone in each track: long enough for progress reports, short enough to stay small.
SECONDS = 3


def _ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", *args], check=True)


def track_file(folder, track_id):
    return os.path.join(folder, "media", track_id + ".mp3")


def image_file(folder, record_id):
    return os.path.join(folder, "media", record_id + ".jpg")


def track_tags(track):
    """The tags written into a track's file, as ffmpeg names them."""
    album = C.album(track.album_id)
    tags = {"title": track.name, "artist": C.artist(track.artist_id).name, "album": album.name,
            "genre": track.genre, "track": str(album.track_ids.index(track.id) + 1)}
    if album.tags_album_artist:
        tags["album_artist"] = C.artist(album.artist_id).name
    return tags


def _make_track(path, track):
    metadata = []
    for name, value in track_tags(track).items():
        metadata += ["-metadata", f"{name}={value}"]
    _ffmpeg("-f", "lavfi", "-i", f"sine=frequency={track.frequency}:duration={SECONDS}", "-ac", "2",
            "-b:a", "128k", "-id3v2_version", "3", *metadata, path)


def _make_image(path, colour):
    _ffmpeg("-f", "lavfi", "-i", f"color=c={colour}:s=64x64", "-frames:v", "1", path)


COLOURS = ("red", "green", "blue", "yellow", "purple", "orange")


def make_media(folder):
    """Makes every file that is missing; answers nothing, raises when ffmpeg fails."""
    os.makedirs(os.path.join(folder, "media"), exist_ok=True)
    wanted = [(track_file(folder, t.id), lambda p, t=t: _make_track(p, t)) for t in C.TRACKS]
    # The long album's tracks have no files (nothing plays them); its cover and artist's photo come
    # last, so the other records keep their colours.
    for i, record in enumerate(C.ALBUMS + C.ARTISTS + (C.NIGHT_ALBUM, C.NIGHT_ARTIST)):
        wanted.append((image_file(folder, record.id), lambda p, c=COLOURS[i % len(COLOURS)]: _make_image(p, c)))
    for path, make in wanted:
        if not (os.path.isfile(path) and os.path.getsize(path) > 0):
            # Made under another name first (ffmpeg tells the format by the extension), so a file of
            # the final name is always whole.
            stem, extension = os.path.splitext(path)
            part = stem + ".part" + extension
            make(part)
            os.replace(part, path)
