// libcurl's debug callback turned into redacted trace lines.
#include "platform/posix/net/curl_trace.h"

#include <string>

#include "platform/net/http_text.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"

namespace {

// An informational line with every address in it redacted, and cookie details left out.
std::string redact_text(const std::string& line) {
    if (line.find("ookie") != std::string::npos) return "(cookie details not shown)";
    std::string out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (word.find("://") != std::string::npos || word.find('?') != std::string::npos) {
            size_t first = word.find_first_not_of("'\"(");
            size_t last = word.find_last_not_of("'\")");
            if (first != std::string::npos && last != std::string::npos && last >= first)
                word = word.substr(0, first) + http_redact_url(word.substr(first, last - first + 1)) + word.substr(last + 1);
        }
        out += word;
        if (end == std::string::npos) break;
        out += ' ';
        start = end + 1;
    }
    return out;
}

// Logs each line of a block of text (header blocks arrive several lines at once) with the label.
void log_lines(CURL* curl, const char* label, const char* data, size_t size, bool headers) {
    std::string block(data, size);
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        std::string line = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? block.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty()) continue;
        std::string shown = headers ? http_redact_header_line(line) : redact_text(line);
        log_printf(LOG_INFO, "http handle=%p [%s] %s", static_cast<void*>(curl), label, shown.c_str());
    }
}

int trace(CURL* curl, curl_infotype type, char* data, size_t size, void*) {
    switch (type) {
    case CURLINFO_TEXT: log_lines(curl, "text", data, size, false); break;
    case CURLINFO_HEADER_IN: log_lines(curl, "header in", data, size, true); break;
    case CURLINFO_HEADER_OUT: log_lines(curl, "header out", data, size, true); break;
    case CURLINFO_DATA_IN: log_printf(LOG_INFO, "http handle=%p [data in]", static_cast<void*>(curl)); break;
    case CURLINFO_DATA_OUT: log_printf(LOG_INFO, "http handle=%p [data out]", static_cast<void*>(curl)); break;
    default: break;  // TLS records are not traced
    }
    return 0;
}

}  // namespace

bool curl_trace_on() { return runtime_switches().show_http != 0; }

void curl_trace_install(CURL* curl) {
    if (!curl || !curl_trace_on()) return;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
}
