#include "platform/files/caseless_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include "support/core/text_codecs.h"
#include "support/values/unicode_case.h"

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of the folder whose name equals the wanted one ignoring case; the smallest such name
// when several do, so the choice does not depend on the directory's order. "" when none.
std::string match_in_folder(const std::string& folder, const std::string& wanted) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::u16string wanted_key = unicode_lower_text(utf8_string_to_wide(wanted));
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (unicode_lower_text(utf8_string_to_wide(name)) != wanted_key) continue;
        if (best.empty() || name < best) best = name;
    }
    closedir(dir);
    return best;
}

}  // namespace

std::u16string find_path_ignoring_case(const std::u16string& path) {
    if (path.empty()) return {};
    std::u16string forward = path;
    for (auto& unit : forward)
        if (unit == u'\\') unit = u'/';
    std::string native = wide_to_utf8_string(forward);
    if (exists(native)) return forward;

    // Rebuild the path component by component; resolved always names an existing folder (or "").
    std::string resolved;
    size_t start = 0;
    if (native[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= native.size()) {
        size_t slash = native.find('/', start);
        if (slash == std::string::npos) slash = native.size();
        std::string part = native.substr(start, slash - start);
        std::string next = part;
        if (!part.empty() && part != "." && part != "..") {
            std::string exact = resolved + part;
            if (!exists(exact)) next = match_in_folder(resolved, part);
            if (next.empty()) return {};
        }
        resolved += next;
        if (slash < native.size()) resolved += '/';
        start = slash + 1;
    }
    return exists(resolved) ? utf8_string_to_wide(resolved) : std::u16string();
}
