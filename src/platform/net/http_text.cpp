// Form encoding, header checks, multipart bodies and log redaction for HTTP requests.
#include "platform/net/http_text.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>

namespace {

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Percent-encodes the bytes of text that are in unsafe.
std::string percent_encode(const std::string& text, const char* unsafe) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (std::strchr(unsafe, c) && c != '\0') {
            out += '%';
            out += digits[(static_cast<unsigned char>(c) >> 4) & 15];
            out += digits[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// A name or file name for a quoted part header: '"', CR and LF percent-encoded.
std::string part_header_safe(const std::string& text) { return percent_encode(text, "\"\r\n"); }

bool name_suggests_secret(const std::string& name) {
    static const char* const words[] = {"key", "session", "token", "pass", "secret", "auth", "sig"};
    std::string low = lower(name);
    for (const char* w : words)
        if (low.find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string http_form_encode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
        bool escape = c == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2]);
        if (plain || escape) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool http_header_field_valid(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name)
        if (c <= ' ' || c == ':' || c == 127) return false;
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool http_split_header_block(const std::string& block, std::vector<std::string>* lines) {
    assert(lines);
    lines->clear();
    std::vector<std::string> found;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find("\r\n", start);
        std::string line = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? block.size() : end + 2;
        if (line.empty()) continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) return false;
        std::string value = line.substr(colon + 1);
        if (!http_header_field_valid(line.substr(0, colon), value)) return false;
        found.push_back(line);
    }
    *lines = std::move(found);
    return true;
}

bool http_header_block_names(const std::string& block, const std::string& name) {
    std::string want = lower(name) + ":";
    std::string low = lower(block);
    for (size_t at = low.find(want); at != std::string::npos; at = low.find(want, at + 1))
        if (at == 0 || (at >= 2 && low.compare(at - 2, 2, "\r\n") == 0)) return true;
    return false;
}

std::string http_multipart_body(const std::string& form_data, const std::string& file_name,
                                const std::string& file_bytes, bool file_read, std::string* boundary_out) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= form_data.size() && !form_data.empty()) {
        size_t end = form_data.find('&', start);
        std::string pair = form_data.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = pair.find('=');
        pairs.emplace_back(pair.substr(0, eq), eq == std::string::npos ? std::string() : pair.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The boundary must not occur in any content; the usual one almost never does.
    std::string boundary = "--MULTI-PARTS-FORM-DATA-BOUNDARY";
    auto occurs = [&](const std::string& b) {
        if (file_read && file_bytes.find(b) != std::string::npos) return true;
        return form_data.find(b) != std::string::npos;
    };
    for (int n = 1; occurs(boundary); ++n) boundary = "--MULTI-PARTS-FORM-DATA-BOUNDARY-" + std::to_string(n);

    std::string body;
    const std::string delimiter = "--" + boundary + "\r\n";
    for (auto& [name, value] : pairs) {
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + part_header_safe(name) + "\"\r\n\r\n";
        body += value;
        body += "\r\n";
    }
    body += delimiter;
    body += "Content-Disposition: form-data; name=\"photo\"; filename=\"" +
            part_header_safe(http_file_base_name(file_name)) + "\"\r\n\r\n";
    if (file_read) body += file_bytes;
    body += "\r\n";
    body += "--" + boundary + "--\r\n";
    if (boundary_out) *boundary_out = boundary;
    return body;
}

std::string http_file_base_name(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string http_redact_url(const std::string& url) {
    std::string out = url;
    size_t scheme = out.find("://");
    size_t host_start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t host_end = out.find_first_of("/?#", host_start);
    if (host_end == std::string::npos) host_end = out.size();
    size_t at = out.rfind('@', host_end);
    if (scheme != std::string::npos && at != std::string::npos && at >= host_start) {
        out.replace(host_start, at - host_start, "***");
    }
    size_t query = out.find('?');
    if (query == std::string::npos) return out;
    size_t fragment = out.find('#', query);
    std::string tail = fragment == std::string::npos ? std::string() : out.substr(fragment);
    std::string params = out.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    std::string redacted;
    size_t start = 0;
    while (true) {
        size_t end = params.find('&', start);
        std::string pair = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = pair.find('=');
        if (eq != std::string::npos && name_suggests_secret(pair.substr(0, eq))) pair = pair.substr(0, eq + 1) + "***";
        redacted += pair;
        if (end == std::string::npos) break;
        redacted += '&';
        start = end + 1;
    }
    return out.substr(0, query + 1) + redacted + tail;
}

std::string http_redact_header_line(const std::string& line) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = lower(line.substr(0, colon));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name == "authorization" || name == "proxy-authorization" || name == "cookie" || name == "set-cookie")
            return line.substr(0, colon + 1) + " ***";
    }
    // A request line ("GET /path?query HTTP/1.1") or a Location header carries an address.
    size_t space = line.find(' ');
    if (space == std::string::npos) return line;
    size_t end = line.find(' ', space + 1);
    std::string target = line.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
    if (target.find('?') == std::string::npos && target.find('@') == std::string::npos) return line;
    return line.substr(0, space + 1) + http_redact_url(target) + (end == std::string::npos ? "" : line.substr(end));
}
