#include "objects/natives/string_files.h"

#include <cstring>
#include <memory>

#include "host/assets/asset_caches.h"
#include "platform/files/file_system.h"
#include "support/text/base64.h"
#include "support/core/text_codecs.h"

namespace {

// The whole file, read afresh through the file cache (which also finds a name written in another
// letter case): the name's cached entry is dropped first so a changed file is never served stale.
// False when the name is empty or the file cannot be found or read.
bool read_whole_file(const string* file_name, std::string* bytes) {
    if (string_is_empty(file_name)) return false;
    std::u16string name = string_to_wstring(file_name);
    if (AssetCaches* caches = process_asset_caches()) caches->file_cache.remove(name);
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(name);
    if (!entry || !entry->load()) return false;
    if (entry->size() > 0) bytes->assign(reinterpret_cast<const char*>(entry->data()), entry->size());
    return true;
}

// Creates or truncates the file and writes the bytes; a symbolic link under the name is replaced by
// the new file, its target left as it was (platform/files/file_system.h).
bool save_bytes(const string* file_name, const void* bytes, size_t count) {
    if (string_is_empty(file_name)) return false;
    return write_whole_file(string_to_wstring(file_name), bytes, count);
}

}  // namespace

extern "C" {

string* load__PZ6string__PZ6string(const string* file_name) {
    std::string bytes;
    if (!read_whole_file(file_name, &bytes)) return nullptr;
    // Text files written by programs of the other platform are often in its Windows-1252 code page:
    // bytes that are not UTF-8 are read that way rather than lost to replacement characters. A file
    // that starts with the UTF-8 byte-order mark says it is UTF-8 and is read so in any case.
    const bool marked_utf8 = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (!marked_utf8 && !is_valid_utf8(bytes.data(), bytes.size()))
        return string_from_wstring(ansi_to_wide(bytes.data(), bytes.size()));
    return string_from_wstring(utf8_chars_to_wide(bytes.data(), bytes.size()));
}

string* load_string__PZ6string__PZ6string(const string* file_name) { return load__PZ6string__PZ6string(file_name); }

string* load_unicode_string__PZ6string__PZ6string(const string* file_name) {
    std::string bytes;
    if (!read_whole_file(file_name, &bytes)) return nullptr;
    std::u16string units(bytes.size() / 2, u'\0');
    if (!units.empty()) memcpy(units.data(), bytes.data(), units.size() * 2);
    return string_from_wstring(utf16_with_bom_to_wide(units.data(), units.size()));
}

bool save_as__b__PZ6stringPZ6string(const string* text, const string* file_name) {
    std::string bytes = string_to_utf8(text);
    return save_bytes(file_name, bytes.data(), bytes.size());
}

bool save_string__b__PZ6stringPZ6string(const string* text, const string* file_name) {
    return save_as__b__PZ6stringPZ6string(text, file_name);
}

bool save_unicode_string__b__PZ6stringPZ6string(const string* text, const string* file_name) {
    size_t count = static_cast<size_t>(string_length(text));
    return save_bytes(file_name, count ? text->data() : nullptr, count * sizeof(char16_t));
}

bool save_binary_string__b__PZ6stringPZ6string(const string* text, const string* file_name) {
    std::string bytes;
    base64_decode_text(string_to_utf8(text), &bytes);
    return save_bytes(file_name, bytes.data(), bytes.size());
}

bool save_new_private_string__b__PZ6stringPZ6string(const string* text, const string* file_name) {
    if (string_is_empty(file_name)) return false;
    std::string bytes = string_to_utf8(text);
    return create_private_file(string_to_wstring(file_name), bytes.data(), bytes.size());
}

}  // extern "C"
