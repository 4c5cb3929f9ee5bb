// Filter texts of line pairs turned into the toolkit's filter entries (see file_dialog.h).
#include "platform/window/file_dialog.h"

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string trimmed(const std::u16string& text) {
    size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first])) ++first;
    while (last > first && is_blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// The lines of the text; the end of the text ends the last line, and an empty text has none.
std::vector<std::u16string> lines_of(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// "p1 p2 …" of a ';'-separated pattern line; "*" when it names none.
std::u16string toolkit_patterns(const std::u16string& line) {
    std::u16string patterns;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(u';', start);
        if (end == std::u16string::npos) end = line.size();
        std::u16string pattern = trimmed(line.substr(start, end - start));
        if (pattern == u"*.*") pattern = u"*";
        if (!pattern.empty()) patterns += (patterns.empty() ? u"" : u" ") + pattern;
        start = end + 1;
    }
    return patterns.empty() ? u"*" : patterns;
}

}  // namespace

std::vector<std::u16string> file_dialog_filters(const std::u16string& filter_text) {
    std::vector<std::u16string> lines = lines_of(filter_text);
    std::vector<std::u16string> filters;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::u16string description = trimmed(lines[i]);
        filters.push_back(description + (description.empty() ? u"(" : u" (") + toolkit_patterns(lines[i + 1]) + u")");
    }
    return filters;
}
