// The APT1 container: the stream header, the working buffer padded to whole coarse blocks, the
// channel placement of each pixel format, the passes in order, and the crop to the real size; plus
// the codec lock that serialises every decode and encode.
//
// Invariant: the padded working buffer is the only allocation sized by the stream, and its size is
// checked against the codec's limits in 64-bit arithmetic before it is made.
#include "support/images/apt1_codec.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/images/apt1_encoder.h"
#include "support/images/apt1_prediction.h"
#include "support/images/apt1_stream.h"
#include "support/images/apt1_transform.h"

namespace {

constexpr uint32_t kFormatAlpha = 6406, kFormatRgb = 6407, kFormatRgba = 6408, kFormatLuminance = 6409;

// The codec lock, made on first use by either side.
std::mutex& codec_lock() {
    static std::mutex lock;
    return lock;
}

struct TrackedFree {
    void operator()(uint8_t* block) const { tracked_free(block, __FILE__); }
};
using TrackedBuffer = std::unique_ptr<uint8_t, TrackedFree>;

uint32_t padded(uint32_t size, uint32_t multiple) { return (size + multiple - 1) / multiple * multiple; }

// True when an image of the size fits the codec's limits.
bool size_fits(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kAptMaxSide || height > kAptMaxSide) return false;
    return static_cast<uint64_t>(padded(width, 128)) * padded(height, 64) <= kAptMaxPaddedSamples;
}

// The planes of one pass over the working buffer.
AptPlanes pass_planes(uint8_t* buffer, uint32_t padded_width, uint32_t padded_height, int stride, int channels,
                      const int offsets[3]) {
    AptPlanes planes;
    planes.data = buffer;
    planes.width = static_cast<int>(padded_width);
    planes.height = static_cast<int>(padded_height);
    planes.stride = stride;
    planes.channels = channels;
    for (int c = 0; c < 3; ++c) planes.offset[c] = offsets[c];
    return planes;
}

// Decodes under the codec lock; AptError and allocation failures propagate to the caller.
ImageData* decode_locked(const uint8_t* bytes, size_t length, float* quality) {
    AptReader reader(bytes, length);
    uint8_t magic[4];
    for (uint8_t& byte : magic) byte = reader.byte();
    if (std::memcmp(magic, "APT1", 4) != 0) return nullptr;
    const uint32_t format = reader.u32();
    reader.byte();  // bits per sample, always 8
    const uint8_t quality_byte = reader.byte();
    const uint32_t height = reader.u32();
    const uint32_t width = reader.u32();
    if (quality) *quality = static_cast<float>(quality_byte / 100.0);

    int stride, kind;
    int colour_offsets[3], alpha_offsets[3] = {3, 3, 3};
    switch (format) {
        case kFormatAlpha:
        case kFormatLuminance: stride = 1, kind = IMAGE_GREY, colour_offsets[0] = colour_offsets[1] = colour_offsets[2] = 0; break;
        case kFormatRgb: stride = 3, kind = IMAGE_RGB; break;
        case kFormatRgba: stride = 4, kind = IMAGE_RGBA; break;
        default: return nullptr;
    }
    if (stride > 1) colour_offsets[0] = 1, colour_offsets[1] = 0, colour_offsets[2] = 2;
    if (!size_fits(width, height)) throw AptError("Bad image size");
    const uint32_t padded_width = padded(width, 128), padded_height = padded(height, 64);
    const size_t padded_bytes = static_cast<size_t>(padded_width) * padded_height * stride;
    TrackedBuffer buffer(static_cast<uint8_t*>(tracked_calloc(padded_bytes, 1, __FILE__, __LINE__)));
    if (!buffer) throw std::bad_alloc();

    const int passes = format == kFormatRgba ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        AptPassHeader header = apt_read_pass_header(reader);
        AptPlanes planes = pass_planes(buffer.get(), padded_width, padded_height, stride, header.channels,
                                       pass == 0 ? colour_offsets : alpha_offsets);
        apt_decode_pass_data(reader, header, planes);
        apt_inverse_transform(header, planes, static_cast<int>(width), static_cast<int>(height));
        reader.realign();
    }

    if (width != padded_width || height != padded_height) {
        const size_t row = static_cast<size_t>(width) * stride;
        TrackedBuffer cropped(static_cast<uint8_t*>(tracked_malloc(row * height, __FILE__, __LINE__)));
        if (!cropped) throw std::bad_alloc();
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(cropped.get() + y * row, buffer.get() + static_cast<size_t>(y) * padded_width * stride, row);
        buffer = std::move(cropped);
    }
    auto* image = new ImageData;
    if (!image->init(static_cast<uint32_t>(kind), static_cast<int32_t>(width), static_cast<int32_t>(height),
                     buffer.get())) {
        delete image;
        throw AptError("Bad image size");
    }
    image->owns_pixels = 1;
    buffer.release();
    return image;
}

}  // namespace

ImageData* apt_decode(const uint8_t* bytes, size_t length, float* quality) {
    if (!bytes && length > 0) return nullptr;
    std::lock_guard<std::mutex> hold(codec_lock());
    try {
        // A private copy: the caller's bytes may belong to a buffer another thread releases.
        std::vector<uint8_t> copy(bytes, bytes + length);
        return decode_locked(copy.data(), copy.size(), quality);
    } catch (const AptError& error) {
        log_printf(LOG_WARN, "An exception occurred %s", error.what());
    } catch (const std::bad_alloc&) {
        log_printf(LOG_WARN, "An exception occurred %s", "Out of memory");
    }
    return nullptr;
}

std::vector<uint8_t> apt_encode(const ImageData& image, float quality) {
    std::lock_guard<std::mutex> hold(codec_lock());
    uint32_t format;
    int stride;
    switch (image.kind) {
        case IMAGE_GREY: format = kFormatAlpha, stride = 1; break;
        case IMAGE_RGB: format = kFormatRgb, stride = 3; break;
        case IMAGE_RGBA: format = kFormatRgba, stride = 4; break;
        default: return {};
    }
    if (!(quality >= 0.0f && quality <= 1.0f)) return {};
    if (image.width <= 0 || image.height <= 0 || !image.pixels) return {};
    const uint32_t width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
    if (!size_fits(width, height) || image.bytes_per_pixel != stride ||
        static_cast<int64_t>(image.byte_length) != static_cast<int64_t>(width) * height * stride)
        return {};
    const int quality_byte = static_cast<int>(quality * 100.0);

    try {
        AptWriter writer;
        for (char c : {'A', 'P', 'T', '1'}) writer.byte(static_cast<uint8_t>(c));
        writer.u32(format);
        writer.byte(8);
        writer.byte(static_cast<uint8_t>(quality_byte));
        writer.u32(height);
        writer.u32(width);

        // The padded copy: each row's last pixel repeated to the padded width, the last row repeated
        // to the padded height. The image itself is never changed, so it is always copied.
        const uint32_t padded_width = padded(width, 128), padded_height = padded(height, 64);
        const size_t row = static_cast<size_t>(padded_width) * stride;
        std::vector<uint8_t> work(row * padded_height);
        for (uint32_t y = 0; y < padded_height; ++y) {
            uint8_t* out = work.data() + y * row;
            if (y >= height) {
                std::memcpy(out, out - row, row);
                continue;
            }
            const uint8_t* in = image.pixels + static_cast<size_t>(y) * width * stride;
            std::memcpy(out, in, static_cast<size_t>(width) * stride);
            for (uint32_t x = width; x < padded_width; ++x) std::memcpy(out + x * stride, in + (width - 1) * stride, stride);
        }

        AptEncoderMaps maps;
        maps.reset(static_cast<size_t>(padded_width) * padded_height);
        const int colour_offsets[3] = {stride > 1 ? 1 : 0, 0, stride > 1 ? 2 : 0};
        const int alpha_offsets[3] = {3, 3, 3};
        AptPlanes colour = pass_planes(work.data(), padded_width, padded_height, stride, stride > 1 ? 3 : 1, colour_offsets);
        apt_encode_pass(writer, colour, image.width, image.height, quality_byte, maps);
        if (stride == 4) {
            maps.reset(static_cast<size_t>(padded_width) * padded_height);
            AptPlanes alpha = pass_planes(work.data(), padded_width, padded_height, stride, 1, alpha_offsets);
            apt_encode_pass(writer, alpha, image.width, image.height, quality_byte, maps);
        }
        return std::move(writer.bytes());
    } catch (const std::bad_alloc&) {
        return {};
    }
}
