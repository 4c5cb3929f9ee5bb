#include "objects/io/io_paths.h"

#include <sys/stat.h>

#include "platform/files/caseless_path.h"
#include "platform/files/drives.h"
#include "platform/files/system_path.h"
#include "support/core/text_codecs.h"

namespace {

// The name with its drive letter mapped, mapped first so that the names below the mount point are
// looked up there.
std::u16string drive_mapped(const std::u16string& name) {
    return utf8_string_to_wide(path_with_drive_mapped(wide_to_utf8_string(name)));
}

}  // namespace

std::string native_path(const std::u16string& name) { return system_path(drive_mapped(name)); }

std::string existing_native_path(const string* name) {
    if (string_is_empty(name)) return {};
    std::u16string mapped = drive_mapped(string_to_wstring(name));
    std::string written = system_path(mapped);
    struct stat info;
    if (lstat(written.c_str(), &info) == 0) return written;
    std::u16string found = find_path_ignoring_case(mapped);
    return found.empty() ? written : system_path(found);
}
