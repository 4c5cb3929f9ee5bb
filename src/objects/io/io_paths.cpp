#include "objects/io/io_paths.h"

#include <sys/stat.h>

#include "platform/files/caseless_path.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

std::string native_path(const std::u16string& name) { return wide_to_utf8_string(path_to_forward_slashes(name)); }

std::string existing_native_path(const string* name) {
    if (string_is_empty(name)) return {};
    std::u16string wide = string_to_wstring(name);
    std::string written = native_path(wide);
    struct stat info;
    if (lstat(written.c_str(), &info) == 0) return written;
    std::u16string found = find_path_ignoring_case(wide);
    return found.empty() ? written : wide_to_utf8_string(found);
}
