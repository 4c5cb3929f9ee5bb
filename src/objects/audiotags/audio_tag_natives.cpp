// get_tags, get_album_art and is_drm_protected over the audio kit's file readers; see
// audio_tag_natives.h.
#include "objects/audiotags/audio_tag_natives.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "platform/files/system_path.h"
#include "platform/posix/audiokit/file_tags.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"

namespace {

// The name the file is opened under, as every file the runtime opens (system_path: a backslash is
// a folder separator unless it is part of an existing name).
std::string open_name(const string* file_name) { return system_path(string_to_wstring(file_name)); }

// Stores value under key in *tags (made on first use); value may be null.
void put(MAP** tags, const char* key, string* value) {
    string* name = string_from_utf8(key);
    auto* slot = static_cast<string**>(str_ix_create__Pv__PPZ3mapiPZ6string(tags, TYPE_STRING, name));
    string_release(name);  // the map keeps its own copy of the key
    assert(slot);
    *slot = value;
}

// A tag text when not empty: trimmed, and null under its key when only white space is left.
void put_text(MAP** tags, const char* key, const std::string& utf8) {
    if (utf8.empty()) return;
    string* raw = string_from_std_string(utf8);
    string* trimmed = string_trim_copy(raw);
    string_release(raw);
    put(tags, key, trimmed);
}

void put_number(MAP** tags, const char* key, uint32_t value) {
    if (value == 0) return;
    put(tags, key, string_from_std_string(std::to_string(value)));
}

// Places the picture in the file cache under name for good. The same picture again changes nothing.
// An entry already loaded with other bytes keeps them for whoever holds it, and the cache gets a
// fresh entry; then, as for a name that had no picture yet, the image cache forgets the name (and a
// failed attempt to open it) so that the next image of that name shows this picture.
bool store_picture(const std::u16string& name, std::vector<uint8_t> bytes) {
    AssetCaches* caches = process_asset_caches();
    if (!caches) return false;
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(name);
    if (!entry) return false;
    entry->set_evictable(false);
    if (entry->is_ready()) {
        if (entry->size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), entry->data())) return true;
        caches->file_cache.remove(name);
        entry = file_cache_acquire(name);
        if (!entry) return false;
        entry->set_evictable(false);
    }
    entry->set_bytes(std::move(bytes), -1);
    caches->image_cache.remove_all_sizes(name);
    return true;
}

}  // namespace

std::u16string album_art_base_name(const std::u16string& file_name) {
    size_t dot = file_name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0) return file_name;
    size_t slash = file_name.rfind(u'/', dot - 1);
    return slash == std::u16string::npos ? file_name : file_name.substr(0, dot);
}

extern "C" {

MAP* get_tags__PA_PZ6string__PZ6string(const string* file_name) {
    if (string_is_empty(file_name)) return nullptr;
    audiokit::FileTags file = audiokit::read_file_tags_summary(open_name(file_name));
    MAP* tags = nullptr;
    if (file.has_properties) {
        if (file.length_seconds < 1) return nullptr;  // too short to list, even with tags
        int32_t length = file.length_seconds;
        put(&tags, "DURATION", string_from_int(length));
        char clock[32];
        std::snprintf(clock, sizeof clock, "%d:%02d", (length - length % 60) / 60, length % 60);
        put(&tags, "MM:SS", string_from_utf8(clock));
    }
    if (file.has_tag) {
        put_text(&tags, "TITLE", file.title);
        put_text(&tags, "ARTIST", file.artist);
        put_text(&tags, "ALBUM", file.album);
        put_number(&tags, "YEAR", file.year);
        put_text(&tags, "COMMENT", file.comment);
        put_number(&tags, "TRACK", file.track);
        put_text(&tags, "GENRE", file.genre);
    }
    return tags;
}

string* get_album_art__PZ6string__PZ6string(const string* file_name) {
    if (string_is_empty(file_name)) return nullptr;
    audiokit::CoverPicture cover = audiokit::read_cover_picture(open_name(file_name));
    if (cover.format == audiokit::CoverFormat::None) return nullptr;
    std::u16string name = album_art_base_name(string_to_wstring(file_name));
    name += cover.format == audiokit::CoverFormat::Png ? u"_album.png" : u"_album.jpg";
    if (!store_picture(name, std::move(cover.bytes))) return nullptr;
    return string_from_wstring(name);
}

bool is_drm_protected__b__PZ6string(const string*) { return false; }

}  // extern "C"
