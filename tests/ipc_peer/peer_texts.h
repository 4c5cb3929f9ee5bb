// The texts ipc_peer and the tests that drive it agree on: the long text "sendlong" sends and the
// line ipc_peer prints for every text it receives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// FNV-1a, 32 bits: a short fingerprint of a received text.
inline uint32_t peer_text_hash(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// The text "sendlong" sends: bytes 'a' + (i % 26).
inline std::string peer_pattern_text(size_t bytes) {
    std::string text(bytes, 'a');
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// Text i of a "sendmany" burst: the prefix, then the number (every text of a burst differs).
inline std::string peer_numbered_text(const std::string& prefix, size_t i) { return prefix + std::to_string(i); }

// "recv <bytes> <hash in hex> <text, or '-' when over 200 bytes>".
inline std::string peer_received_line(const std::string& text) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", peer_text_hash(text));
    return "recv " + std::to_string(text.size()) + " " + hash + " " + (text.size() <= 200 ? text : "-");
}
