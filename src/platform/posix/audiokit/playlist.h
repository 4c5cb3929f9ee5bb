// Playlists: PLS, M3U (plain and extended) and ASX lists recognised by their content, and the
// usable entries read from them.
//
// Entries are resolved against the playlist's own location (a folder or an address). What an entry
// may name depends on where the list came from: a list read from the network may only lead to http
// and https addresses (a remote list never opens local files); a local or in-memory list may name
// local paths (plain or file://) and http or https addresses. Entries with any other scheme are
// dropped, so "the first entry" is the first usable one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audiokit {

enum class PlaylistKind { None, Pls, M3u, Asx };

// Most bytes of a playlist the kit reads; longer lists are cut there.
constexpr size_t kPlaylistMaxBytes = 64 * 1024;
// Most entries kept from one list.
constexpr size_t kPlaylistMaxEntries = 1000;
// Bytes the sniffer wants to see (fewer when the source is shorter).
constexpr size_t kPlaylistSniffBytes = 1024;

struct PlaylistEntry {
    std::string location;  // UTF-8 path or address
    std::string title;     // may be empty
};

// The kind of list the first bytes of a source show, or None for anything else (audio data,
// binary data, text that is not a list).
PlaylistKind sniff_playlist(const uint8_t* data, size_t size);

// The usable entries of a list, in order. base is the list's path or address ("" for memory,
// which leaves relative entries as they are); from_network says the list was read from an address.
std::vector<PlaylistEntry> parse_playlist(PlaylistKind kind, const std::string& text, const std::string& base,
                                          bool from_network);

}  // namespace audiokit
