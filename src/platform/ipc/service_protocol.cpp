#include "platform/ipc/service_protocol.h"

#include <limits>

#include "support/core/error_log.h"

std::vector<std::string> split_tokens(std::string_view text, std::string_view separators, int minimum) {
    std::vector<std::string> tokens;
    size_t position = 0;
    while (position < text.size()) {
        size_t start = text.find_first_not_of(separators, position);
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        tokens.emplace_back(text.substr(start, end - start));
        position = end;
    }
    if (minimum > 0 && tokens.size() < static_cast<size_t>(minimum)) {
        std::string shown(text);
        log_printf(LOG_ERROR, "OutofBandMessage parsing failed (length:%d < minSize:%d), Message:%s",
                   static_cast<int>(tokens.size()), minimum, shown.c_str());
        tokens.resize(static_cast<size_t>(minimum));
    }
    return tokens;
}

std::string join_with_colon(const std::string& verb, const std::string& payload) { return verb + ":" + payload; }

bool is_service_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxServiceNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ':' || c == ';' || c == ',') return false;
    return true;
}

int64_t parse_stamp(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate towards the negative end, whose range is the larger one.
    int64_t value = 0;
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (value < (lowest + digit) / 10) {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == lowest ? std::numeric_limits<int64_t>::max() : -value;
}
