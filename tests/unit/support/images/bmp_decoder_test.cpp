// The BMP decoder on files written by a small writer here: each bit depth, run-length coding with its
// escapes, top-first rows, the palette after each version of the header, and headers that promise
// more than the bytes hold.
#include "support/images/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file: 54-byte headers, then the palette (four bytes an entry, given as B, G, R, spare), then
// the pixel data, whose offset the header names.
Bytes bmp_file(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const Bytes& palette,
               const Bytes& pixels) {
    Bytes b(54, 0);
    b[0] = 'B', b[1] = 'M';
    put32(&b, 2, static_cast<uint32_t>(54 + palette.size() + pixels.size()));
    put32(&b, 10, static_cast<uint32_t>(54 + palette.size()));
    put32(&b, 14, 40);
    put32(&b, 18, static_cast<uint32_t>(width));
    put32(&b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits), b[29] = static_cast<uint8_t>(bits >> 8);
    put32(&b, 30, compression);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The file with its header's colours-used field set to n.
Bytes with_colours_used(Bytes file, uint32_t n) {
    put32(&file, 46, n);
    return file;
}

// A palette of `entries` whose entry i is red i, green 2i, blue 3i (stored blue first).
Bytes ramp_palette(int entries) {
    Bytes p;
    for (int i = 0; i < entries; ++i) {
        p.insert(p.end(), {static_cast<uint8_t>(3 * i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(i), 0});
    }
    return p;
}

Bytes rgb_of(int index) {
    return {static_cast<uint8_t>(index), static_cast<uint8_t>(2 * index), static_cast<uint8_t>(3 * index)};
}

Bytes decoded(const Bytes& file, int32_t max_width = 0, int32_t max_height = 0, uint32_t* kind = nullptr,
              int32_t* width = nullptr, int32_t* height = nullptr) {
    ImageData* image = decode_bmp(file.data(), file.size(), max_width, max_height);
    if (!image) return {};
    Bytes out(image->pixels, image->pixels + image->byte_length);
    if (kind) *kind = image->kind;
    if (width) *width = image->width;
    if (height) *height = image->height;
    image_data_destroy(image);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(BmpDecoder, DecodesEachBitDepthWithRowPadding) {
    struct Case {
        const char* name;
        Bytes file;
        uint32_t kind;
        int32_t width, height;
        Bytes pixels;
    } cases[] = {
        // 24 bits, 2 x 2: rows of 6 bytes padded to 8, blue first in the file.
        {"24 bits", bmp_file(2, 2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), IMAGE_RGB, 2, 2,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // 32 bits: the fourth byte is the alpha.
        {"32 bits", bmp_file(2, 1, 32, 0, {}, {1, 2, 3, 128, 4, 5, 6, 0}), IMAGE_RGBA, 2, 1,
         {3, 2, 1, 128, 6, 5, 4, 0}},
        // 8 bits, width 3: rows of four bytes, one of padding.
        {"8 bits", bmp_file(3, 2, 8, 0, ramp_palette(256), {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}), IMAGE_RGB, 3, 2,
         concat({rgb_of(1), rgb_of(2), rgb_of(3), rgb_of(4), rgb_of(5), rgb_of(6)})},
        // 4 bits: two pixels a byte, high nibble first.
        {"4 bits", bmp_file(3, 1, 4, 0, ramp_palette(16), {0x12, 0x30, 0, 0}), IMAGE_RGB, 3, 1,
         concat({rgb_of(1), rgb_of(2), rgb_of(3)})},
        // A palette as long as the header's colours-used field; indices past it are black.
        {"8 bits, 3 colours used", with_colours_used(bmp_file(3, 1, 8, 0, ramp_palette(3), {1, 2, 3, 0}), 3), IMAGE_RGB,
         3, 1, concat({rgb_of(1), rgb_of(2), {0, 0, 0}})},
        {"4 bits, 2 colours used", with_colours_used(bmp_file(2, 1, 4, 0, ramp_palette(2), {0x12, 0, 0, 0}), 2),
         IMAGE_RGB, 2, 1, concat({rgb_of(1), {0, 0, 0}})},
        // 1 bit with the usual black (0) and white (1) palette: eight pixels a byte, high bit first.
        {"1 bit", bmp_file(9, 1, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, {0xA0, 0x80, 0, 0}), IMAGE_GREY, 9, 1,
         {255, 0, 255, 0, 0, 0, 0, 0, 255}},
        // 1 bit with an inverted palette follows the palette.
        {"1 bit inverted", bmp_file(2, 1, 1, 0, {255, 255, 255, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0}), IMAGE_GREY, 2, 1,
         {0, 255}},
    };
    for (const Case& c : cases) {
        uint32_t kind = 0;
        int32_t width = 0, height = 0;
        EXPECT_EQ(decoded(c.file, 0, 0, &kind, &width, &height), c.pixels) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

// A BMP file with an information header of header_size bytes (12: the oldest one, with 16-bit sizes
// and three-byte palette entries; else the 40-byte fields, zeros after them, and four-byte entries);
// the palette is given as B, G, R, spare and stored at the width the header implies.
Bytes bmp_file_with_header(uint32_t header_size, int32_t width, int32_t height, uint16_t bits, const Bytes& palette,
                           const Bytes& pixels, uint32_t colours_used = 0) {
    const bool core = header_size == 12;
    Bytes stored_palette;
    for (size_t i = 0; i + 4 <= palette.size(); i += 4)
        stored_palette.insert(stored_palette.end(), palette.begin() + i, palette.begin() + i + (core ? 3 : 4));
    const uint32_t data_offset = 14 + header_size + static_cast<uint32_t>(stored_palette.size());
    Bytes b(14 + header_size, 0);
    b[0] = 'B', b[1] = 'M';
    put32(&b, 2, data_offset + static_cast<uint32_t>(pixels.size()));
    put32(&b, 10, data_offset);
    put32(&b, 14, header_size);
    if (core) {
        b[18] = static_cast<uint8_t>(width), b[19] = static_cast<uint8_t>(width >> 8);
        b[20] = static_cast<uint8_t>(height), b[21] = static_cast<uint8_t>(height >> 8);
        b[22] = 1;
        b[24] = static_cast<uint8_t>(bits);
    } else {
        put32(&b, 18, static_cast<uint32_t>(width));
        put32(&b, 22, static_cast<uint32_t>(height));
        b[26] = 1;
        b[28] = static_cast<uint8_t>(bits);
        put32(&b, 46, colours_used);
        // Later headers' colour masks and colour space, which must not be taken for the palette.
        for (size_t at = 54; at < b.size(); ++at) b[at] = 0xA5;
    }
    b.insert(b.end(), stored_palette.begin(), stored_palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST(BmpDecoder, ThePaletteIsReadAfterTheHeaderTheFileDeclares) {
    const struct {
        const char* name;
        uint32_t header_size;
    } versions[] = {{"core (12)", 12}, {"information (40)", 40}, {"version 2 (52)", 52}, {"version 3 (56)", 56},
                    {"OS/2 2 (64)", 64}, {"version 4 (108)", 108}, {"version 5 (124)", 124}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(decoded(bmp_file_with_header(v.header_size, 3, 1, 8, ramp_palette(256), {1, 2, 3, 0})),
                  concat({rgb_of(1), rgb_of(2), rgb_of(3)}));
        EXPECT_EQ(decoded(bmp_file_with_header(v.header_size, 3, 1, 4, ramp_palette(16), {0x12, 0x30, 0, 0})),
                  concat({rgb_of(1), rgb_of(2), rgb_of(3)}));
        EXPECT_EQ(decoded(bmp_file_with_header(v.header_size, 2, 1, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {0x80, 0, 0, 0})),
                  (Bytes{255, 0}));
        EXPECT_EQ(decoded(bmp_file_with_header(v.header_size, 2, 1, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0})),
                  (Bytes{3, 2, 1, 6, 5, 4}));
    }
    // A later header's colours-used field still bounds the palette.
    EXPECT_EQ(decoded(bmp_file_with_header(124, 3, 1, 8, ramp_palette(2), {1, 2, 0, 0}, 2)),
              concat({rgb_of(1), {0, 0, 0}, rgb_of(0)}));
    // A size field naming no header is read as the 40-byte one.
    Bytes unsized = bmp_file(3, 1, 8, 0, ramp_palette(256), {1, 2, 3, 0});
    put32(&unsized, 14, 0);
    EXPECT_EQ(decoded(unsized), concat({rgb_of(1), rgb_of(2), rgb_of(3)}));
}

TEST(BmpDecoder, TopFirstRowsGiveTheSamePictureAsTheBottomFirstTwin) {
    Bytes bottom_first = {1, 2, 3, 0, 4, 5, 6, 0};  // 1 x 2, 24 bits
    Bytes top_first = {4, 5, 6, 0, 1, 2, 3, 0};
    EXPECT_EQ(decoded(bmp_file(1, -2, 24, 0, {}, top_first)), decoded(bmp_file(1, 2, 24, 0, {}, bottom_first)));
    EXPECT_EQ(decoded(bmp_file(1, 2, 24, 0, {}, bottom_first)), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(BmpDecoder, ThirtyTwoBitsWithNoAlphaAtAllAreOpaque) {
    EXPECT_EQ(decoded(bmp_file(2, 1, 32, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0})), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
}

TEST(BmpDecoder, RunLengthCodingWithEveryEscape) {
    const Bytes black = {0, 0, 0};
    // 8 bits, 4 x 3: a run of 3 of index 7 then end of row; an absolute run of 3 (padded) then end of
    // row; a delta of (1, 0) then a run of 5 that is cut at the row's end; end of image.
    Bytes rle8 = {3, 7, 0, 0, 0, 3, 1, 2, 9, 0, 0, 0, 0, 2, 1, 0, 5, 4, 0, 1};
    EXPECT_EQ(decoded(bmp_file(4, 3, 8, 1, ramp_palette(256), rle8)),
              concat({rgb_of(7), rgb_of(7), rgb_of(7), black, rgb_of(1), rgb_of(2), rgb_of(9), black, black,
                      rgb_of(4), rgb_of(4), rgb_of(4)}));
    // 4 bits, 5 x 2: a run of 3 alternating 1 and 2; an absolute run of 3 nibbles (2 bytes, even);
    // a delta of (254, 1), which leaves the next row behind its end, so the run of 2 that follows is
    // dropped; data that ends without an escape.
    Bytes rle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 2, 0xFE, 1, 2, 0x55};
    EXPECT_EQ(decoded(bmp_file(5, 2, 4, 2, ramp_palette(16), rle4)),
              concat({rgb_of(1), rgb_of(2), rgb_of(1), rgb_of(3), rgb_of(4), black, black, black, black, black}))
        << "pixels a delta moves past the row's end are dropped";
    // Rows past the image end the decoding.
    Bytes past = {0, 0, 0, 0, 2, 9};
    EXPECT_EQ(decoded(bmp_file(2, 1, 8, 1, ramp_palette(256), past)), concat({black, black}));
}

TEST(BmpDecoder, HeadersThatPromiseMoreThanTheBytesGiveNone) {
    Bytes good = bmp_file(2, 2, 24, 0, {}, Bytes(16, 1));
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"fewer than 54 bytes", Bytes(good.begin(), good.begin() + 53)},
        {"one byte of pixels short", Bytes(good.begin(), good.end() - 1)},
        {"offset past the end", [] {
             Bytes b = bmp_file(2, 2, 24, 0, {}, Bytes(16, 1));
             put32(&b, 10, 0xFFFFFFF0u);
             return b;
         }()},
        {"huge size", bmp_file(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, {}, Bytes(16, 1))},
        {"huge height top first", bmp_file(1, INT32_MIN, 24, 0, {}, Bytes(16, 1))},
        {"run-length claim beyond its bytes", bmp_file(100000, 100000, 8, 1, ramp_palette(256), {255, 1})},
        {"palette cut", bmp_file(1, 1, 8, 0, ramp_palette(10), {})},
        {"16 bits", bmp_file(1, 1, 16, 0, {}, {0, 0, 0, 0})},
        {"compressed 24 bits", bmp_file(1, 1, 24, 3, {}, {0, 0, 0, 0})},
        {"zero width", bmp_file(0, 1, 24, 0, {}, {0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_bmp(c.file.data(), c.file.size(), 0, 0), nullptr) << c.name;
    }
    // Every prefix of run-length data decodes within the image or gives none.
    Bytes rle = bmp_file(4, 3, 8, 1, ramp_palette(256), {3, 7, 0, 0, 0, 3, 1, 2, 9, 0, 0, 2, 1, 0, 5, 4, 0, 1});
    for (size_t n = 0; n <= rle.size(); ++n) image_data_destroy(decode_bmp(rle.data(), n, 0, 0));
}

TEST(BmpDecoder, ShrinksToTheLimits) {
    int32_t width = 0, height = 0;
    Bytes file = bmp_file(4, 2, 24, 0, {}, Bytes(24, 50));
    Bytes pixels = decoded(file, 2, 0, nullptr, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels, Bytes(6, 50));
}

}  // namespace
