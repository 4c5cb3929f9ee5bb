// The common tags, the play length and the cover picture of an audio file, read straight from the
// file with TagLib for callers that inspect files without playing them (library scans, track lists).
//
// Invariant: every call opens the file, reads what it needs and closes it again; nothing is kept
// between calls, so the functions may run on any thread (TagLib objects are never shared).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiokit {

// What TagLib's file reference reports about one file. Texts are UTF-8 as stored (not trimmed).
struct FileTags {
    bool has_properties = false;  // audio properties were readable
    int32_t length_seconds = 0;   // whole seconds; meaningful only with has_properties
    bool has_tag = false;         // a tag (of any kind the format knows) was readable
    std::string title, artist, album, comment, genre;
    uint32_t year = 0;
    uint32_t track = 0;
};

// Reads the audio properties (average accuracy) and the common tag of the file at path (UTF-8).
// A file TagLib cannot open or does not recognise gives has_properties and has_tag false.
FileTags read_file_tags_summary(const std::string& path);

enum class CoverFormat { None, Png, Jpeg };

struct CoverPicture {
    CoverFormat format = CoverFormat::None;
    std::vector<uint8_t> bytes;
};

// The embedded cover of the file at path (UTF-8), tried in this order:
// 1. as an MPEG file: the first ID3v2 "APIC" frame when its MIME type is "image/png" or
//    "image/jpeg" (letter case ignored); any other type ends this step without a picture (later
//    APIC frames are not looked at);
// 2. as an MP4 file: the first "covr" item picture in PNG or JPEG format, others skipped.
// Format None (and no bytes) when neither step gives a picture or the file cannot be read.
CoverPicture read_cover_picture(const std::string& path);

}  // namespace audiokit
