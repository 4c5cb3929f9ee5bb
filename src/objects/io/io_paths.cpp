#include "objects/io/io_paths.h"

#include <sys/stat.h>

#include "platform/files/caseless_path.h"
#include "platform/files/drives.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

std::string native_path(const std::u16string& name) {
    return path_with_drive_mapped(wide_to_utf8_string(path_to_forward_slashes(name)));
}

std::string existing_native_path(const string* name) {
    if (string_is_empty(name)) return {};
    std::string written = native_path(string_to_wstring(name));
    struct stat info;
    if (lstat(written.c_str(), &info) == 0) return written;
    std::u16string found = find_path_ignoring_case(utf8_string_to_wide(written));
    return found.empty() ? written : wide_to_utf8_string(found);
}
