#include "platform/files/caseless_path.h"

#include <sys/stat.h>

#include "platform/posix/files/caseless_listing.h"
#include "platform/posix/files/path_walk.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

// Most names asked about differ from an existing path in their last component alone (a probe for a
// picture that is not there, a name in another letter case): when the folder above it exists as
// written, the walk would take every folder above as written and then the last name as written or
// else from that folder's listing, which is answered here without a look at each folder above.
// False (nothing set) when the path does not have that form: '\' or byte units in it, a last
// component kept as written, or no folder that can be listed as written above it.
bool find_in_written_folder(const std::u16string& path, std::string* native) {
    if (path.find(u'\\') != std::u16string::npos || has_file_name_bytes(path)) return false;
    size_t slash = path.rfind(u'/');
    std::u16string last = slash == std::u16string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == u"." || last == u"..") return false;
    std::string above = slash == std::u16string::npos ? std::string() : wide_to_utf8_string(path.substr(0, slash + 1));
    std::string folder = above.size() > 1 ? above.substr(0, above.size() - 1) : above;
    std::string written = above + wide_to_utf8_string(last);
    struct stat info;
    if (lstat(written.c_str(), &info) == 0) {
        *native = written;
        return true;
    }
    std::string match;
    if (!caseless_entry(folder, last, &match)) return false;
    *native = match.empty() ? std::string() : above + match;
    return true;
}

}  // namespace

std::u16string find_path_ignoring_case(const std::u16string& path) {
    if (path.empty()) return {};
    std::string native;
    bool all_found = false;
    if (find_in_written_folder(path, &native))
        all_found = !native.empty();
    else
        native = walk_system_path(path, true, &all_found);
    struct stat info;
    return all_found && stat(native.c_str(), &info) == 0 ? file_name_from_system(native) : std::u16string();
}
