// TGA decoding and encoding.
//
// Invariant: the reader's cursor never passes the end of the input and the writer's never passes the
// end of the pixel array; a run-length packet that reaches past the image is cut at the image's end.
#include "support/images/tga_codec.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "support/images/image_data.h"

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr uint64_t kMaxPixelsPerByte = 128;  // one run-length packet of two bytes or more: 128 pixels
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopFirst = 0x20;

struct TgaHeader {
    uint8_t id_length, colour_map_type, image_type;
    uint16_t map_first, map_length;
    uint8_t map_entry_size;
    uint16_t width, height;
    uint8_t pixel_depth, descriptor;
};

uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put_u16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// The header fields of the first 18 bytes (the caller has checked there are 18).
TgaHeader read_header(const uint8_t* p) {
    return {p[0], p[1], p[2], read_u16(p + 3), read_u16(p + 5), p[7], read_u16(p + 12), read_u16(p + 14), p[16], p[17]};
}

// Converts one stored pixel of `depth` bits (blue first, 15/16-bit as 5-5-5 little-endian) into
// `out_bytes` bytes of grey (1), RGB (3) or RGBA (4).
void convert_pixel(const uint8_t* in, int depth, uint8_t* out, int out_bytes) {
    switch (depth) {
        case 8: out[0] = in[0]; break;
        case 15:
        case 16: {
            uint32_t v = read_u16(in);
            out[0] = static_cast<uint8_t>((v >> 7) & 0xF8);
            out[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
            out[2] = static_cast<uint8_t>((v & 0x1F) << 3);
            break;
        }
        default:
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (depth == 32) out[3] = in[3];
            break;
    }
    if (out_bytes == 4 && depth != 32) out[3] = 255;
}

// Where decoded pixels come from: the pixel bytes directly, or indices looked up in a colour map.
struct PixelSource {
    int in_bytes;                  // bytes per stored pixel
    int depth;                     // bits of a stored pixel, or of a map entry for mapped images
    int out_bytes;                 // bytes per decoded pixel
    const uint8_t* map = nullptr;  // colour map entries (each (depth + 7) / 8 bytes), or null
    uint32_t map_first = 0, map_length = 0;
    bool grey_alpha = false;       // 16-bit grey pixels: a grey byte, then an alpha byte

    // Writes the decoded form of the stored pixel at `in` to `out`; a map index outside the map gives
    // black (and opaque when the map has alpha).
    void decode(const uint8_t* in, uint8_t* out) const {
        if (grey_alpha) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = in[1];
            return;
        }
        if (!map) return convert_pixel(in, depth, out, out_bytes);
        uint32_t index = in[0];
        if (index < map_first || index - map_first >= map_length) {
            std::memset(out, 0, static_cast<size_t>(out_bytes));
            if (out_bytes == 4) out[3] = 255;
            return;
        }
        convert_pixel(map + (index - map_first) * static_cast<size_t>((depth + 7) / 8), depth, out, out_bytes);
    }
};

// Fills `out` (count pixels) from the stored pixels at data[pos, size): one after the other, or in
// run-length packets. Stops when the output is full or the input ends; the rest stays as it was.
void decode_pixels(const uint8_t* data, size_t size, size_t pos, bool run_length, const PixelSource& source,
                   uint8_t* out, size_t count) {
    size_t in_bytes = static_cast<size_t>(source.in_bytes);
    size_t out_bytes = static_cast<size_t>(source.out_bytes);
    size_t done = 0;
    while (done < count && pos < size) {
        size_t literal = 1, repeat = 1;
        if (run_length) {
            uint8_t packet = data[pos++];
            if (packet & 0x80)
                repeat = (packet & 0x7Fu) + 1;
            else
                literal = packet + 1u;
        }
        for (size_t i = 0; i < literal && done < count; ++i) {
            if (size - pos < in_bytes) return;
            uint8_t* first = out + done * out_bytes;
            source.decode(data + pos, first);
            pos += in_bytes;
            ++done;
            for (size_t r = 1; r < repeat && done < count; ++r, ++done)
                std::memcpy(out + done * out_bytes, first, out_bytes);
        }
    }
    assert(done <= count);
}

// Reverses the order of the stored rows.
void flip_rows(ImageData* image) {
    size_t row = static_cast<size_t>(image->width) * image->bytes_per_pixel;
    std::vector<uint8_t> swap(row);
    for (int32_t top = 0, bottom = image->height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image->pixels + static_cast<size_t>(top) * row;
        uint8_t* b = image->pixels + static_cast<size_t>(bottom) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

// Reverses the order of the pixels within each row.
void flip_columns(ImageData* image) {
    size_t bpp = static_cast<size_t>(image->bytes_per_pixel);
    for (int32_t y = 0; y < image->height; ++y) {
        uint8_t* row = image->pixels + static_cast<size_t>(y) * image->width * bpp;
        for (int32_t left = 0, right = image->width - 1; left < right; ++left, --right)
            for (size_t c = 0; c < bpp; ++c) std::swap(row[left * bpp + c], row[right * bpp + c]);
    }
}

// True when the bytes were all written.
bool write_all(FILE* file, const uint8_t* bytes, size_t length) {
    return std::fwrite(bytes, 1, length, file) == length;
}

}  // namespace

ImageData* decode_tga(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h) {
    if (size < kHeaderBytes) return nullptr;
    TgaHeader header = read_header(data);
    uint8_t type = header.image_type;
    bool known_type = (type >= 1 && type <= 3) || (type >= 9 && type <= 11);
    if (!known_type || header.width == 0 || header.height == 0 || header.pixel_depth == 0 || header.map_length > 256)
        return nullptr;

    PixelSource source{};
    source.in_bytes = (header.pixel_depth + 7) / 8;
    source.depth = header.pixel_depth;
    size_t pos = kHeaderBytes + header.id_length;
    bool colour_mapped = (type == 1 || type == 9) && header.colour_map_type != 0;
    if (header.colour_map_type != 0) {
        // The map's entries are skipped by their real size, whether or not they are used.
        uint8_t entry = header.map_entry_size;
        if (entry != 15 && entry != 16 && entry != 24 && entry != 32) return nullptr;
        size_t map_bytes = static_cast<size_t>(header.map_length) * ((entry + 7) / 8);
        if (pos > size || size - pos < map_bytes) return nullptr;
        if (colour_mapped) {
            if (header.pixel_depth != 8) return nullptr;
            source.map = data + pos;
            source.map_first = header.map_first;
            source.map_length = header.map_length;
            source.depth = entry;
        }
        pos += map_bytes;
    }
    // Grey images (types 3 and 11) of 16 bits hold grey and alpha, not 5-5-5 colour.
    source.grey_alpha = (type == 3 || type == 11) && header.pixel_depth == 16;
    uint32_t kind;
    switch (source.depth) {
        case 8: kind = IMAGE_GREY; break;
        case 15:
        case 16: kind = source.grey_alpha ? IMAGE_RGBA : IMAGE_RGB; break;
        case 24: kind = IMAGE_RGB; break;
        case 32: kind = IMAGE_RGBA; break;
        default: return nullptr;
    }
    source.out_bytes = image_bytes_per_pixel(kind);

    uint64_t pixel_count = static_cast<uint64_t>(header.width) * header.height;
    if (pos >= size || pixel_count > (size - pos) * kMaxPixelsPerByte) return nullptr;
    auto* image = new (std::nothrow) ImageData;
    if (!image) return nullptr;
    if (!image->init(kind, header.width, header.height) || !image->pixels) {
        image_data_destroy(image);
        return nullptr;
    }
    std::memset(image->pixels, 0, static_cast<size_t>(image->byte_length));
    decode_pixels(data, size, pos, type >= 9, source, image->pixels, static_cast<size_t>(pixel_count));

    if (header.descriptor & kRightToLeft) flip_columns(image);
    if (header.descriptor & kTopFirst) flip_rows(image);
    image->fit_within(max_w, max_h);
    if (image->kind == IMAGE_GREY) {
        image->grey_to_rgb();
        if (image->kind != IMAGE_RGB) {  // no memory for the RGB array
            image_data_destroy(image);
            return nullptr;
        }
    }
    return image;
}

int32_t encode_tga(const char* path, const ImageData& image) {
    bool known_kind = image.kind == IMAGE_GREY || image.kind == IMAGE_RGB || image.kind == IMAGE_BGR ||
                      image.kind == IMAGE_RGBA;
    if (!known_kind || image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF ||
        !image.pixels)
        return -1;
    assert(image.byte_length == image.width * image.height * image.bytes_per_pixel);

    uint8_t header[kHeaderBytes] = {};
    header[2] = image.kind == IMAGE_GREY ? 3 : 2;
    put_u16(header + 12, static_cast<uint32_t>(image.width));
    put_u16(header + 14, static_cast<uint32_t>(image.height));
    header[16] = static_cast<uint8_t>(image.bytes_per_pixel * 8);
    header[17] = image.kind == IMAGE_RGBA ? 8 : 0;  // alpha bits; bottom-left origin

    FILE* file = std::fopen(path, "wb");
    if (!file) return -1;
    bool written = write_all(file, header, sizeof header);
    size_t bpp = static_cast<size_t>(image.bytes_per_pixel);
    size_t row_bytes = static_cast<size_t>(image.width) * bpp;
    std::vector<uint8_t> row(row_bytes);
    for (int32_t y = 0; written && y < image.height; ++y) {
        const uint8_t* in = image.pixels + static_cast<size_t>(y) * row_bytes;
        std::memcpy(row.data(), in, row_bytes);
        // The file stores blue first: RGB and RGBA swap red and blue; grey and BGR go as they are.
        if (image.kind == IMAGE_RGB || image.kind == IMAGE_RGBA)
            for (size_t x = 0; x < row_bytes; x += bpp) std::swap(row[x], row[x + 2]);
        written = write_all(file, row.data(), row_bytes);
    }
    if (std::fclose(file) != 0) written = false;
    if (!written) std::remove(path);
    return written ? 0 : -1;
}
