#include "support/text/path_text.h"

#include "support/values/unicode_case.h"

namespace {

// Case folding for wildcard_match: the Unicode simple lower-casing, so the user's locale has no say.
// Surrogates fold to themselves, unit by unit.
char16_t fold_case(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
    return static_cast<char16_t>(unicode_simple_lower(unit));
}

}  // namespace

std::u16string path_to_forward_slashes(const std::u16string& path) {
    std::u16string result = path;
    size_t start = result.compare(0, 2, u"\\\\") == 0 ? 2 : 0;
    for (size_t i = start; i < result.size(); ++i)
        if (result[i] == u'\\') result[i] = u'/';
    return result;
}

std::u16string path_to_backslashes(const std::u16string& path) {
    std::u16string result = path;
    for (auto& unit : result)
        if (unit == u'/') unit = u'\\';
    return result;
}

size_t path_extension(const std::u16string& path) {
    size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos) return std::u16string::npos;
    if (path.find(u'/', dot) != std::u16string::npos) return std::u16string::npos;
    return dot;
}

std::u16string path_lower_extension(const std::u16string& path) {
    size_t dot = path_extension(path);
    if (dot == std::u16string::npos) return {};
    return wstring_to_lower(path.substr(dot));
}

std::u16string path_without_trailing_slash(const std::u16string& path) {
    std::u16string result = path_to_forward_slashes(path);
    if (!result.empty() && result.back() == u'/') result.pop_back();
    return result;
}

std::u16string path_directory(const std::u16string& path) {
    size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos || slash == 0) return u".";
    return path.substr(0, slash);
}

std::u16string path_file_name(const std::u16string& path) {
    size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos || slash == 0) return path;
    return path.substr(slash + 1);
}

bool is_url(const std::u16string& text) {
    for (const char16_t* prefix : {u"http://", u"https://", u"ftp://", u"file://"})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

bool wildcard_match(const std::u16string& pattern, const std::u16string& name) {
    if (path_directory(pattern) != path_directory(name)) return false;
    size_t p = 0, n = 0;
    size_t star = std::u16string::npos;  // pattern position after the last star
    size_t star_name = 0;                // name position that star currently reaches
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            while (p < pattern.size() && pattern[p] == u'*') ++p;
            if (p == pattern.size()) return true;
            star = p;
            star_name = n;
        } else if (p < pattern.size() &&
                   ((pattern[p] == u'?' && name[n] != u'.') || (pattern[p] != u'?' && fold_case(pattern[p]) == fold_case(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::u16string::npos) {
            p = star;
            n = ++star_name;
        } else {
            return false;
        }
    }
    // At the end of the name a star matches nothing, and so does a '.' before a star, as Windows
    // listings have it: "*.*" names every file, "song.*" also the file "song" without extension.
    while (p < pattern.size() &&
           (pattern[p] == u'*' || (pattern[p] == u'.' && p + 1 < pattern.size() && pattern[p + 1] == u'*')))
        ++p;
    return p == pattern.size();
}

std::u16string wstring_to_lower(const std::u16string& text) {
    std::u16string result = text;
    for (auto& unit : result)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    return result;
}
