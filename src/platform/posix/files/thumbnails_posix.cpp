// Thumbnails from the freedesktop thumbnail cache and folder icons from the icon themes.
//
// Cache entries live in $XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large} (up to 128, 256,
// 512 and 1024 pixels) as PNG files named by the MD5 of the file's URI; an entry counts only when its
// "Thumb::URI" text names the file and its "Thumb::MTime" text equals the file's modification time.
#include "platform/files/thumbnails.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/known_folders.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"
#include "support/images/png_codec.h"
#include "support/text/md5.h"

namespace {

struct CacheSize {
    const char* folder;
    int32_t pixels;
};
constexpr CacheSize kCacheSizes[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

// The whole file, or false when it cannot be read.
bool read_whole_file(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

uint32_t big_endian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The value of the PNG's tEXt chunk with the keyword, walking the chunks by their lengths and never
// past the bytes; empty when there is none.
std::string png_text(const std::vector<uint8_t>& png, const std::string& keyword) {
    size_t at = 8;  // after the signature
    while (at + 12 <= png.size()) {
        uint32_t length = big_endian32(&png[at]);
        if (length > png.size() - at - 12) break;
        const uint8_t* type = &png[at + 4];
        const uint8_t* data = &png[at + 8];
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "tEXt", 4) == 0 && length > keyword.size() &&
            std::memcmp(data, keyword.data(), keyword.size()) == 0 && data[keyword.size()] == 0) {
            const char* value = reinterpret_cast<const char*>(data + keyword.size() + 1);
            return std::string(value, length - keyword.size() - 1);
        }
        at += 12 + static_cast<size_t>(length);
    }
    return {};
}

// The cache folders to try for a size: the smallest that holds it first, then the larger ones, then
// the smaller ones from the largest down.
std::vector<const CacheSize*> cache_order(int32_t size) {
    std::vector<const CacheSize*> order;
    size_t first = 0;
    while (first + 1 < std::size(kCacheSizes) && kCacheSizes[first].pixels < size) ++first;
    for (size_t i = first; i < std::size(kCacheSizes); ++i) order.push_back(&kCacheSizes[i]);
    for (size_t i = first; i-- > 0;) order.push_back(&kCacheSizes[i]);
    return order;
}

// The valid cache entry of the file, decoded; null when there is none.
ImageData* cached_thumbnail(const std::string& path, int64_t modified, int32_t width, int32_t height) {
    std::string cache = xdg_base_folder("XDG_CACHE_HOME", "/.cache");
    if (cache.empty()) return nullptr;
    std::string uri = thumbnail_file_uri(path);
    std::string file_name = md5_hex_upper(uri.data(), uri.size());
    std::transform(file_name.begin(), file_name.end(), file_name.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    file_name += ".png";
    for (const CacheSize* size : cache_order(std::max(width, height))) {
        std::vector<uint8_t> png;
        if (!read_whole_file(cache + "/thumbnails/" + size->folder + "/" + file_name, &png)) continue;
        if (png_text(png, "Thumb::URI") != uri) continue;
        if (png_text(png, "Thumb::MTime") != std::to_string(modified)) continue;
        if (ImageData* image = decode_png(png.data(), png.size(), width, height)) return image;
    }
    return nullptr;
}

// The folders icon themes are looked for in: the user's data folder, then $XDG_DATA_DIRS
// (/usr/local/share and /usr/share by default), each with "/icons".
std::vector<std::string> icon_folders() {
    std::vector<std::string> folders;
    std::string user = xdg_base_folder("XDG_DATA_HOME", "/.local/share");
    if (!user.empty()) folders.push_back(user + "/icons");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(':', start), list.size());
        std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') folders.push_back(dir + "/icons");
        start = end + 1;
    }
    return folders;
}

// The folder icon of the first theme that has one as PNG, at the smallest size that holds the
// request, else the largest; null when no theme has one.
ImageData* folder_icon(int32_t width, int32_t height) {
    static const int32_t kIconSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
    static const char* const kThemes[] = {"Adwaita", "hicolor"};
    static const char* const kNames[] = {"folder", "inode-directory"};
    int32_t wanted = std::max(width, height);
    for (const std::string& base : icon_folders()) {
        for (const char* theme : kThemes) {
            for (const char* name : kNames) {
                std::string best;
                int32_t best_size = 0;
                for (int32_t size : kIconSizes) {
                    std::string path = base + "/" + theme + "/" + std::to_string(size) + "x" + std::to_string(size) +
                                       "/places/" + name + ".png";
                    struct stat info;
                    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
                    bool better = best.empty() || (best_size < wanted && size > best_size);
                    if (better) {
                        best = path;
                        best_size = size;
                    }
                }
                std::vector<uint8_t> png;
                if (best.empty() || !read_whole_file(best, &png)) continue;
                if (ImageData* image = decode_png(png.data(), png.size(), width, height)) return image;
            }
        }
    }
    return nullptr;
}

ImageData* thumbnail_of(const std::u16string& name, int32_t width, int32_t height) {
    std::u16string absolute = full_path(name);
    if (absolute.empty()) return nullptr;
    std::string path = wide_to_utf8_string(absolute);
    if (path_is_directory(absolute)) return folder_icon(width, height);
    int64_t modified = file_modification_time(absolute);
    if (modified < 0) return nullptr;
    if (ImageData* image = cached_thumbnail(path, modified, width, height)) return image;
    // No cache entry: an image file is its own picture.
    std::vector<uint8_t> bytes;
    if (!is_image_extension(absolute) || !read_whole_file(path, &bytes)) return nullptr;
    return load_image_from_memory(absolute, bytes.data(), bytes.size(), width, height);
}

}  // namespace

std::string thumbnail_file_uri(const std::string& absolute_path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : absolute_path) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::strchr("-_.!~*'()/:@&=+$,", c) != nullptr;
        if (keep && c != 0) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

ImageData* thumbnail_image(const std::u16string& name, int32_t width, int32_t height) {
    if (width <= 0) width = 256;
    if (height <= 0) height = 256;
    try {
        return thumbnail_of(name, width, height);
    } catch (const std::exception&) {
        log_printf(LOG_ERROR, "Exception caught loading thumbnail '%ls'", name.c_str());
        return nullptr;
    }
}
