// The tags of a local file or of bytes in memory, read with TagLib under the names the kit reports.
//
// Names by tag kind:
// - ID3v2 (MP3, WAV, AIFF): the four-character frame id ("TIT2", "TPE1", "TALB", "TXXX", "COMM",
//   "APIC", ...); a text frame with several values gives one tag per value.
// - ID3v1 (MP3): "TITLE", "ARTIST", "ALBUM", "YEAR", "COMMENT", "TRACK", "GENRE".
// - Vorbis comments (FLAC, Ogg Vorbis, Opus, FLAC in Ogg): the field names as stored, upper case
//   ("TITLE", "ARTIST", "TRACKNUMBER", "DATE", ...), one tag per value.
// - ASF (WMA): "TITLE", "AUTHOR", "COPYRIGHT", "DESCRIPTION", "RATING" and every attribute under its
//   own name ("WM/AlbumTitle", "WM/TrackNumber", ...).
// - MP4, the RIFF INFO chunk of WAV and every other format: the ID3v1 names above.
// Text values are UTF-8; pictures are binary. Empty values are not reported. Repeated names are
// reported as separate tags in file order (the caller decides how to combine them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

struct TagRecord {
    TagType type = TagType::Unknown;
    TagDataType datatype = TagDataType::StringUtf8;
    std::string name;
    std::vector<uint8_t> data;  // text without a terminating NUL
    bool updated = true;
};

// Appends the tags of the file at path (a path the kit resolved) to out. Unreadable files add nothing.
void read_file_tags(const std::string& path, std::vector<TagRecord>* out);
// Appends the tags of a file held in memory to out.
void read_memory_tags(const std::vector<uint8_t>& bytes, std::vector<TagRecord>* out);

}  // namespace audiokit
