#include "platform/files/caseless_path.h"

#include <sys/stat.h>

#include "platform/posix/files/path_walk.h"
#include "support/text/path_text.h"

std::u16string find_path_ignoring_case(const std::u16string& path) {
    if (path.empty()) return {};
    bool all_found = false;
    std::string native = walk_system_path(path, true, &all_found);
    struct stat info;
    return all_found && stat(native.c_str(), &info) == 0 ? file_name_from_system(native) : std::u16string();
}
