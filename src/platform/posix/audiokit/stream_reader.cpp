/*
 * Gives the decoder and the playlist check one way to read bytes, whether they come from a file,
 * memory or the network. The public StreamSource calls serve bytes that were put back first and
 * then turn to read_raw and seek_raw of the concrete source. Reads return a count, 0 at the end or
 * a negative FFmpeg error, which result_from_av_error turns into a result code. The open functions
 * fill `out` only on success.
 */
#include "platform/posix/audiokit/stream_reader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/files/caseless_path.h"
#include "platform/files/system_path.h"
#include "support/core/text_codecs.h"

namespace audiokit {

namespace {

// Protocols a network source may use, also for redirects: nothing that reaches local files,
// devices or other programs.
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";
// How long a connect or read may block before the stream counts as broken (microseconds).
constexpr const char* kNetworkTimeoutUs = "20000000";

// The prefix must be lower case, since only the text is folded.
bool starts_with_caseless(const std::string& text, const char* prefix) {
    size_t n = strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Any failure of stat counts as absent, including a folder that may not be searched.
bool path_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Owns the descriptor from construction on and closes it when destroyed. The size is the one
// measured at opening.
class FileSource : public StreamSource {
public:
    FileSource(int fd, int64_t size, std::string path) : fd_(fd), size_(size) { location_ = std::move(path); }
    ~FileSource() override { close(fd_); }
    int64_t size() const override { return size_; }
    bool is_network() const override { return false; }

protected:
    int read_raw(uint8_t* buffer, int size) override {
        for (;;) {
            ssize_t n = ::read(fd_, buffer, static_cast<size_t>(size));
            if (n >= 0) return static_cast<int>(n);
            // A read interrupted by a signal is simply repeated; without that, a stray signal
            // would look like a broken file. Other errors are turned into FFmpeg's negative form.
            if (errno != EINTR) return AVERROR(errno);
        }
    }
    int64_t seek_raw(int64_t offset) override {
        off_t at = lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
        return at < 0 ? -1 : static_cast<int64_t>(at);
    }

private:
    int fd_;
    int64_t size_;
};

// Holds the bytes itself and exposes them through memory(), so tags can be read without moving the
// read position.
class MemorySource : public StreamSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    bool is_network() const override { return false; }
    const std::vector<uint8_t>* memory() const override { return &bytes_; }

protected:
    int read_raw(uint8_t* buffer, int size) override {
        // seek_raw keeps offset_ within the size, so this subtraction cannot wrap. At the end it
        // gives 0, which readers take as the end of the data.
        size_t n = std::min(static_cast<size_t>(size), bytes_.size() - offset_);
        memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<int>(n);
    }
    int64_t seek_raw(int64_t offset) override {
        // The size itself is a valid target: the next read then returns 0.
        if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return -1;
        offset_ = static_cast<size_t>(offset);
        return offset;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t offset_ = 0;
};

// Owns the connection and closes it when destroyed. Its size is always unknown (-1) and every seek
// is refused, so put_back is the only way to see bytes again.
class NetworkSource : public StreamSource {
public:
    NetworkSource(AVIOContext* io, std::string url) : io_(io) { location_ = std::move(url); }
    ~NetworkSource() override { avio_closep(&io_); }
    int64_t size() const override { return -1; }
    bool is_network() const override { return true; }

protected:
    int read_raw(uint8_t* buffer, int size) override {
        // A partial read returns what has arrived, so a slow stream still feeds the decoder.
        int n = avio_read_partial(io_, buffer, size);
        // A server that closes the connection ends the stream; FFmpeg reports that as an error
        // when no length was announced. Only a cancelled read stays an error.
        return n < 0 && n != AVERROR_EXIT ? 0 : n;
    }
    int64_t seek_raw(int64_t) override { return -1; }

private:
    AVIOContext* io_;
};

// FFmpeg calls this while it waits on the network; returning 1 makes the blocked call give up with
// AVERROR_EXIT. The flag is read through a bare pointer, so it must outlive the connection.
int interrupt_requested(void* opaque) {
    auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

// Returns put-back bytes without topping them up from the source, so a result may be shorter than
// asked for while more data follows. After a put_back of 16 bytes, a request for 4096 returns 16
// and the next one reads the source.
int StreamSource::read(uint8_t* buffer, int size) {
    if (size <= 0) return 0;
    if (replay_offset_ < replay_.size()) {
        size_t n = std::min(static_cast<size_t>(size), replay_.size() - replay_offset_);
        memcpy(buffer, replay_.data() + replay_offset_, n);
        replay_offset_ += n;
        if (replay_offset_ == replay_.size()) {
            replay_.clear();
            replay_offset_ = 0;
        }
        return static_cast<int>(n);
    }
    return read_raw(buffer, size);
}

// Repeats read until the buffer is full, because one read may return less. A total below `size`
// means the data ended; an error discards the count gathered so far.
int StreamSource::read_fully(uint8_t* buffer, int size) {
    int total = 0;
    while (total < size) {
        int n = read(buffer + total, size - total);
        if (n < 0) return n;
        if (n == 0) break;
        total += n;
    }
    return total;
}

// Places the bytes in front of put-back bytes not yet read again, so the order of the stream is
// kept: with "CD" still waiting, putting back "AB" makes the next reads give "ABCD".
void StreamSource::put_back(const uint8_t* bytes, size_t count) {
    std::vector<uint8_t> merged(bytes, bytes + count);
    merged.insert(merged.end(), replay_.begin() + static_cast<std::ptrdiff_t>(replay_offset_), replay_.end());
    replay_ = std::move(merged);
    replay_offset_ = 0;
}

int64_t StreamSource::seek(int64_t offset) {
    int64_t at = seek_raw(offset);
    if (at >= 0) {
        // Put-back bytes belong to the old position and would be wrong after a move. A failed seek
        // keeps them, so reading can go on where it was.
        replay_.clear();
        replay_offset_ = 0;
    }
    return at;
}

bool is_network_address(const std::string& name) {
    return starts_with_caseless(name, "http://") || starts_with_caseless(name, "https://");
}

bool has_url_scheme(const std::string& name) {
    size_t colon = name.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = name[i];
        if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return isalpha(static_cast<unsigned char>(name[0])) != 0;
}

Result open_file_source(const std::string& utf8_name, std::unique_ptr<StreamSource>* out) {
    if (utf8_name.empty()) return ERR_FILE_NOTFOUND;
    // A backslash is a folder separator unless it is part of an existing name (system_path).
    std::u16string name = utf8_string_to_wide(utf8_name);
    std::string path = system_path(name);
    // The exact name is tried first, so the search that ignores case runs only when it is needed
    // and cannot replace an exact match.
    if (!path_exists(path)) {
        std::u16string matched = find_path_ignoring_case(name);
        if (matched.empty()) return ERR_FILE_NOTFOUND;
        path = system_path(matched);
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERR_FILE_NOTFOUND : ERR_FILE_BAD;
    struct stat st;
    // Checks the opened descriptor rather than the path, so the answer and the size belong to the
    // very file that will be read. Folders and devices are refused, and the descriptor is closed
    // here because no FileSource owns it yet.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ERR_FILE_BAD;
    }
    *out = std::make_unique<FileSource>(fd, static_cast<int64_t>(st.st_size), path);
    return OK;
}

Result open_memory_source(std::vector<uint8_t> bytes, std::unique_ptr<StreamSource>* out) {
    *out = std::make_unique<MemorySource>(std::move(bytes));
    return OK;
}

// Connects on the calling thread and blocks until the server answers, the time runs out or
// `cancel` becomes true.
Result open_network_source(const std::string& url, const std::atomic<bool>* cancel, int buffer_size,
                           std::unique_ptr<StreamSource>* out) {
    if (!is_network_address(url)) return ERR_NET_URL;
    // Sounds may open on several threads at once; call_once makes the others wait until the
    // network setup has finished.
    static std::once_flag network_started;
    std::call_once(network_started, [] { avformat_network_init(); });

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kNetworkProtocols, 0);
    av_dict_set(&options, "rw_timeout", kNetworkTimeoutUs, 0);
    av_dict_set(&options, "timeout", kNetworkTimeoutUs, 0);
    // Zero or a negative size leaves FFmpeg's own buffer size in force.
    if (buffer_size > 0) av_dict_set_int(&options, "buffer_size", buffer_size, 0);
    AVIOInterruptCB interrupt{interrupt_requested, const_cast<std::atomic<bool>*>(cancel)};
    AVIOContext* io = nullptr;
    int rc = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    // avio_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        // Once cancelled, whatever error the connect ended with is reported as ERR_CANCELLED, not
        // as a network fault.
        if (cancel && cancel->load()) return ERR_CANCELLED;
        return result_from_av_error(rc, true);
    }
    *out = std::make_unique<NetworkSource>(io, url);
    return OK;
}

// The same system error means different things by source: ETIMEDOUT gives ERR_NET_TIMEOUT for a
// network stream but ERR_FILE_BAD for a file. Codes not listed become a connection error or a bad
// file in the same way.
Result result_from_av_error(int av_error, bool network) {
    switch (av_error) {
        case AVERROR_EXIT: return ERR_CANCELLED;
        case AVERROR_EOF: return ERR_FILE_EOF;
        case AVERROR_PROTOCOL_NOT_FOUND: return ERR_NET_URL;
        case AVERROR_INVALIDDATA: return ERR_FORMAT;
        case AVERROR_DECODER_NOT_FOUND:
        case AVERROR_DEMUXER_NOT_FOUND:
        case AVERROR_STREAM_NOT_FOUND: return ERR_FORMAT;
        case AVERROR_HTTP_BAD_REQUEST:
        case AVERROR_HTTP_UNAUTHORIZED:
        case AVERROR_HTTP_FORBIDDEN:
        case AVERROR_HTTP_NOT_FOUND:
        case AVERROR_HTTP_OTHER_4XX:
        case AVERROR_HTTP_SERVER_ERROR: return ERR_NET_HTTP;
        case AVERROR(ETIMEDOUT): return network ? ERR_NET_TIMEOUT : ERR_FILE_BAD;
        case AVERROR(EINVAL): return network ? ERR_NET_URL : ERR_FILE_BAD;  // e.g. a redirect to a refused protocol
        case AVERROR(ENOMEM): return ERR_MEMORY;
        default: return network ? ERR_NET_CONNECT : ERR_FILE_BAD;
    }
}

}  // namespace audiokit
