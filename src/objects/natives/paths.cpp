/*
 * Cuts path text at its last slash or extension dot without touching the file system, except for
 * the absolute form, which is left to the platform's file layer.
 */
#include "objects/natives/paths.h"

#include "platform/files/file_system.h"
#include "support/text/path_text.h"

namespace {

// Null and empty text also give npos, so dirname needs no check of its own.
size_t last_slash(const string* path) { return string_is_empty(path) ? string::npos : path->rfind(u'/'); }

string* substring(const string* path, size_t start, size_t count) {
    return string_from_wstring(std::u16string(path->data() + start, count));
}

}  // namespace

extern "C" {

string* extension__PZ6string__PZ6string(const string* path) {
    if (string_is_empty(path)) return nullptr;
    size_t dot = path_extension(string_to_wstring(path));
    return dot == std::u16string::npos ? nullptr : substring(path, dot, path->size() - dot);
}

string* basename__PZ6string__PZ6string(const string* path) {
    if (string_is_empty(path)) return nullptr;
    size_t slash = last_slash(path);
    if (slash == string::npos) return string_copy(path);
    // For "a/b" the slash is at 1 and the count is 3 - 1 - 1 = 1, giving "b"; a trailing slash
    // makes the count 0.
    return substring(path, slash + 1, path->size() - slash - 1);
}

string* dirname__PZ6string__PZ6string(const string* path) {
    size_t slash = last_slash(path);
    // "a/b/c" gives "a/b", while "/a" has its slash at 0 and gives null.
    if (slash == string::npos || slash == 0) return nullptr;
    return substring(path, 0, slash);
}

string* fullpath__PZ6string__PZ6string(const string* path) {
    if (string_is_empty(path)) return nullptr;
    return string_from_wstring(full_path(string_to_wstring(path)));
}

}  // extern "C"
