// The TGA codec: files written here for each image type, depth, colour map and origin decode to the
// expected RGB or RGBA rows (bottom first); run-length data stay within the image and the bytes
// present; refused headers give nothing; written images read back exactly.
#include "support/images/tga_codec.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "helpers/temp_folder.h"
#include "support/images/image_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A TGA file to write: the header fields, then the ID, the colour map and the pixel data as given.
struct TgaFile {
    // Member order is part of the contract here: the cases below fill this struct by position,
    // with type, width, height, depth, descriptor and pixels first, then the colour map fields and
    // the ID. Moving a member would put their values into the wrong header fields.
    uint8_t image_type = 2;
    uint16_t width = 2, height = 2;
    // In the descriptor, 0x10 means pixels run right to left, 0x20 means the top row comes first,
    // and the low four bits count alpha bits, hence 8 for 32-bit pixels.
    uint8_t depth = 24, descriptor = 0;
    Bytes pixels = {};
    uint8_t colour_map_type = 0, map_entry_size = 0;
    // map_length counts entries, not bytes: three 16-bit entries take six bytes. It is set by hand
    // and not taken from map, so a case can declare more entries than the file holds.
    uint16_t map_first = 0, map_length = 0;
    Bytes map = {};
    Bytes id = {};

    // Nothing is checked or corrected here, which lets the refusal cases write headers that
    // contradict the data after them. The ID length has a single byte, so an ID must stay within
    // 255 bytes to be described correctly.
    Bytes bytes() const {
        // The header is 18 bytes with 16-bit fields low byte first. The map length lands at
        // offsets 5 and 6, depth at 16 and descriptor at 17, the same offsets the encoding test
        // reads. The four zeros are the image origin.
        Bytes out = {static_cast<uint8_t>(id.size()), colour_map_type, image_type,
                     static_cast<uint8_t>(map_first), static_cast<uint8_t>(map_first >> 8),
                     static_cast<uint8_t>(map_length), static_cast<uint8_t>(map_length >> 8), map_entry_size,
                     0, 0, 0, 0,
                     static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                     static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), depth, descriptor};
        out.insert(out.end(), id.begin(), id.end());
        out.insert(out.end(), map.begin(), map.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// Copies byte_length bytes, so comparing two results also compares their lengths, and the copy
// outlives the image.
Bytes pixels_of(const ImageData& image) { return Bytes(image.pixels, image.pixels + image.byte_length); }

// Two sums explain most expected bytes. A five-bit channel is shifted up by three, so 31 becomes
// 248 and not 255. A packet byte holds the pixel count less one in its low seven bits, with the
// top bit marking a run: 0x83 repeats one pixel four times, while 0x01 is followed by two separate
// pixels.
TEST(TgaCodec, DecodesEachTypeDepthAndColourMapToRgbOrRgbaRows) {
    struct Case {
        const char* name;
        TgaFile file;
        // The kind expected after decoding, not the one stored: grey files come out as IMAGE_RGB,
        // and grey with alpha as IMAGE_RGBA.
        uint32_t kind;
        Bytes expected;  // rows bottom first
    } cases[] = {
        {"true colour 24-bit, blue first",
         {2, 2, 1, 24, 0, {10, 20, 30, 1, 2, 3}}, IMAGE_RGB, {30, 20, 10, 3, 2, 1}},
        {"true colour 32-bit keeps alpha",
         {2, 1, 1, 32, 0, {10, 20, 30, 40}}, IMAGE_RGBA, {30, 20, 10, 40}},
        {"16-bit 5-5-5, top bit ignored",
         {2, 3, 1, 16, 0, {0xFF, 0x7F, 0x1F, 0x00, 0xFF, 0xFF}}, IMAGE_RGB, {248, 248, 248, 0, 0, 248, 248, 248, 248}},
        {"15-bit 5-5-5",
         {2, 2, 1, 15, 0, {0x00, 0x7C, 0xE0, 0x03}}, IMAGE_RGB, {248, 0, 0, 0, 248, 0}},
        {"grey (type 3) expanded to RGB",
         {3, 2, 1, 8, 0, {7, 200}}, IMAGE_RGB, {7, 7, 7, 200, 200, 200}},
        {"8-bit type 1 without a map reads as grey",
         {1, 1, 1, 8, 0, {9}}, IMAGE_RGB, {9, 9, 9}},
        {"colour map of 24-bit entries, first entry 5; indices outside are black",
         {1, 3, 1, 8, 0, {5, 6, 4}, 1, 24, 5, 2, {1, 2, 3, 4, 5, 6}}, IMAGE_RGB, {3, 2, 1, 6, 5, 4, 0, 0, 0}},
        {"colour map of 16-bit entries",
         {1, 2, 1, 8, 0, {1, 0}, 1, 16, 0, 2, {0x1F, 0x00, 0x00, 0x7C}}, IMAGE_RGB, {248, 0, 0, 0, 0, 248}},
        {"colour map of 32-bit entries gives RGBA",
         {1, 1, 1, 8, 0, {0}, 1, 32, 0, 1, {1, 2, 3, 4}}, IMAGE_RGBA, {3, 2, 1, 4}},
        {"run-length mapped (type 9)",
         {9, 3, 1, 8, 0, {0x82, 1}, 1, 24, 0, 2, {0, 0, 0, 7, 8, 9}}, IMAGE_RGB, {9, 8, 7, 9, 8, 7, 9, 8, 7}},
        {"an unused 16-bit map is skipped by its real size",
         {2, 1, 1, 24, 0, {10, 20, 30}, 1, 16, 0, 3, {0xAA, 0xAA, 0xBB, 0xBB, 0xCC, 0xCC}}, IMAGE_RGB, {30, 20, 10}},
        {"the ID field is skipped",
         {2, 1, 1, 24, 0, {10, 20, 30}, 0, 0, 0, 0, {}, {'n', 'a', 'm', 'e'}}, IMAGE_RGB, {30, 20, 10}},
        {"a run of four from one packet (type 10)",
         {10, 4, 1, 24, 0, {0x83, 10, 20, 30}}, IMAGE_RGB, {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10}},
        {"a raw packet then a run (type 10, 32-bit)",
         {10, 3, 1, 32, 0, {0x00, 1, 2, 3, 4, 0x81, 5, 6, 7, 8}}, IMAGE_RGBA, {3, 2, 1, 4, 7, 6, 5, 8, 7, 6, 5, 8}},
        {"run-length grey (type 11)",
         {11, 3, 1, 8, 0, {0x01, 50, 60, 0x80, 70}}, IMAGE_RGB, {50, 50, 50, 60, 60, 60, 70, 70, 70}},
        {"16-bit grey (type 3) is grey then alpha",
         {3, 2, 1, 16, 8, {7, 128, 200, 0}}, IMAGE_RGBA, {7, 7, 7, 128, 200, 200, 200, 0}},
        {"run-length 16-bit grey (type 11)",
         {11, 3, 1, 16, 8, {0x82, 90, 255}}, IMAGE_RGBA, {90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255}},
        {"a run past the image's end fills it and stops",
         {10, 2, 1, 24, 0, {0xFF, 1, 2, 3, 0x00, 9, 9, 9}}, IMAGE_RGB, {3, 2, 1, 3, 2, 1}},
        {"a raw packet past the image's end fills it and stops",
         {11, 2, 1, 8, 0, {0x7F, 1, 2, 3, 4}}, IMAGE_RGB, {1, 1, 1, 2, 2, 2}},
        {"data ending early leave the rest black",
         {2, 2, 2, 24, 0, {10, 20, 30, 40, 50}}, IMAGE_RGB, {30, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a run-length packet cut short leaves the rest black",
         {10, 2, 1, 24, 0, {0x81, 10, 20}}, IMAGE_RGB, {0, 0, 0, 0, 0, 0}},
        {"right to left",
         {3, 3, 1, 8, 0x10, {1, 2, 3}}, IMAGE_RGB, {3, 3, 3, 2, 2, 2, 1, 1, 1}},
        {"top row first",
         {3, 1, 3, 8, 0x20, {1, 2, 3}}, IMAGE_RGB, {3, 3, 3, 2, 2, 2, 1, 1, 1}},
        {"top row first and right to left",
         {3, 2, 2, 8, 0x30, {1, 2, 3, 4}}, IMAGE_RGB, {4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Bytes file = c.file.bytes();
        ImageData* image = decode_tga(file.data(), file.size(), 0, 0);
        // This has to be an ASSERT because the checks after it dereference the image. Those are
        // EXPECTs, so a mismatch still reaches the destroy call and the remaining cases.
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->kind, c.kind) << c.name;
        EXPECT_EQ(image->width, c.file.width) << c.name;
        EXPECT_EQ(image->height, c.file.height) << c.name;
        EXPECT_EQ(pixels_of(*image), c.expected) << c.name;
        image_data_destroy(image);
    }
}

TEST(TgaCodec, TopFirstAndBottomFirstFilesOfOnePictureDecodeAlike) {
    // A 3×2 picture: rows A (top) and B (bottom), stored in either order, raw and run-length.
    Bytes top = {1, 2, 3, 4, 5, 6, 7, 8, 9}, bottom = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Both start as one row and get the other appended, so they hold the same two rows in opposite
    // order.
    Bytes bottom_first = bottom, top_first = top;
    bottom_first.insert(bottom_first.end(), top.begin(), top.end());
    top_first.insert(top_first.end(), bottom.begin(), bottom.end());
    TgaFile a{2, 3, 2, 24, 0x00, bottom_first};
    TgaFile b{2, 3, 2, 24, 0x20, top_first};
    // The top bit is clear, so this is a raw packet of 5 + 1 = 6 pixels. It covers both
    // three-pixel rows, which makes the decoder carry a packet across a row end.
    Bytes rle = {0x05};
    rle.insert(rle.end(), top_first.begin(), top_first.end());
    TgaFile c{10, 3, 2, 24, 0x20, rle};
    // The encoded files are kept in named vectors because decode_tga is given pointers into them.
    Bytes fa = a.bytes(), fb = b.bytes(), fc = c.bytes();
    ImageData* ia = decode_tga(fa.data(), fa.size(), 0, 0);
    ImageData* ib = decode_tga(fb.data(), fb.size(), 0, 0);
    ImageData* ic = decode_tga(fc.data(), fc.size(), 0, 0);
    ASSERT_TRUE(ia && ib && ic);
    EXPECT_EQ(pixels_of(*ia), pixels_of(*ib));
    EXPECT_EQ(pixels_of(*ia), pixels_of(*ic));
    // The comparisons above would also pass if all three pictures were upside down, so this pins
    // the order. The bottom row starts with 10, 11, 12 in the file, blue first, which reads back
    // as 12, 11, 10.
    EXPECT_EQ(Bytes(ia->pixels, ia->pixels + 3), Bytes({12, 11, 10})) << "the bottom row is stored first";
    image_data_destroy(ia);
    image_data_destroy(ib);
    image_data_destroy(ic);
}

TEST(TgaCodec, RefusesHeadersItCannotReadOrTheBytesCannotFill) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    TgaFile valid{2, 1, 1, 24, 0, {1, 2, 3}};
    // Takes a fresh copy of the valid file for each change, so changes never add up and a refusal
    // comes from the change named in its case.
    auto with = [&](auto change) {
        TgaFile f = valid;
        change(f);
        return f.bytes();
    };
    Bytes all = valid.bytes();
    // Short pixel data alone is no ground for refusal: the decoding test accepts five of twelve
    // bytes and leaves the rest black. The last two cases are out of all proportion instead: even
    // with full runs of 128 pixels, 4096 × 4096 would need 131072 packets.
    Case cases[] = {
        {"seventeen bytes", Bytes(all.begin(), all.begin() + 17)},
        {"header only", Bytes(all.begin(), all.begin() + 18)},
        {"image type 0", with([](TgaFile& f) { f.image_type = 0; })},
        {"image type 4", with([](TgaFile& f) { f.image_type = 4; })},
        {"image type 32", with([](TgaFile& f) { f.image_type = 32; })},
        {"width 0", with([](TgaFile& f) { f.width = 0; })},
        {"height 0", with([](TgaFile& f) { f.height = 0; })},
        {"depth 0", with([](TgaFile& f) { f.depth = 0; })},
        {"depth 12", with([](TgaFile& f) { f.depth = 12; })},
        {"colour map of 257 entries", with([](TgaFile& f) { f.colour_map_type = 1, f.map_entry_size = 24, f.map_length = 257; })},
        {"colour map entry of 8 bits", with([](TgaFile& f) { f.colour_map_type = 1, f.map_entry_size = 8, f.map_length = 1, f.map = {0}; })},
        {"colour map longer than the file", with([](TgaFile& f) { f.colour_map_type = 1, f.map_entry_size = 24, f.map_length = 200; })},
        {"mapped image of 16-bit indices", with([](TgaFile& f) { f.image_type = 1, f.colour_map_type = 1, f.map_entry_size = 24, f.map_length = 1, f.map = {1, 2, 3}, f.depth = 16; })},
        {"ID longer than the file", with([](TgaFile& f) { f.id = Bytes(200, 'x'); f.pixels.clear(); })},
        {"65535 × 65535 from three bytes", with([](TgaFile& f) { f.width = f.height = 0xFFFF; })},
        {"run-length 4096 × 4096 from three bytes", with([](TgaFile& f) { f.image_type = 10; f.width = f.height = 4096; })},
    };
    for (const Case& c : cases) {
        ImageData* image = decode_tga(c.bytes.data(), c.bytes.size(), 0, 0);
        EXPECT_EQ(image, nullptr) << c.name;
        // On the expected path the pointer is null, so this call relies on null being accepted. It
        // matters when a case is decoded against expectation, as EXPECT does not stop the loop.
        image_data_destroy(image);
    }
    // Every cut of a valid file still decodes, or refuses, without reading past the cut.
    TgaFile rle{10, 5, 4, 32, 0x20, {0x83, 1, 2, 3, 4, 0x02, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xFF, 0, 0, 0, 0}};
    // 18 header bytes and 23 of packets make 41. The packets give 4 + 3 pixels, the raw one
    // crossing the end of the first five-pixel row, then a run of 128 where only 13 of the 20
    // pixels remain.
    Bytes whole = rle.bytes();
    // The bound is inclusive, so both the empty input and the complete file are tried.
    for (size_t length = 0; length <= whole.size(); ++length) {
        // Each cut gets a vector of its own, so a read past it leaves the buffer and a memory
        // checker can notice. Passing the whole file with a smaller length would hide such a read.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        image_data_destroy(decode_tga(cut.data(), cut.size(), 0, 0));
    }
}

// Binary mode keeps line-ending bytes unchanged, and the stream buffer iterators do not skip
// whitespace. A file that cannot be opened gives an empty vector, which the caller's size check
// catches.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TgaCodec, EncodedImagesDecodeToTheSamePicture) {
    ScratchFolder folder;
    struct Case {
        uint32_t kind;
        uint8_t image_type, depth, descriptor;
    } cases[] = {
        {IMAGE_GREY, 3, 8, 0}, {IMAGE_RGB, 2, 24, 0}, {IMAGE_BGR, 2, 24, 0}, {IMAGE_RGBA, 2, 32, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ImageData image;
        ASSERT_TRUE(image.init(c.kind, 7, 5));
        // Since 29 is odd, the values modulo 256 repeat only after 256 bytes. The largest image
        // here has 7 * 5 * 4 = 140, so every byte is different and a swapped channel, pixel or row
        // shows up.
        for (int32_t i = 0; i < image.byte_length; ++i) image.pixels[i] = static_cast<uint8_t>(i * 29 + 3);
        std::string path = folder.file("out.tga");
        ASSERT_EQ(encode_tga(path.c_str(), image), 0);
        Bytes file = read_file(path);
        // The file is exactly header plus pixels, with no ID, compression or trailer: 18 + 105 =
        // 123 bytes for RGB. Stopping here on a mismatch also protects the indexing below.
        ASSERT_EQ(file.size(), 18u + static_cast<size_t>(image.byte_length));
        EXPECT_EQ(file[1], 0) << "no colour map";
        EXPECT_EQ(file[2], c.image_type);
        EXPECT_EQ(file[5] | file[6] << 8, 0) << "no colour map length";
        EXPECT_EQ(file[16], c.depth);
        EXPECT_EQ(file[17], c.descriptor);

        // The decoded picture: grey expanded to RGB, BGR read back as RGB.
        ImageData* expected = image_data_clone(image);
        // Called for every kind, so the test counts on it leaving colour images as they are. It
        // works on a clone, which keeps the source image unchanged.
        expected->grey_to_rgb();
        if (c.kind == IMAGE_BGR) {
            for (int32_t i = 0; i < expected->byte_length; i += 3) std::swap(expected->pixels[i], expected->pixels[i + 2]);
            // Swapping bytes does not change the label, and kind is compared below, so it has to
            // be set as well.
            expected->kind = IMAGE_RGB;
        }
        ImageData* back = decode_tga(file.data(), file.size(), 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->kind, expected->kind);
        EXPECT_EQ(back->width, 7);
        EXPECT_EQ(back->height, 5);
        EXPECT_EQ(pixels_of(*back), pixels_of(*expected));
        image_data_destroy(back);
        image_data_destroy(expected);
        // The image itself is a local object, so only its pixel buffer is released; the decoded
        // and cloned images are destroyed through their pointers.
        image.release_pixels();
    }
}

TEST(TgaCodec, EncodingRefusesWhatAFileCannotHold) {
    ScratchFolder folder;
    ImageData odd;
    ASSERT_TRUE(odd.init(7, 2, 2));
    std::string path = folder.file("odd.tga");
    EXPECT_EQ(encode_tga(path.c_str(), odd), -1) << "an unknown kind";
    // Refusal must come before the file is created, so that no empty or partial file is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    ImageData wide;
    // Width is a 16-bit field with a maximum of 65535; cut to 16 bits, 70000 would be stored as
    // 4464.
    ASSERT_TRUE(wide.init(IMAGE_GREY, 70000, 1));
    EXPECT_EQ(encode_tga(path.c_str(), wide), -1) << "wider than the header can say";
    EXPECT_FALSE(std::filesystem::exists(path));
    wide.release_pixels();
    ImageData empty;
    // A zero width can be initialised but not encoded, which matches the decoder's refusal of such
    // a header.
    ASSERT_TRUE(empty.init(IMAGE_RGB, 0, 3));
    EXPECT_EQ(encode_tga(path.c_str(), empty), -1);
    ImageData one;
    // This image is valid in kind and size, so the missing folder is the only reason left for the
    // call to fail.
    ASSERT_TRUE(one.init(IMAGE_RGB, 1, 1));
    EXPECT_EQ(encode_tga(folder.file("missing/one.tga").c_str(), one), -1) << "the folder does not exist";
    one.release_pixels();
}

}  // namespace
