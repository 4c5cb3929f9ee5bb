/*
 * Keeps an index from key to downloaded file, in memory and in one index file inside the cache
 * folder. The constructor creates the folder and reads the index; each newly added key rewrites
 * the whole file. Values enter the index only if they have the exact form make_file_name produces,
 * both when added and when read back, so find answers only such paths or an empty text.
 */
#include "host/assets/disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/known_folders.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/random_bytes.h"

namespace {

constexpr char16_t kAlphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kRandomLength = 15;
constexpr char16_t kFilePrefix[] = u"quorel_";

std::string utf8(const std::u16string& text) { return wide_to_utf8_string(text); }

bool file_exists(const std::u16string& path) {
    struct stat info;
    return stat(utf8(path).c_str(), &info) == 0;
}

// Big-endian reads over the index file's bytes; a read past the end throws "Read past EOF".
struct IndexReader {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;

    uint32_t word() {
        // at never passes the end, so this subtraction cannot wrap around.
        if (bytes.size() - at < 4) throw "Read past EOF";
        uint32_t v = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
                     bytes[at + 3];
        at += 4;
        return v;
    }
    std::u16string text() {
        uint32_t length = word();
        // The length is checked before anything is built from it. The bytes 00 00 00 02 61 62 give
        // "ab" and move at forward by 6.
        if (bytes.size() - at < length) throw "Read past EOF";
        std::u16string out(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
        at += length;
        return out;
    }
};

void put_word(std::string* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// False when a code unit does not fit the index's one byte per unit.
bool put_text(std::string* out, const std::u16string& text) {
    // The whole text is tested before anything is appended, so a rejected text leaves out
    // unchanged.
    for (char16_t c : text)
        if (c > 0xFF) return false;
    put_word(out, static_cast<uint32_t>(text.size()));
    for (char16_t c : text) out->push_back(static_cast<char>(c));
    return true;
}

}  // namespace

std::u16string DiskCache::folder_for(const std::u16string& name) {
    std::u16string folder = special_folder_path(0) + u"/" + name;
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return folder;
}

DiskCache::DiskCache(const std::u16string& folder) : folder_(folder) {
    if (folder_.empty() || folder_.back() != u'/') folder_ += u'/';
    make_directory_path(folder_.substr(0, folder_.size() - 1));
    read_index();
}

bool DiskCache::owns_file(const std::u16string& path) const {
    std::u16string start = folder_ + kFilePrefix;
    // The length must match exactly and the 15 characters after the prefix must be ASCII letters
    // or digits, so a further slash or dot in that part is refused.
    if (path.size() != start.size() + kRandomLength || path.compare(0, start.size(), start) != 0) return false;
    for (size_t i = start.size(); i < path.size(); ++i) {
        char16_t c = path[i];
        bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum) return false;
    }
    return true;
}

std::u16string DiskCache::find(const std::u16string& key) {
    MutexGuard hold(lock_);
    auto found = index_.find(key);
    return found == index_.end() ? std::u16string() : found->second;
}

void DiskCache::add(const std::u16string& key, const std::u16string& value) {
    MutexGuard hold(lock_);
    if (!owns_file(value)) return;
    // emplace keeps the value of a key already present, and then nothing is written.
    if (index_.emplace(key, value).second) write_index();
}

std::u16string DiskCache::make_file_name() {
    for (;;) {
        unsigned char drawn[kRandomLength];
        random_bytes(sizeof drawn, drawn);
        std::u16string name = folder_ + kFilePrefix;
        // The remainder is 0 to 61, which covers the letters and digits but not the array's
        // closing null: 61 gives '9', 62 gives 'a' again.
        for (unsigned char b : drawn) name += kAlphabet[b % 62];
        if (!file_exists(name)) return name;
    }
}

int DiskCache::read_index() {
    MutexGuard hold(lock_);
    std::u16string path = index_path();
    struct stat info;
    if (stat(utf8(path).c_str(), &info) != 0) return -1;
    // A missing index file returns earlier and leaves the index as it was; from here on the old
    // content is gone, and a later failure keeps just the records read before it.
    index_.clear();
    if (info.st_size == 0) return 0;
    std::FILE* in = std::fopen(utf8(path).c_str(), "rb");
    if (!in) {
        log_printf(LOG_WARN, "error opening '%s' for reading, (%s)", utf8(path).c_str(), std::strerror(errno));
        return -1;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) {
        log_printf(LOG_WARN, "error reading '%s', (%s)", utf8(path).c_str(), "short read");
        return -1;
    }
    IndexReader reader{bytes};
    try {
        int32_t count = static_cast<int32_t>(reader.word());
        for (int32_t i = 0; i < count; ++i) {
            std::u16string key = reader.text();
            std::u16string value = reader.text();
            // The two words that end each record are not used, but must be read to reach the next
            // record. A record whose value is refused is read in full for the same reason.
            reader.word();
            reader.word();
            if (owns_file(value)) index_.emplace(key, value);  // the first record of a key wins
        }
    } catch (const char* error) {
        log_printf(LOG_WARN, "error reading '%s', (%s)", utf8(path).c_str(), error);
        return -1;
    }
    return 0;
}

bool DiskCache::write_index() {
    // add already holds lock_ when it calls this, so the mutex must be a recursive one.
    MutexGuard hold(lock_);
    std::string records;
    uint32_t count = 0;
    for (const auto& [key, value] : index_) {
        std::string record;
        if (!put_text(&record, key) || !put_text(&record, value)) continue;  // not codable: not kept
        put_word(&record, 0);
        put_word(&record, 0);
        records += record;
        ++count;
    }
    std::string file;
    // The count goes first in the file but is known only after the loop, since records that cannot
    // be coded are left out of it.
    put_word(&file, count);
    file += records;
    std::string path = utf8(index_path());
    // The new index is written beside the old one and renamed over it, so a failed write leaves
    // the old file in place.
    std::string temporary = path + ".new";
    // Private to the user (0600), like the downloads it lists.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* out = fd < 0 ? nullptr : fdopen(fd, "wb");
    // Once fdopen succeeds, fclose closes the descriptor too; only when it fails must fd be closed
    // here.
    if (fd >= 0 && !out) close(fd);
    bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that it runs even after a short write, and its result counts because
    // buffered bytes may only reach the file now.
    if (out) ok = std::fclose(out) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        log_printf(LOG_WARN, "error writing '%s', (%s)", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
    }
    return ok;
}
