#include "support/text/path_text.h"

#include <cstdint>

#include "support/core/text_codecs.h"
#include "support/values/unicode_case.h"

namespace {

// Case folding for wildcard_match: the Unicode simple lower-casing, so the user's locale has no say.
// Surrogates fold to themselves, unit by unit.
char16_t fold_case(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
    return static_cast<char16_t>(unicode_simple_lower(unit));
}

// The first and last unit that stand for a byte of a file name that is not UTF-8.
constexpr char16_t kFirstByteUnit = 0xEF80;
constexpr char16_t kLastByteUnit = 0xEFFF;

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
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

std::u16string file_name_from_system(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = sequence_length(lead);
        if (length == 0 || i + length > bytes.size() || !is_valid_utf8(bytes.data() + i, length)) {
            text += static_cast<char16_t>(0xEF00 + lead);
            ++i;
            continue;
        }
        // Decoded sequence by sequence: the codec would drop a byte-order mark at the start.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        i += length;
    }
    return text;
}

bool has_file_name_bytes(const std::u16string& text) {
    for (char16_t unit : text)
        if (unit >= kFirstByteUnit && unit <= kLastByteUnit) return true;
    return false;
}

std::string file_name_to_system(const std::u16string& text) {
    std::string bytes;
    size_t run = 0;  // start of the units not yet written
    for (size_t i = 0; i <= text.size(); ++i) {
        bool byte_unit = i < text.size() && text[i] >= kFirstByteUnit && text[i] <= kLastByteUnit;
        if (!byte_unit && i < text.size()) continue;
        bytes += wide_to_utf8(text.data() + run, i - run);
        if (byte_unit) bytes += static_cast<char>(text[i] - 0xEF00);
        run = i + 1;
    }
    return bytes;
}

std::u16string wstring_to_lower(const std::u16string& text) {
    std::u16string result = text;
    for (auto& unit : result)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    return result;
}
