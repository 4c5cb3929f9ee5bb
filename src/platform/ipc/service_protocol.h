// The service manager's out-of-band protocol: its verbs and the helpers that cut and join its texts.
//
// Every message is "VERB" or "VERB:payload". Payload fields are separated by ';' and lists by ','
// (see service_manager.h for each message). Received service names are accepted only when
// is_service_name holds, so no peer can make the maps hold empty or oversized names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kQueryServiceVerb = "QUERY_SERVICE";
constexpr const char* kAnnounceServiceVerb = "ANNOUNCE_SERVICE";
constexpr const char* kAnnounceSingletonVerb = "ANNOUNCE_SINGLETON";
constexpr const char* kLostChannelVerb = "LOST_CHANNEL";

// The longest service name kept (bytes of UTF-8).
constexpr size_t kMaxServiceNameBytes = 255;

// Cuts text at every character of separators; runs of separators count as one and no token is empty.
// When minimum is positive and fewer tokens were found, logs "OutofBandMessage parsing failed
// (length:%d < minSize:%d), Message:%s" at level 8 and pads with empty tokens up to minimum.
std::vector<std::string> split_tokens(std::string_view text, std::string_view separators, int minimum);

// verb + ":" + payload.
std::string join_with_colon(const std::string& verb, const std::string& payload);

// A service name a peer may announce: 1 to 255 bytes, no control character, none of ":;,".
bool is_service_name(std::string_view name);

// Reads a signed decimal the way the C library's strtoll does (leading white space and a sign
// allowed, reading stops at the first non-digit, no digits give 0); saturates instead of overflowing.
int64_t parse_stamp(std::string_view text);
