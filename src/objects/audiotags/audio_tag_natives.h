// The global functions that inspect audio files without playing them: get_tags (common tags and
// length), get_album_art (the embedded cover, placed in the file cache under a generated name that
// the image loader opens) and is_drm_protected.
//
// Invariants: each call opens and closes the file itself and keeps nothing but the album art's
// file-cache entry; unreadable or unsupported files answer null (false) and log nothing. A name's
// art entry is never evicted, and its bytes never change while anyone holds it: art extracted again
// goes into a fresh entry under the same name, and the image cache forgets the name's pictures.
#pragma once

#include <string>

#include "support/values/map_support.h"
#include "support/values/string_utils.h"

// The file-cache name of a file's album art without its suffix: the name up to its last "." when
// some "/" comes before that dot, else the whole name (so a name without folders, or with "\"
// separators only, keeps its extension).
std::u16string album_art_base_name(const std::u16string& file_name);

extern "C" {
// The file's tags as a string-keyed array: DURATION (whole seconds) and MM:SS ("%d:%02d") when the
// length is known, then TITLE, ARTIST, ALBUM, YEAR, COMMENT, TRACK and GENRE when set (texts trimmed
// of white space; one of only white space is stored as null under its key). Null for a file that
// cannot be read, has nothing to report, or whose length is under one second (tags or not).
MAP* get_tags__PA_PZ6string__PZ6string(const string* file_name);
// Stores the file's embedded PNG or JPEG cover in the file cache under album_art_base_name +
// "_album.png" or "_album.jpg" and returns that name; null when there is no such picture or no cache.
string* get_album_art__PZ6string__PZ6string(const string* file_name);
// Whether the file is marked as protected content. This system reads no protected formats: false.
bool is_drm_protected__b__PZ6string(const string* file_name);
}
