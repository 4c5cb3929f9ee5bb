#include "platform/files/system_path.h"

#include <sys/stat.h>

#include <vector>

#include "platform/posix/files/caseless_listing.h"
#include "platform/posix/files/path_walk.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The texts between the separators (one more than there are separators).
std::vector<std::u16string> split_at(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The bytes of one component (or piece) below the folder resolved, the first way of
// walk_system_path's that exists, backslash split aside; when none does, its UTF-8 form. False when
// nothing matched.
bool find_name(const std::string& resolved, const std::u16string& name, bool ignore_case, std::string* bytes) {
    *bytes = wide_to_utf8_string(name);
    bool plain = name.find(u'\\') == std::u16string::npos && !has_file_name_bytes(name);
    bool kept_as_written = name.empty() || name == u"." || name == u"..";
    if (kept_as_written || (plain && !ignore_case) || exists(resolved + *bytes)) return true;
    if (has_file_name_bytes(name)) {
        std::string raw = file_name_to_system(name);
        if (exists(resolved + raw)) {
            *bytes = raw;
            return true;
        }
    }
    if (ignore_case) {
        std::string match;
        if (caseless_entry(resolved, name, &match) && !match.empty()) {
            *bytes = match;
            return true;
        }
    }
    return false;
}

// Appends a component that exists as no whole: its pieces between the '\', each run of them that
// exists as one name (the longest first) kept together, the others separated by '/'. False when a
// piece matched nothing; when ignore_case nothing more is appended then.
bool append_pieces(std::string* resolved, const std::u16string& component, bool ignore_case) {
    std::vector<std::u16string> pieces = split_at(component, u'\\');
    bool all_found = true;
    for (size_t i = 0; i < pieces.size();) {
        std::string bytes;
        size_t end = pieces.size();
        for (; end > i + 1; --end) {
            std::u16string run = pieces[i];
            for (size_t k = i + 1; k < end; ++k) run += u'\\' + pieces[k];
            if (find_name(*resolved, run, ignore_case, &bytes)) break;
        }
        bool found = end > i + 1 || find_name(*resolved, pieces[i], ignore_case, &bytes);
        *resolved += bytes;
        if (!found) {
            all_found = false;
            if (ignore_case) return false;
        }
        i = end;
        if (i < pieces.size()) *resolved += '/';
    }
    return all_found;
}

}  // namespace

std::string walk_system_path(const std::u16string& path, bool ignore_case, bool* all_found) {
    *all_found = true;
    std::string resolved;
    std::vector<std::u16string> components = split_at(path, u'/');
    for (size_t i = 0; i < components.size(); ++i) {
        const std::u16string& component = components[i];
        if (i > 0) resolved += '/';
        std::string bytes;
        bool found = find_name(resolved, component, ignore_case, &bytes);
        if (!found && component.find(u'\\') != std::u16string::npos)
            found = append_pieces(&resolved, component, ignore_case);
        else
            resolved += bytes;
        if (!found) {
            *all_found = false;
            if (ignore_case) return resolved;
        }
    }
    return resolved;
}

std::string system_path(const std::u16string& path) {
    if (path.find(u'\\') == std::u16string::npos && !has_file_name_bytes(path)) return wide_to_utf8_string(path);
    if (path.compare(0, 2, u"\\\\") == 0) return file_name_to_system(path_to_forward_slashes(path));
    std::string written = wide_to_utf8_string(path);
    if (exists(written)) return written;
    bool all_found = false;
    return walk_system_path(path, false, &all_found);
}
