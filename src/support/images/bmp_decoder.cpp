// The BMP decoder. Headers are read as little-endian fields; the file signature is not looked at.
// The information header's size tells where its palette starts: right after it, whatever the
// version (40 bytes, the later 52, 56, 108 and 124 and the 64 of OS/2), four bytes an entry, as many
// as its colours-used field gives (all that the depth allows when it is 0); the 12-byte header of
// the oldest files has 16-bit sizes and three bytes an entry, all that the depth allows. A size
// field that names no header (below 40, or reaching past the pixel data) is read as 40, as writers
// that leave it wrong mean.
// Every read goes through a bounds check against the byte count, and the image is only allocated
// once the bytes are known to be able to fill it (uncompressed) or to describe it (run-length coded:
// at most 255 pixels per two bytes). Pixels that run-length data leaves out (end of row, delta moves,
// an early end) are black, as the array is cleared first.
#include "support/images/bmp_decoder.h"

#include <cassert>
#include <cstring>
#include <memory>

#include "support/images/imaging_kit.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kCoreHeaderBytes = 12;    // the oldest header: 16-bit sizes, no compression
constexpr size_t kColoursUsedOffset = 46;  // in the information header (not in the oldest)

uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct ImageDeleter {
    void operator()(ImageData* image) const { image_data_destroy(image); }
};
using ImagePtr = std::unique_ptr<ImageData, ImageDeleter>;

// The palette as red, green, blue triples; entries stored blue, green, red, spare.
struct Palette {
    uint8_t rgb[256][3] = {};
};

// Where the palette starts and how wide its entries are.
struct PaletteLayout {
    size_t offset;
    size_t entry_bytes;  // 4 (blue, green, red, spare) or 3 in the oldest files (no spare)
};

// Reads `entries` palette entries; false when they do not lie within the bytes.
bool read_palette(const uint8_t* data, size_t count, const PaletteLayout& layout, int entries, Palette* palette) {
    if (count < layout.offset || (count - layout.offset) / layout.entry_bytes < static_cast<size_t>(entries))
        return false;
    for (int i = 0; i < entries; ++i) {
        const uint8_t* e = data + layout.offset + layout.entry_bytes * static_cast<size_t>(i);
        palette->rgb[i][0] = e[2];
        palette->rgb[i][1] = e[1];
        palette->rgb[i][2] = e[0];
    }
    return true;
}

// Writes palette entry `index` as pixel x of an RGB row; pixels past the row are dropped.
inline void put_index(uint8_t* row, int32_t width, int32_t x, const Palette& palette, uint8_t index) {
    if (x < 0 || x >= width) return;
    std::memcpy(row + 3 * static_cast<size_t>(x), palette.rgb[index], 3);
}

// Decodes uncompressed rows. The caller has checked that all rows lie within the bytes.
void decode_plain(const uint8_t* rows, size_t row_bytes, int bits, const Palette& palette, ImageData* image) {
    int32_t w = image->width;
    for (int32_t r = 0; r < image->height; ++r) {
        const uint8_t* in = rows + row_bytes * static_cast<size_t>(r);
        uint8_t* out = image->pixels + static_cast<size_t>(r) * static_cast<size_t>(w) * image->bytes_per_pixel;
        for (int32_t x = 0; x < w; ++x) {
            switch (bits) {
                case 1: {
                    uint8_t index = (in[x / 8] >> (7 - x % 8)) & 1;
                    const uint8_t* c = palette.rgb[index];
                    out[x] = static_cast<uint8_t>((c[0] + c[1] + c[2]) / 3);
                    break;
                }
                case 4: put_index(out, w, x, palette, (in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
                case 8: put_index(out, w, x, palette, in[x]); break;
                case 24:
                    out[3 * x] = in[3 * x + 2], out[3 * x + 1] = in[3 * x + 1], out[3 * x + 2] = in[3 * x];
                    break;
                case 32:
                    out[4 * x] = in[4 * x + 2], out[4 * x + 1] = in[4 * x + 1], out[4 * x + 2] = in[4 * x];
                    out[4 * x + 3] = in[4 * x + 3];
                    break;
                default: assert(false);
            }
        }
    }
}

// Decodes run-length coded 8-bit (bits 8) or 4-bit (bits 4) data in [p, end) into the cleared image.
// Runs reaching past the row are cut at the row's end; rows past the image end the decoding. The delta
// escape (0, 2, dx, dy) moves dx pixels right and dy rows on, leaving the skipped pixels black.
void decode_rle(const uint8_t* p, const uint8_t* end, int bits, const Palette& palette, ImageData* image) {
    int32_t w = image->width, h = image->height;
    int32_t x = 0, r = 0;
    auto row = [&]() { return image->pixels + static_cast<size_t>(r) * static_cast<size_t>(w) * 3; };
    while (r < h && end - p >= 2) {
        uint8_t n = p[0], v = p[1];
        p += 2;
        if (n > 0) {
            for (int i = 0; i < n && x < w; ++i, ++x) {
                uint8_t index = bits == 8 ? v : static_cast<uint8_t>(i % 2 ? v & 0x0F : v >> 4);
                put_index(row(), w, x, palette, index);
            }
        } else if (v == 0) {
            x = 0, ++r;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            if (end - p < 2) return;
            x += p[0], r += p[1];
            p += 2;
        } else {
            size_t bytes = bits == 8 ? v : (static_cast<size_t>(v) + 1) / 2;
            size_t padded = bytes + (bytes & 1);
            if (static_cast<size_t>(end - p) < bytes) return;
            for (int i = 0; i < v; ++i, ++x) {
                uint8_t index = bits == 8 ? p[i] : static_cast<uint8_t>(i % 2 ? p[i / 2] & 0x0F : p[i / 2] >> 4);
                if (x < w) put_index(row(), w, x, palette, index);
            }
            p += static_cast<size_t>(end - p) < padded ? static_cast<size_t>(end - p) : padded;
        }
    }
}

// True when every fourth byte of an RGBA image is 0.
bool alpha_all_zero(const ImageData& image) {
    for (int32_t i = 3; i < image.byte_length; i += 4) {
        if (image.pixels[i] != 0) return false;
    }
    return true;
}

}  // namespace

ImageData* decode_bmp(const uint8_t* data, size_t count, int32_t max_width, int32_t max_height) {
    if (!data || count < kFileHeaderBytes + kCoreHeaderBytes) return nullptr;
    uint32_t offset = read_u32(data + 10);
    const uint32_t header_size = read_u32(data + kFileHeaderBytes);
    const bool core = header_size == kCoreHeaderBytes;
    if (!core && count < kFileHeaderBytes + kInfoHeaderBytes) return nullptr;
    int32_t width = 0, signed_height = 0;
    int bits = 0;
    uint32_t compression = 0;
    PaletteLayout layout{kFileHeaderBytes + kInfoHeaderBytes, 4};
    if (core) {
        width = read_u16(data + 18);
        signed_height = read_u16(data + 20);
        bits = read_u16(data + 24);
        layout = {kFileHeaderBytes + kCoreHeaderBytes, 3};
    } else {
        width = static_cast<int32_t>(read_u32(data + 18));
        signed_height = static_cast<int32_t>(read_u32(data + 22));
        bits = read_u16(data + 28);
        compression = read_u32(data + 30);
        if (header_size > kInfoHeaderBytes && offset >= kFileHeaderBytes && header_size <= offset - kFileHeaderBytes)
            layout.offset = kFileHeaderBytes + header_size;
    }

    uint32_t kind = 0;
    switch (bits) {
        case 1: kind = IMAGE_GREY; break;
        case 4:
        case 8:
        case 24: kind = IMAGE_RGB; break;
        case 32: kind = IMAGE_RGBA; break;
        default: return nullptr;
    }
    bool rle = compression != 0;
    if (rle && bits != 4 && bits != 8) return nullptr;
    if (width <= 0 || signed_height == 0 || signed_height == INT32_MIN) return nullptr;
    bool top_first = signed_height < 0;
    int32_t height = top_first ? -signed_height : signed_height;
    if (offset > count) return nullptr;
    size_t available = count - offset;

    // Refuse sizes the bytes cannot fill before allocating anything.
    size_t row_bytes = (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
    uint64_t pixel_count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (rle) {
        if (pixel_count > static_cast<uint64_t>(available) * 128) return nullptr;
    } else if (available / row_bytes < static_cast<size_t>(height)) {
        return nullptr;
    }

    Palette palette;
    if (bits == 1) {
        // Two palette entries when the file has them; else the usual black and white.
        palette.rgb[1][0] = palette.rgb[1][1] = palette.rgb[1][2] = 255;
        if (offset >= layout.offset + 2 * layout.entry_bytes) read_palette(data, count, layout, 2, &palette);
    } else if (bits == 4 || bits == 8) {
        // As many entries as the header says are used (0: all); indices past them stay black.
        uint32_t table = bits == 4 ? 16 : 256;
        uint32_t used = core ? 0 : read_u32(data + kColoursUsedOffset);
        int entries = static_cast<int>(used > 0 && used < table ? used : table);
        if (!read_palette(data, count, layout, entries, &palette)) return nullptr;
    }

    ImagePtr image(new ImageData);
    if (!image->init(kind, width, height) || !image->pixels) return nullptr;
    if (rle) {
        std::memset(image->pixels, 0, static_cast<size_t>(image->byte_length));
        decode_rle(data + offset, data + count, bits, palette, image.get());
    } else {
        decode_plain(data + offset, row_bytes, bits, palette, image.get());
        if (bits == 32 && alpha_all_zero(*image)) image->set_alpha(255);
    }
    if (top_first) {
        mirror(image->pixels, width * image->bytes_per_pixel, image->bytes_per_pixel, width, height,
               KIT_MIRROR_VERTICAL);
    }
    if (!image->fit_within(max_width, max_height)) return nullptr;
    return image.release();
}
