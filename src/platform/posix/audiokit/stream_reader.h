// StreamSource: the bytes of one sound's source, read by its decoder.
//
// Three kinds exist: a local file (opened by the kit itself, never through FFmpeg's protocol layer,
// so a name can never select a protocol), a private copy of bytes from memory, and an http or https
// address opened through FFmpeg with a protocol allow-list of http, https, tcp and tls only (also
// applied to redirects). Network sources are not seekable and have no known size. Bytes handed back
// with put_back are read again before the source's own bytes, which lets the playlist sniffer look
// at the start of a network stream without losing it.
// A source is used by one thread at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

class StreamSource {
public:
    virtual ~StreamSource() = default;

    // Reads up to size bytes: the count (> 0), 0 at the end, or a negative FFmpeg error code.
    int read(uint8_t* buffer, int size);
    // Reads until size bytes or the end; returns the count or a negative error code.
    int read_fully(uint8_t* buffer, int size);
    // Makes the next reads return these bytes first (before any bytes handed back earlier).
    void put_back(const uint8_t* bytes, size_t count);
    // Moves to an absolute byte offset; the offset, or a negative value when the source cannot seek.
    int64_t seek(int64_t offset);
    // Total size in bytes, -1 when unknown.
    virtual int64_t size() const = 0;
    virtual bool is_network() const = 0;
    // The file's path or the address; empty for memory.
    const std::string& location() const { return location_; }
    // For memory sources: the bytes; null otherwise.
    virtual const std::vector<uint8_t>* memory() const { return nullptr; }

protected:
    virtual int read_raw(uint8_t* buffer, int size) = 0;
    virtual int64_t seek_raw(int64_t offset) = 0;
    std::string location_;

private:
    std::vector<uint8_t> replay_;  // bytes handed back, next first
    size_t replay_offset_ = 0;
};

// True when the name starts with "http://" or "https://" (any case).
bool is_network_address(const std::string& name);
// True when the name starts with a URL scheme ("letters://").
bool has_url_scheme(const std::string& name);

// Opens a local file. Backslashes count as separators; when the exact name does not exist, each
// path component is matched without regard to case. ERR_FILE_NOTFOUND when nothing matches.
Result open_file_source(const std::string& utf8_name, std::unique_ptr<StreamSource>* out);
// A source reading the given bytes (taken over).
Result open_memory_source(std::vector<uint8_t> bytes, std::unique_ptr<StreamSource>* out);
// Connects to an http or https address. cancel, when set by another thread, ends a blocked
// connect or read with ERR_CANCELLED. buffer_size is the read buffer in bytes.
Result open_network_source(const std::string& url, const std::atomic<bool>* cancel, int buffer_size,
                           std::unique_ptr<StreamSource>* out);

// The kit's result for an FFmpeg error code met while reading a source.
Result result_from_av_error(int av_error, bool network);

}  // namespace audiokit
