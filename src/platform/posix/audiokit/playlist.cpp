/*
 * Recognises a playlist from its leading bytes and turns its text into locations that can be
 * opened. sniff_playlist picks the kind, and parse_playlist hands the text to the parser for that
 * kind. The three parsers differ only in how they find a location and title; all of them finish in
 * add_entry, which caps the list and calls resolve_entry. That one function decides what an entry
 * may name, so a new format must go through add_entry to keep the rules for network lists. No
 * state is kept between calls.
 */
#include "platform/posix/audiokit/playlist.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/posix/audiokit/stream_reader.h"

namespace audiokit {

namespace {

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for negative values, which bytes above 0x7F would be
    // where char is signed. Working byte by byte also keeps the length unchanged, which parse_asx
    // relies on.
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string without_bom(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // With <=, text that ends in a line feed yields one last empty line: "a\n" gives "a" and "".
    // The parsers and the sniffer pass over empty lines. The trim also removes the carriage return
    // of CRLF files.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool ends_with_audio_extension(const std::string& line) {
    static const char* const extensions[] = {".mp3", ".mp2", ".ogg", ".oga", ".opus", ".flac", ".wav",
                                             ".m4a", ".aac", ".wma", ".aif", ".aiff"};
    std::string low = lower(line);
    for (const char* ext : extensions) {
        size_t n = strlen(ext);
        // The line must be longer than the extension, so a bare ".mp3" does not count as a file
        // name.
        if (low.size() > n && low.compare(low.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// Plain text: no NUL and no control characters besides tab and line ends.
bool looks_like_text(const std::string& text) {
    // Read as unsigned, UTF-8 bytes of 0x80 and up pass; as negative chars they would fall below
    // 0x20 and reject the text.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percent_decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid, otherwise the percent sign is copied as it
        // stands: "a%20b" becomes "a b", while "50%" and "%zz" stay unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. Anything
// outside the table, numeric references included, is copied through.
std::string decode_xml_entities(const std::string& text) {
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (auto& [name, c] : entities) {
                size_t n = strlen(name);
                if (text.compare(i, n, name) == 0) {
                    out.push_back(c);
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

// "scheme://host" of an address, and the address up to its last "/" (query and fragment removed).
void split_address(const std::string& url, std::string* origin, std::string* folder) {
    // The address must contain "://"; callers check for a scheme or network address first.
    size_t authority = url.find("://") + 3;
    size_t path = url.find('/', authority);
    size_t stop = url.find_first_of("?#", authority);
    if (path != std::string::npos && stop != std::string::npos && stop < path) path = std::string::npos;
    *origin = url.substr(0, path == std::string::npos ? std::min(stop, url.size()) : path);
    if (path == std::string::npos) {
        *folder = *origin + "/";
        return;
    }
    std::string clean = url.substr(0, stop == std::string::npos ? url.size() : stop);
    *folder = clean.substr(0, clean.rfind('/') + 1);
}

// The entry as a location the kit may open, or "" when it must be dropped.
std::string resolve_entry(std::string entry, const std::string& base, bool from_network) {
    entry = trim(entry);
    if (entry.empty()) return "";
    if (has_url_scheme(entry)) {
        if (is_network_address(entry)) return entry;
        if (!from_network && lower(entry.substr(0, 7)) == "file://") {
            std::string rest = entry.substr(7);
            if (lower(rest.substr(0, 9)) == "localhost") rest = rest.substr(9);
            return rest.empty() || rest[0] != '/' ? "" : percent_decode(rest);
        }
        return "";
    }
    if (from_network) {
        std::string origin, folder;
        split_address(base, &origin, &folder);
        // An entry such as "//h2/a.mp3" names its own host and borrows only the scheme: the + 1
        // keeps "http:" from the origin.
        if (entry.compare(0, 2, "//") == 0) return origin.substr(0, origin.find("://") + 1) + entry;
        if (entry[0] == '/') return origin + entry;
        return folder + entry;
    }
    // Only entries of lists not read from the network get here. "sub\a.mp3" in "/m/list.pls"
    // becomes "/m/sub/a.mp3".
    std::replace(entry.begin(), entry.end(), '\\', '/');
    if (entry[0] == '/' || base.empty()) return entry;
    if (is_network_address(base)) {
        std::string origin, folder;
        split_address(base, &origin, &folder);
        return folder + entry;
    }
    size_t slash = base.rfind('/');
    return slash == std::string::npos ? entry : base.substr(0, slash + 1) + entry;
}

void add_entry(std::vector<PlaylistEntry>* entries, const std::string& location, const std::string& title,
               const std::string& base, bool from_network) {
    // Counts kept entries only, so dropped ones do not use up the limit.
    if (entries->size() >= kPlaylistMaxEntries) return;
    std::string resolved = resolve_entry(location, base, from_network);
    if (!resolved.empty()) entries->push_back(PlaylistEntry{resolved, trim(title)});
}

void parse_pls(const std::vector<std::string>& lines, const std::string& base, bool from_network,
               std::vector<PlaylistEntry>* entries) {
    // Keys may come in any order, a title even before its file. Sorting by number puts File2 ahead
    // of File10, and a repeated key replaces the earlier value.
    std::map<long, std::pair<std::string, std::string>> numbered;  // FileN / TitleN by N
    for (const std::string& line : lines) {
        // Splits at the first equals sign, so later ones, as in an address with a query, stay in
        // the value.
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = lower(trim(line.substr(0, equals)));
        std::string value = trim(line.substr(equals + 1));
        bool is_file = key.compare(0, 4, "file") == 0;
        bool is_title = key.compare(0, 5, "title") == 0;
        if (!is_file && !is_title) continue;
        std::string digits = key.substr(is_file ? 4 : 5);
        // Nine digits at most always fit a long, so stol cannot throw for a number out of range.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
        auto& slot = numbered[std::stol(digits)];
        (is_file ? slot.first : slot.second) = value;
    }
    for (auto& [number, entry] : numbered)
        if (!entry.first.empty()) add_entry(entries, entry.first, entry.second, base, from_network);
}

void parse_m3u(const std::vector<std::string>& lines, const std::string& base, bool from_network,
               std::vector<PlaylistEntry>* entries) {
    // Holds the last #EXTINF title until a location line uses it, then is cleared so that it
    // cannot carry over to the next entry. Other comment lines in between leave it alone.
    std::string title;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (lower(line.substr(0, 8)) == "#extinf:") {
                size_t comma = line.find(',');
                title = comma == std::string::npos ? "" : line.substr(comma + 1);
            }
            continue;
        }
        add_entry(entries, line, title, base, from_network);
        title.clear();
    }
}

void parse_asx(const std::string& text, const std::string& base, bool from_network,
               std::vector<PlaylistEntry>* entries) {
    // Tags are searched in the lower-case copy, but the value is cut from text at the same
    // offsets, because addresses and paths can be case-sensitive.
    std::string low = lower(text);
    for (size_t at = low.find("<ref"); at != std::string::npos; at = low.find("<ref", at + 4)) {
        size_t close = low.find('>', at);
        if (close == std::string::npos) break;
        size_t href = low.find("href", at);
        // An href beyond the closing bracket belongs to a later tag, so this one is skipped and
        // the search goes on.
        if (href == std::string::npos || href > close) continue;
        size_t equals = low.find('=', href);
        if (equals == std::string::npos || equals > close) continue;
        size_t quote = low.find_first_not_of(" \t\r\n", equals + 1);
        if (quote == std::string::npos || (text[quote] != '"' && text[quote] != '\'')) continue;
        size_t end = text.find(text[quote], quote + 1);
        if (end == std::string::npos) break;
        add_entry(entries, decode_xml_entities(text.substr(quote + 1, end - quote - 1)), "", base, from_network);
    }
}

}  // namespace

PlaylistKind sniff_playlist(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = without_bom(text);
    // The markers are tested on trimmed text, so blank lines before the header do no harm.
    std::string low = lower(trim(text));
    if (low.compare(0, 10, "[playlist]") == 0) return PlaylistKind::Pls;
    if (low.compare(0, 7, "#extm3u") == 0) return PlaylistKind::M3u;
    if (low.compare(0, 4, "<asx") == 0) return PlaylistKind::Asx;
    if (low.compare(0, 5, "<?xml") == 0 && low.find("<asx") != std::string::npos) return PlaylistKind::Asx;
    if (!looks_like_text(text)) return PlaylistKind::None;
    // A plain M3U: its first line that is not a comment names an address or an audio file.
    for (const std::string& line : split_lines(text)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that counts settles it: "song.mp3" makes an M3U, "hello" makes None, and
        // later lines are not looked at.
        return has_url_scheme(line) || ends_with_audio_extension(line) ? PlaylistKind::M3u : PlaylistKind::None;
    }
    return PlaylistKind::None;
}

std::vector<PlaylistEntry> parse_playlist(PlaylistKind kind, const std::string& text, const std::string& base,
                                          bool from_network) {
    std::vector<PlaylistEntry> entries;
    std::string body = without_bom(text.substr(0, kPlaylistMaxBytes));
    switch (kind) {
        case PlaylistKind::Pls: parse_pls(split_lines(body), base, from_network, &entries); break;
        case PlaylistKind::M3u: parse_m3u(split_lines(body), base, from_network, &entries); break;
        case PlaylistKind::Asx: parse_asx(body, base, from_network, &entries); break;
        case PlaylistKind::None: break;
    }
    return entries;
}

}  // namespace audiokit
