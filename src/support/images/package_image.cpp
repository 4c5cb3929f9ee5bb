// Reading and writing package images with the element coder of resource packages.
#include "support/images/package_image.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/core/text_codecs.h"
#include "support/images/apt1_codec.h"
#include "support/packages/ebml_stream.h"

namespace {

constexpr uint32_t kIdResource = 0x612D;
constexpr uint32_t kIdImage = 0x4E9A;
constexpr uint32_t kIdWidth = 0x82;
constexpr uint32_t kIdHeight = 0xDF;
constexpr uint32_t kIdFormat = 0xD5;
constexpr uint32_t kIdQuality = 0xD6;
constexpr uint32_t kIdData = 0x89;

// The GL pixel format stored for an image kind; 0 for kinds a package image cannot hold.
uint32_t gl_format_of(uint32_t kind) {
    switch (kind) {
    case IMAGE_GREY: return 6406;
    case IMAGE_RGB: return 6407;
    case IMAGE_RGBA: return 6408;
    default: return 0;
    }
}

// Reads the children of the Image master the reader has entered, keeping the last data element's
// bytes. False when a header cannot be read.
bool read_image_element(EbmlStream& reader, std::vector<uint8_t>* stream) {
    uint32_t id;
    uint64_t size;
    while (!reader.master_ended()) {
        if (ebml_read_element(reader, &id, &size) != 0) return false;
        if (id != kIdData) {
            reader.skip(size);
            continue;
        }
        // The payload is read into a buffer of its own size; a size past the input's end is cut there.
        size_t count = static_cast<size_t>(std::min<uint64_t>(size, reader.remaining()));
        stream->assign(count, 0);
        reader.read_bytes(stream->data(), count);
    }
    return true;
}

}  // namespace

int32_t qrl_image_write(const std::u16string& path, const ImageData& image, float quality) {
    quality = std::clamp(quality, 0.0f, 1.0f);
    uint32_t format = gl_format_of(image.kind);
    if (format == 0) return -1;
    std::vector<uint8_t> coded = apt_encode(image, quality);
    if (coded.empty()) return -1;

    std::string document;
    EbmlStream writer;
    writer.set_output(&document);
    writer.start_master(kIdResource);
    writer.start_master(kIdImage);
    writer.write_id(kIdWidth);
    writer.write_uint(static_cast<uint64_t>(image.width));
    writer.write_id(kIdHeight);
    writer.write_uint(static_cast<uint64_t>(image.height));
    writer.write_id(kIdFormat);
    writer.write_uint(format);
    writer.write_id(kIdQuality);
    writer.write_float(quality);
    writer.write_id(kIdData);
    writer.write_binary(coded.data(), coded.size());
    writer.end_master();
    writer.end_master();
    if (writer.status() != EbmlStream::kStatusGood) return -1;

    std::string file_name = wide_to_utf8_string(path);
    FILE* file = std::fopen(file_name.c_str(), "wb");
    if (!file) return -1;
    bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        std::remove(file_name.c_str());
        return -1;
    }
    return 0;
}

ImageData* qrl_image_read(const uint8_t* bytes, size_t length, int32_t max_width, int32_t max_height) {
    EbmlStream reader;
    if (!reader.set_input(bytes, length)) return nullptr;
    uint32_t id;
    uint64_t size;
    if (ebml_read_element(reader, &id, &size) != 0 || id != kIdResource) return nullptr;

    std::vector<uint8_t> stream;
    reader.enter_master(id, size);
    while (!reader.master_ended()) {
        if (ebml_read_element(reader, &id, &size) != 0) return nullptr;
        if (id != kIdImage) {
            reader.skip(size);
            continue;
        }
        reader.enter_master(id, size);
        if (!read_image_element(reader, &stream)) return nullptr;
    }
    if (stream.empty()) return nullptr;

    ImageData* image = apt_decode(stream.data(), stream.size(), nullptr);
    if (!image) return nullptr;
    if (!image->fit_within(std::max(max_width, 0), std::max(max_height, 0))) {
        image_data_destroy(image);
        return nullptr;
    }
    return image;
}
