// The PNG codec: files built here with libpng itself for each colour type, bit depth, interlacing and
// transparency decode to the expected 8-bit RGB or RGBA rows (bottom first); written images read back
// exactly; short, corrupted and oversized files fail with their log lines and no result.
#include "support/images/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "support/images/image_data.h"

namespace {

// One PNG to build: its header and, per pixel and channel, the raw sample values.
struct PngShape {
    // The shapes below are initialised by position, so the order of these fields matters. The
    // depth counts bits per channel, not per pixel.
    int width, height, colour_type, bit_depth;
    bool interlaced = false;
    // An empty palette means that no PLTE chunk is written.
    std::vector<png_color> palette = {};
    // This may be shorter than the palette; the entries after its end are opaque.
    std::vector<uint8_t> palette_alpha = {};  // tRNS for palette images
    bool grey_or_rgb_key = false;        // tRNS for grey and RGB images: the colour of pixel (0, 0)
};

// A palette pixel has one sample, its index, although it decodes to three or four channels.
int channels_of(int colour_type) {
    switch (colour_type) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

// The raw sample of a pixel's channel, within the bit depth (and the palette size for indices).
uint32_t sample(const PngShape& shape, int x, int y, int c) {
    // The remainder uses the palette size and not the depth, because an 8-bit file here has 200
    // entries and an index of 200 or more would point at nothing.
    if (shape.colour_type == PNG_COLOR_TYPE_PALETTE) return static_cast<uint32_t>(x * 3 + y * 5) % shape.palette.size();
    uint32_t levels = 1u << shape.bit_depth;
    // Both bytes of a 16-bit sample vary. Pixel (0, 0) has 4660, or 0x1234, in its first channel,
    // so a decoder that kept the low byte would give 0x34 and not the expected 0x12.
    if (shape.bit_depth == 16) return static_cast<uint32_t>(x * 7919 + y * 10477 + c * 31337 + 4660) & 0xFFFF;
    // For 2-bit grey, pixel (1, 0) gives (7 + 3) % 4 = 2.
    return static_cast<uint32_t>(x * 7 + y * 13 + c * 5 + 3) % levels;
}

// An 8-bit value as libpng widens or narrows the raw sample.
uint8_t to_8bit(const PngShape& shape, uint32_t value) {
    // Small depths are widened by repeating their bits, so the largest sample always becomes 255:
    // a 2-bit 2 gives 2 * 0x55 = 170 and a 4-bit 15 gives 15 * 0x11 = 255.
    switch (shape.bit_depth) {
        case 1: return static_cast<uint8_t>(value * 255);
        case 2: return static_cast<uint8_t>(value * 0x55);
        case 4: return static_cast<uint8_t>(value * 0x11);
        // The low byte is dropped without rounding: 0x12FF gives 0x12, not 0x13.
        case 16: return static_cast<uint8_t>(value >> 8);
        default: return static_cast<uint8_t>(value);
    }
}

// libpng calls this for each piece of output. The io pointer is the vector that build_png
// registered with png_set_write_fn.
void append_bytes(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// A libpng error handler must not return to its caller. The jump lands at the setjmp in build_png,
// which frees the structs and returns an empty file.
[[noreturn]] void fail_build(png_structp png, png_const_charp message) {
    ADD_FAILURE() << "libpng refused the test file: " << message;
    png_longjmp(png, 1);
}

// The file bytes of the PNG the shape describes, written by libpng.
std::vector<uint8_t> build_png(const PngShape& shape) {
    int channels = channels_of(shape.colour_type);
    // Rows are padded to whole bytes: 11 pixels of 1 bit need (11 + 7) / 8 = 2 bytes.
    size_t row_bytes = (static_cast<size_t>(shape.width) * channels * shape.bit_depth + 7) / 8;
    // The rows must start at zero, as samples narrower than a byte are merged in with OR.
    std::vector<std::vector<uint8_t>> rows(shape.height, std::vector<uint8_t>(row_bytes, 0));
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                uint32_t value = sample(shape, x, y, c);
                size_t bit = (static_cast<size_t>(x) * channels + c) * shape.bit_depth;
                if (shape.bit_depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    rows[y][bit / 8] = static_cast<uint8_t>(value >> 8);
                    rows[y][bit / 8 + 1] = static_cast<uint8_t>(value);
                } else {
                    // The leftmost pixel takes the highest bits. At depth 2, pixel 1 of a grey row
                    // starts at bit 2 and is shifted by 8 - 2 - 2 = 4, just below pixel 0. At
                    // depth 8 the shift is 0.
                    rows[y][bit / 8] |= static_cast<uint8_t>(value << (8 - shape.bit_depth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    // These pointers refer into rows, which must not be resized until the file is written.
    for (auto& row : rows) pointers.push_back(row.data());

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_build, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors in the calls below come back here with a non-zero value. The vectors are created
    // before this point, so the jump passes over none of their destructors, and the partial output
    // is dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_bytes, nullptr);
    // The header goes first because libpng checks the palette against the colour type and depth
    // set here.
    png_set_IHDR(png, info, shape.width, shape.height, shape.bit_depth, shape.colour_type,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!shape.palette.empty())
        png_set_PLTE(png, info, shape.palette.data(), static_cast<int>(shape.palette.size()));
    if (!shape.palette_alpha.empty())
        png_set_tRNS(png, info, shape.palette_alpha.data(), static_cast<int>(shape.palette_alpha.size()), nullptr);
    if (shape.grey_or_rgb_key) {
        // libpng reads gray for grey images and the other three for RGB, so all are filled and no
        // branch is needed. The key holds raw samples at the file's own depth.
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(sample(shape, 0, 0, 0));
        key.red = static_cast<png_uint_16>(sample(shape, 0, 0, 0));
        key.green = static_cast<png_uint_16>(sample(shape, 0, 0, 1));
        key.blue = static_cast<png_uint_16>(sample(shape, 0, 0, 2));
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_set_rows(png, info, pointers.data());
    // This writes the header, the rows and the end in one call. It also splits the full rows into
    // Adam7 passes when the header asks for interlacing.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// True when pixel (x, y) carries the tRNS key colour.
bool is_key(const PngShape& shape, int x, int y) {
    // Raw samples are compared, since two 16-bit colours can differ and still look equal once cut
    // to 8 bits. In the 9 x 5 grey files, only pixel (0, 0) matches at depth 8, but at depth 2
    // pixel (4, 0) does too: (28 + 3) % 4 = 3.
    int colours = shape.colour_type == PNG_COLOR_TYPE_GRAY ? 1 : 3;
    for (int c = 0; c < colours; ++c)
        if (sample(shape, x, y, c) != sample(shape, 0, 0, c)) return false;
    return true;
}

// The decoded bytes the shape's file should give, rows bottom first, and whether they are RGBA.
std::vector<uint8_t> expected_pixels(const PngShape& shape, bool* rgba) {
    // Transparency anywhere in the file gives every pixel a fourth byte, opaque ones included.
    bool has_alpha = shape.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA || shape.colour_type == PNG_COLOR_TYPE_RGB_ALPHA ||
                     !shape.palette_alpha.empty() || shape.grey_or_rgb_key;
    *rgba = has_alpha;
    std::vector<uint8_t> out;
    // PNG rows run from the top down and the decoded image from the bottom up, so the last row is
    // emitted first.
    for (int y = shape.height - 1; y >= 0; --y) {
        for (int x = 0; x < shape.width; ++x) {
            uint8_t r, g, b, a = 255;
            if (shape.colour_type == PNG_COLOR_TYPE_PALETTE) {
                uint32_t index = sample(shape, x, y, 0);
                r = shape.palette[index].red, g = shape.palette[index].green, b = shape.palette[index].blue;
                // With 16 palette entries and 5 alpha values, indices 5 to 15 keep 255.
                if (index < shape.palette_alpha.size()) a = shape.palette_alpha[index];
            } else if (shape.colour_type == PNG_COLOR_TYPE_GRAY || shape.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
                r = g = b = to_8bit(shape, sample(shape, x, y, 0));
                if (shape.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) a = to_8bit(shape, sample(shape, x, y, 1));
            } else {
                r = to_8bit(shape, sample(shape, x, y, 0));
                g = to_8bit(shape, sample(shape, x, y, 1));
                b = to_8bit(shape, sample(shape, x, y, 2));
                if (shape.colour_type == PNG_COLOR_TYPE_RGB_ALPHA) a = to_8bit(shape, sample(shape, x, y, 3));
            }
            // This comes last so that it overrides the opaque 255 set at the start.
            if (shape.grey_or_rgb_key && is_key(shape, x, y)) a = 0;
            out.insert(out.end(), {r, g, b});
            if (has_alpha) out.push_back(a);
        }
    }
    return out;
}

std::vector<png_color> test_palette(int entries) {
    std::vector<png_color> palette = {};
    // Green differs for every entry, so a wrong index always shows. Red and blue wrap past 255:
    // entry 100 has red 300, stored as 44.
    for (int i = 0; i < entries; ++i)
        palette.push_back({static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)});
    return palette;
}

TEST(PngCodec, DecodesEveryColourTypeAndDepthToRgbOrRgbaBottomRowFirst) {
    std::vector<PngShape> shapes = {
        {11, 7, PNG_COLOR_TYPE_GRAY, 1},        {11, 7, PNG_COLOR_TYPE_GRAY, 2},
        {11, 7, PNG_COLOR_TYPE_GRAY, 4},        {11, 7, PNG_COLOR_TYPE_GRAY, 8},
        {11, 7, PNG_COLOR_TYPE_GRAY, 16},       {11, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {11, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {11, 7, PNG_COLOR_TYPE_RGB, 8},
        {11, 7, PNG_COLOR_TYPE_RGB, 16},        {11, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {11, 7, PNG_COLOR_TYPE_RGB_ALPHA, 16},
    };
    // Shifts bind tighter than the comparison, so depths 1, 2 and 4 get a full palette of 2, 4 or
    // 16 entries and depth 8 gets 200 in place of 256.
    for (int depth : {1, 2, 4, 8}) shapes.push_back({11, 7, PNG_COLOR_TYPE_PALETTE, depth, false, test_palette(1 << depth > 200 ? 200 : 1 << depth)});
    // Interlaced files, with sizes that leave some Adam7 passes empty.
    for (PngShape shape : std::vector<PngShape>(shapes)) {
        // The loop runs over a copy because pushing into shapes may move its elements. Each shape
        // adds two interlaced files, one at its own size and one at 3 x 2, where Adam7 passes 2, 3
        // and 5 hold no pixels.
        shape.interlaced = true;
        shapes.push_back(shape);
        shape.width = 3, shape.height = 2;
        shapes.push_back(shape);
    }
    // Transparency: a key colour for grey and RGB, partial alpha for a palette.
    shapes.push_back({9, 5, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, true});
    shapes.push_back({9, 5, PNG_COLOR_TYPE_GRAY, 2, false, {}, {}, true});
    shapes.push_back({9, 5, PNG_COLOR_TYPE_RGB, 16, true, {}, {}, true});
    shapes.push_back({9, 5, PNG_COLOR_TYPE_PALETTE, 4, false, test_palette(16), {0, 40, 80, 120, 160}});

    for (const PngShape& shape : shapes) {
        SCOPED_TRACE(::testing::Message() << "colour type " << shape.colour_type << ", depth " << shape.bit_depth << ", "
                                          << shape.width << "x" << shape.height << (shape.interlaced ? ", interlaced" : "")
                                          << (shape.grey_or_rgb_key || !shape.palette_alpha.empty() ? ", tRNS" : ""));
        std::vector<uint8_t> file = build_png(shape);
        // build_png returns nothing when libpng refused the shape, and there is then no file to
        // decode.
        ASSERT_FALSE(file.empty());
        ImageData* image = decode_png(file.data(), file.size(), 0, 0);
        ASSERT_NE(image, nullptr);
        bool rgba = false;
        std::vector<uint8_t> expected = expected_pixels(shape, &rgba);
        EXPECT_EQ(image->kind, rgba ? IMAGE_RGBA : IMAGE_RGB);
        EXPECT_EQ(image->width, shape.width);
        EXPECT_EQ(image->height, shape.height);
        // The length is settled first, so that a mismatch is reported as a size and not as a long
        // list of bytes.
        ASSERT_EQ(static_cast<size_t>(image->byte_length), expected.size());
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + image->byte_length), expected);
        image_data_destroy(image);
    }
}

// A file that cannot be opened gives an empty vector, which decode_png answers with null.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngCodec, EncodedImagesDecodeToTheSamePicture) {
    ScratchFolder folder;
    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB, IMAGE_RGBA}) {
        SCOPED_TRACE(kind);
        ImageData image;
        ASSERT_TRUE(image.init(kind, 13, 6));
        // The factor 37 is odd, so any 256 bytes in a row are all different and swapped pixels or
        // channels show up.
        for (int32_t i = 0; i < image.byte_length; ++i) image.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
        std::string path = folder.file("out.png");
        ASSERT_EQ(encode_png(path.c_str(), image), 0);
        std::vector<uint8_t> file = read_file(path);
        ImageData* back = decode_png(file.data(), file.size(), 0, 0);
        ASSERT_NE(back, nullptr);
        // Grey comes back as RGB with the grey value in every channel.
        ImageData* expected = image_data_clone(image);
        // This runs for all three kinds, so it has to leave the RGB and RGBA clones as they are.
        // The source image is not touched.
        expected->grey_to_rgb();
        EXPECT_EQ(back->kind, expected->kind);
        EXPECT_EQ(back->width, 13);
        EXPECT_EQ(back->height, 6);
        ASSERT_EQ(back->byte_length, expected->byte_length);
        EXPECT_EQ(std::vector<uint8_t>(back->pixels, back->pixels + back->byte_length),
                  std::vector<uint8_t>(expected->pixels, expected->pixels + expected->byte_length));
        image_data_destroy(expected);
        image_data_destroy(back);
        image.release_pixels();
    }
}

TEST(PngCodec, EncodingRefusesImagesItCannotWrite) {
    ScratchFolder folder;
    // The capture starts before the calls whose log lines are checked.
    LogCapture log;
    ImageData bgr;
    ASSERT_TRUE(bgr.init(IMAGE_BGR, 4, 4));
    std::string path = folder.file("bgr.png");
    EXPECT_EQ(encode_png(path.c_str(), bgr), -1);
    EXPECT_TRUE(log.contains("Fatal PNG error, ")) << "libpng refuses an image without a header";
    EXPECT_FALSE(std::filesystem::exists(path)) << "a failed write leaves no partial file";
    bgr.release_pixels();

    ImageData empty;
    // An image of no size can be set up, so the refusal has to come from the encoder.
    ASSERT_TRUE(empty.init(IMAGE_RGB, 0, 0));
    EXPECT_EQ(encode_png(folder.file("empty.png").c_str(), empty), -1);
    EXPECT_EQ(encode_png(folder.file("missing/x.png").c_str(), bgr), -1) << "the folder does not exist";
}

TEST(PngCodec, ShortCorruptAndOversizedFilesFailCleanly) {
    std::vector<uint8_t> good = build_png({16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8, true});
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    std::vector<uint8_t> not_signature(good.begin(), good.begin() + 8);
    // The signature has the letters PNG from its second byte on, so this damages the P and leaves
    // the length right.
    not_signature[1] = 'Q';
    std::vector<uint8_t> bad_crc = good;
    // The file ends with the 12-byte IEND chunk, preceded by the 4-byte CRC of the image data, so
    // the byte 20 from the end falls 4 bytes before that CRC.
    bad_crc[bad_crc.size() - 20] ^= 0x40;  // inside the image data: its chunk's CRC no longer matches
    // A 1,000,000 × 1,000,000 header with a valid CRC, followed by a few bytes of data.
    std::vector<uint8_t> huge(good.begin(), good.begin() + 33);
    // The signature takes 8 bytes and the IHDR length and type 8 more, which puts the width at 16
    // and the height at 20. Both are stored high byte first, and 0x000F4240 is 1,000,000.
    for (int i : {16, 20}) huge[i] = 0x00, huge[i + 1] = 0x0F, huge[i + 2] = 0x42, huge[i + 3] = 0x40;
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // Without a matching CRC the file would fail for that reason and never reach the size check.
    uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    huge.insert(huge.end(), good.begin() + 33, good.end());
    Case cases[] = {
        {"seven bytes", std::vector<uint8_t>(good.begin(), good.begin() + 7), "PNG load, too few bytes."},
        {"not the signature", not_signature, "PNG load, not signature."},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "Fatal PNG error, Read past EOF."},
        {"bad CRC", bad_crc, "Fatal PNG error, "},
        {"header larger than the data", huge, "PNG load, image larger than its data."},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        LogCapture log;
        EXPECT_EQ(decode_png(c.bytes.data(), c.bytes.size(), 0, 0), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
    }
    // Every cut of the file short of its end fails (the final chunk is required).
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(decode_png(good.data(), length, 0, 0), nullptr) << "cut at " << length;
    // The uncut file must still decode, or the loop above would pass even with a decoder that
    // refused everything.
    ImageData* whole = decode_png(good.data(), good.size(), 0, 0);
    EXPECT_NE(whole, nullptr);
    image_data_destroy(whole);
}

}  // namespace
