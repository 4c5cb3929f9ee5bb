// Desktop thumbnail cache entries for tests: PNG files carrying the tEXt chunks the cache validates
// entries by, stored under the name the cache looks them up by.
#pragma once

#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/thumbnails.h"
#include "support/images/png_codec.h"
#include "support/text/md5.h"

// Writes a width x height PNG of one colour (red, 1, 2) to path and answers its bytes (empty when it
// cannot be written).
inline std::string one_colour_png(const std::string& path, int32_t width, int32_t height, uint8_t red) {
    ImageData image;
    if (!image.init(IMAGE_RGB, width, height)) return {};
    for (int32_t i = 0; i < image.byte_length; i += 3) {
        image.pixels[i] = red;
        image.pixels[i + 1] = 1;
        image.pixels[i + 2] = 2;
    }
    int32_t written = encode_png(path.c_str(), image);
    image.release_pixels();
    if (written != 0) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The PNG bytes with a tEXt chunk (keyword, value) per text inserted after the header chunk.
inline std::string png_with_texts(std::string png, const std::vector<std::pair<std::string, std::string>>& texts) {
    auto put32 = [](std::string* out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
    };
    std::string chunks;
    for (auto& [keyword, value] : texts) {
        std::string chunk = "tEXt" + keyword + std::string(1, '\0') + value;
        uint32_t crc = 0xFFFFFFFF;
        for (unsigned char c : chunk) {
            crc ^= c;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        put32(&chunks, static_cast<uint32_t>(chunk.size() - 4));
        chunks += chunk;
        put32(&chunks, ~crc);
    }
    png.insert(33, chunks);  // after the signature (8 bytes) and the header chunk (25)
    return png;
}

// The texts of a valid entry for the file: its address and its modification time.
inline std::vector<std::pair<std::string, std::string>> thumbnail_texts(const std::string& absolute_path) {
    struct stat info {};
    stat(absolute_path.c_str(), &info);
    return {{"Thumb::URI", thumbnail_file_uri(absolute_path)}, {"Thumb::MTime", std::to_string(info.st_mtime)}};
}

// Where the entry of the file lives in the cache folder (such as $XDG_CACHE_HOME) at a size folder
// ("normal", "large", ...).
inline std::string thumbnail_entry_path(const std::string& cache_home, const std::string& absolute_path,
                                        const char* size_folder) {
    std::string uri = thumbnail_file_uri(absolute_path);
    std::string digest = md5_hex_upper(uri.data(), uri.size());
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return cache_home + "/thumbnails/" + size_folder + "/" + digest + ".png";
}
