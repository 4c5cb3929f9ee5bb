// The GIF decoder on streams built here by a small writer with its own LZW encoder: transparency,
// colour tables, interlacing, frames placed on the screen, extensions whose data look like markers,
// the LZW corner cases, cut-short streams and the size bounds.
#include "support/images/gif_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;
using Pixel = std::array<uint8_t, 4>;

// Packs codes least significant bit first.
class BitWriter {
public:
    // Writes bit by bit, so a code may straddle bytes. Code 4 and then code 5, three bits each,
    // set bits 2, 3 and 5 of the first byte: 4 + 8 + 32 = 44. Unused high bits of the last byte
    // stay 0.
    void put(int code, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ == 0) bytes_.push_back(0);
            if ((code >> i) & 1) bytes_.back() |= static_cast<uint8_t>(1 << used_);
            used_ = (used_ + 1) % 8;
        }
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    // Bits taken in the last byte. 0 means that byte is full or that there is none yet, so the
    // next bit starts a new one.
    int used_ = 0;
};

// LZW-codes the indices as a GIF stream does. When the table is full the encoder sends a clear code,
// or, with clear_when_full false, goes on with the full table.
Bytes lzw_encode(const Bytes& indices, int min_code_size, bool clear_when_full = true) {
    // With a minimum code size of 2, codes 0 to 3 are the indices themselves, 4 is clear, 5 is
    // end, and 6 is the first free code, written in 3 bits.
    const int clear = 1 << min_code_size, end = clear + 1;
    int bits = min_code_size + 1, next = clear + 2;
    // Maps a known sequence's code and the index that follows it to the code of the longer
    // sequence. Single indices need no entry, being their own codes.
    std::map<std::pair<int, int>, int> table;
    BitWriter out;
    out.put(clear, bits);
    int prefix = -1;
    auto emit = [&](int code) {
        out.put(code, bits);
        // The decoder defines each entry one code later, so it widens its codes one code later too.
        if (next < 4096) {
            // Starting from next 6 and 3 bits, the first three codes after a clear take next to 9,
            // which exceeds 8, so the fourth code is written in 4 bits. Widening a code earlier
            // would put every later code out of step with the decoder. The width stops at 12 bits.
            ++next;
            if (next > (1 << bits) && bits < 12) ++bits;
        }
    };
    for (uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        auto found = table.find({prefix, index});
        // The longer sequence already has a code, so nothing is written and the search goes on
        // from it.
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        // Tested before emit, which may itself raise next to 4096. The entry that takes code 4095
        // is still stored, and the clear code waits for the following new sequence.
        bool full = next >= 4096;
        if (!full) table[{prefix, index}] = next;
        emit(prefix);
        prefix = index;
        if (full && clear_when_full) {
            // The clear code goes out at the old width, since the decoder returns to the short
            // width only after reading it. The pending index is already in prefix and becomes the
            // first code of the new table.
            out.put(clear, bits);
            table.clear();
            bits = min_code_size + 1;
            next = clear + 2;
        }
    }
    // Writes the sequence still pending. Empty input has none and gives only the clear and end
    // codes. The end code uses whatever width this last emit leaves.
    if (prefix >= 0) emit(prefix);
    out.put(end, bits);
    return out.bytes();
}

// Raw codes (code, bits) as image data, for streams the encoder would never write.
Bytes pack_codes(const std::vector<std::pair<int, int>>& codes) {
    // The caller gives the widths too, so it must widen them at the point where the decoder does.
    BitWriter out;
    for (auto [code, bits] : codes) out.put(code, bits);
    return out.bytes();
}

// Splits data into sub-blocks of at most `size` bytes and adds the terminator.
Bytes sub_blocks(const Bytes& data, size_t size = 255) {
    // Each block starts with a one-byte length, so size must lie between 1 and 255. Seven bytes
    // with size 3 give blocks of 3, 3 and 1, then the zero. Empty data give the zero alone.
    Bytes out;
    for (size_t at = 0; at < data.size(); at += size) {
        size_t n = std::min(size, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}

void put16(Bytes* b, int v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}

// A colour table's bytes, padded with black to the power of two that its size field gives; the
// field's value for the padded size.
int table_size_bits(size_t entries) {
    // The field stands for 2 << bits entries: 2 colours give 0, 4 give 1, and 5 give 2 with
    // padding to 8. It has three bits in the file, so a table can hold at most 256 colours.
    int bits = 0;
    while ((2u << bits) < entries) ++bits;
    return bits;
}
void put_table(Bytes* b, const std::vector<Rgb>& table) {
    size_t padded = 2u << table_size_bits(table.size());
    for (size_t i = 0; i < padded; ++i) {
        Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
        b->insert(b->end(), c.begin(), c.end());
    }
}

// A graphic control extension with the transparency flag and index.
Bytes graphic_control(bool transparent, uint8_t index) {
    // The bytes are the introducer, the label, the block length 4, the flags, a two-byte delay,
    // the transparent index and the block terminator.
    return {0x21, 0xF9, 4, static_cast<uint8_t>(transparent ? 1 : 0), 0, 0, index, 0};
}

// What gif_file writes. The defaults give a 2 by 2 screen with one frame covering it and no colour
// table, so a test sets only what it is about. The values are written as given, which lets tests
// build frames that do not fit the screen.
struct GifLayout {
    std::string version = "GIF89a";
    int width = 2, height = 2;
    std::optional<std::vector<Rgb>> global;
    uint8_t background = 0;
    Bytes before_image;  // extension blocks, as bytes
    int left = 0, top = 0;
    int frame_width = -1, frame_height = -1;  // -1: the screen's
    bool interlaced = false;
    std::optional<std::vector<Rgb>> local;
    int min_code_size = 2;
    Bytes indices;  // in the order the stream stores them
    std::optional<Bytes> image_data;  // instead of coding the indices
    size_t block_size = 255;
};

// Writes the 13-byte header, global table, extensions, 10-byte image descriptor, local table,
// minimum code size, sub-blocks and trailer. The refusal test overwrites bytes at offsets that
// rely on this order.
Bytes gif_file(const GifLayout& layout) {
    Bytes b(layout.version.begin(), layout.version.end());
    put16(&b, layout.width);
    put16(&b, layout.height);
    // The top bit says that a table follows, and the low three bits give its size. The frame's
    // packed byte below uses the same scheme, with 0x40 for interlacing.
    b.push_back(static_cast<uint8_t>(layout.global ? 0x80 | table_size_bits(layout.global->size()) : 0));
    b.push_back(layout.background);
    b.push_back(0);
    if (layout.global) put_table(&b, *layout.global);
    b.insert(b.end(), layout.before_image.begin(), layout.before_image.end());
    b.push_back(0x2C);
    put16(&b, layout.left);
    put16(&b, layout.top);
    put16(&b, layout.frame_width < 0 ? layout.width : layout.frame_width);
    put16(&b, layout.frame_height < 0 ? layout.height : layout.frame_height);
    uint8_t packed = layout.interlaced ? 0x40 : 0;
    if (layout.local) packed |= static_cast<uint8_t>(0x80 | table_size_bits(layout.local->size()));
    b.push_back(packed);
    if (layout.local) put_table(&b, *layout.local);
    b.push_back(static_cast<uint8_t>(layout.min_code_size));
    // Data given directly replace the coded indices, but the minimum code size written above must
    // still suit them.
    Bytes data = layout.image_data ? *layout.image_data : lzw_encode(layout.indices, layout.min_code_size);
    Bytes blocks = sub_blocks(data, layout.block_size);
    b.insert(b.end(), blocks.begin(), blocks.end());
    b.push_back(0x3B);
    return b;
}

// A decoded image with its pixels read in display order (top row first) as RGBA.
struct Decoded {
    bool ok = false;
    uint32_t kind = 0;
    int32_t width = 0, height = 0;
    std::vector<Pixel> pixels;  // display order
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A refused file leaves ok false and the pixels empty. The maxima of 0 set no limit.
Decoded decode(const Bytes& file, int32_t max_width = 0, int32_t max_height = 0) {
    Decoded d;
    ImageData* image = decode_gif(file.data(), file.size(), max_width, max_height);
    if (!image) return d;
    d.ok = true;
    d.kind = image->kind;
    d.width = image->width;
    d.height = image->height;
    int bpp = image->bytes_per_pixel;
    for (int y = 0; y < image->height; ++y) {
        // Storage has the bottom row first, so display row 0 is read from storage row height - 1.
        const uint8_t* row = image->pixels + static_cast<size_t>(image->height - 1 - y) * image->width * bpp;
        for (int x = 0; x < image->width; ++x) {
            const uint8_t* p = row + x * bpp;
            d.pixels.push_back({p[0], p[1], p[2], bpp == 4 ? p[3] : uint8_t{255}});
        }
    }
    image_data_destroy(image);
    return d;
}

// No value occurs twice in the table, so a wrong index or swapped channels cannot go unnoticed.
const std::vector<Rgb> kFour = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
Pixel opaque(const Rgb& c) { return {c[0], c[1], c[2], 255}; }
// A transparent pixel loses its colour as well as its alpha.
const Pixel kClear = {0, 0, 0, 0};

// The image is RGBA only if the last control block sets the transparency flag; otherwise it is
// RGB. A later block replaces the earlier one completely, so moving the index to 0 makes index 3
// opaque again.
TEST(GifDecoder, TransparencyComesFromTheLastGraphicControlBeforeTheImage) {
    struct Case {
        const char* name;
        Bytes extensions;
        uint32_t kind;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"index 3 transparent", graphic_control(true, 3), IMAGE_RGBA,
         {opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[2]), kClear}},
        {"no graphic control", {}, IMAGE_RGB,
         {opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[2]), opaque(kFour[3])}},
        {"flag clear", graphic_control(false, 3), IMAGE_RGB,
         {opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[2]), opaque(kFour[3])}},
        {"a later one turns it off", [] {
             Bytes b = graphic_control(true, 3), off = graphic_control(false, 0);
             b.insert(b.end(), off.begin(), off.end());
             return b;
         }(), IMAGE_RGB, {opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[2]), opaque(kFour[3])}},
        {"a later one moves it", [] {
             Bytes b = graphic_control(true, 3), other = graphic_control(true, 0);
             b.insert(b.end(), other.begin(), other.end());
             return b;
         }(), IMAGE_RGBA, {kClear, opaque(kFour[1]), opaque(kFour[2]), opaque(kFour[3])}},
    };
    for (const Case& c : cases) {
        GifLayout layout;
        layout.global = kFour;
        layout.before_image = c.extensions;
        layout.indices = {0, 1, 2, 3};
        Decoded d = decode(gif_file(layout));
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.pixels, c.pixels) << c.name;
    }
}

TEST(GifDecoder, WithoutAnyTableIndexZeroIsBlackAndOneIsNearBlack) {
    GifLayout layout;
    layout.width = 3, layout.height = 1;
    // With a minimum code size of 2, index 2 is a valid code, so it is the colour lookup that has
    // to deal with it.
    layout.indices = {0, 1, 2};
    Decoded d = decode(gif_file(layout));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.kind, IMAGE_RGB);
    // Index 2 lies outside the two-entry table and comes out black.
    EXPECT_EQ(d.pixels, (std::vector<Pixel>{{0, 0, 0, 255}, {1, 1, 1, 255}, {0, 0, 0, 255}}));
}

TEST(GifDecoder, InterlacedRowsComeOutInDisplayOrderTopRowStoredLast) {
    // Ten rows of one pixel whose index is the display row; the stream stores rows 0 and 8, then 4,
    // then 2 and 6, then the odd rows.
    std::vector<Rgb> grey;
    for (uint8_t i = 0; i < 16; ++i) grey.push_back({i, i, i});
    GifLayout layout;
    layout.width = 1, layout.height = 10;
    layout.global = grey;
    layout.interlaced = true;
    layout.min_code_size = 4;
    // The passes take every eighth row from 0, every eighth from 4, every fourth from 2 and every
    // second from 1.
    layout.indices = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    const Bytes file = gif_file(layout);
    ImageData* image = decode_gif(file.data(), file.size(), 0, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->height, 10);
    // Reads the stored bytes directly, because decode would turn the rows round. The offset 3 * r
    // also shows that rows follow each other without padding, as each holds one RGB pixel.
    for (int r = 0; r < 10; ++r) EXPECT_EQ(image->pixels[3 * r], 9 - r) << "storage row " << r;
    image_data_destroy(image);
}

TEST(GifDecoder, AFrameLandsAtItsPlaceAndTheRestIsBackground) {
    const Pixel bg = opaque(kFour[2]);
    struct Case {
        const char* name;
        int left, top, frame_width, frame_height;
        bool interlaced;
        Bytes extensions;
        Bytes indices;
        std::vector<Pixel> screen;  // 4 x 3, display order
    } cases[] = {
        {"inside", 1, 1, 2, 2, false, {}, {0, 1, 3, 0},
         {bg, bg, bg, bg, bg, opaque(kFour[0]), opaque(kFour[1]), bg, bg, opaque(kFour[3]), opaque(kFour[0]), bg}},
        {"clipped at the right and bottom", 3, 2, 2, 2, false, {}, {0, 1, 3, 0},
         {bg, bg, bg, bg, bg, bg, bg, bg, bg, bg, bg, opaque(kFour[0])}},
        {"entirely outside", 9, 9, 1, 1, false, {}, {0}, std::vector<Pixel>(12, bg)},
        {"transparent background", 0, 1, 2, 1, false, graphic_control(true, 3), {1, 3},
         {kClear, kClear, kClear, kClear, opaque(kFour[1]), kClear, kClear, kClear, kClear, kClear, kClear, kClear}},
        {"interlaced within the frame", 3, 0, 1, 3, true, {}, {0, 1, 3},
         {bg, bg, bg, opaque(kFour[0]), bg, bg, bg, opaque(kFour[3]), bg, bg, bg, opaque(kFour[1])}},
        {"data ending early leave background", 0, 0, 2, 2, false, {}, {1, 1, 1},
         {opaque(kFour[1]), opaque(kFour[1]), bg, bg, opaque(kFour[1]), bg, bg, bg, bg, bg, bg, bg}},
    };
    // Indices falling outside the screen are still consumed. A frame of three interlaced rows has
    // nothing in the second pass, so its indices go to rows 0, 2 and 1. Where a transparent index
    // is set, the uncovered screen becomes clear instead of taking background colour 2.
    for (const Case& c : cases) {
        GifLayout layout;
        layout.width = 4, layout.height = 3;
        layout.global = kFour;
        layout.background = 2;
        layout.left = c.left, layout.top = c.top, layout.frame_width = c.frame_width, layout.frame_height = c.frame_height;
        layout.interlaced = c.interlaced;
        layout.before_image = c.extensions;
        layout.indices = c.indices;
        Decoded d = decode(gif_file(layout));
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.width, 4) << c.name;
        EXPECT_EQ(d.height, 3) << c.name;
        EXPECT_EQ(d.pixels, c.screen) << c.name;
    }
}

TEST(GifDecoder, ALocalColourTableColoursItsFrame) {
    const std::vector<Rgb> local = {{200, 0, 0}, {0, 200, 0}};
    GifLayout layout;
    layout.width = 3, layout.height = 1;
    layout.global = kFour;
    layout.background = 3;
    // One column narrower than the screen, which leaves the last pixel to the background. That
    // colour is index 3 of the global table, an index the two-entry local table does not have.
    layout.frame_width = 2;
    layout.local = local;
    layout.indices = {1, 0};
    Decoded d = decode(gif_file(layout));
    ASSERT_TRUE(d.ok);
    // The screen beyond the frame keeps the global background colour.
    EXPECT_EQ(d.pixels, (std::vector<Pixel>{opaque(local[1]), opaque(local[0]), opaque(kFour[3])}));

    layout.global.reset();  // a local table alone is enough
    layout.frame_width = 3;
    layout.indices = {0, 1, 1};
    d = decode(gif_file(layout));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, (std::vector<Pixel>{opaque(local[0]), opaque(local[1]), opaque(local[1])}));
}

TEST(GifDecoder, BlocksAreFoundByTheirStructureNotByTheirBytes) {
    // Extension data holding an image separator, a graphic control's bytes and a trailer.
    const Bytes comment = {0x21, 0xFE, 9, ',', 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x3B, 0};
    // The eleven identifier bytes form the first block, and a three-byte data block follows before
    // the terminator.
    const Bytes application = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                               3, 0x2C, 0x21, 0xF9, 0};
    // All twelve bytes of this block are decoys, and the zero after them ends the extension.
    const Bytes plain_text = {0x21, 0x01, 12, 0x2C, 0, 0, 0, 0x2C, 0, 0, 0, 0x21, 0xF9, 4, 1, 0};
    struct Case {
        const char* name;
        std::string version;
        Bytes extensions;
    } cases[] = {
        {"comment", "GIF89a", comment},
        {"application", "GIF89a", application},
        {"plain text", "GIF89a", plain_text},
        {"all, after a graphic control", "GIF89a", [&] {
             Bytes b = graphic_control(false, 0);
             for (const Bytes* e : {&comment, &application, &plain_text}) b.insert(b.end(), e->begin(), e->end());
             return b;
         }()},
        {"87a with a comment", "GIF87a", comment},
    };
    for (const Case& c : cases) {
        GifLayout layout;
        layout.version = c.version;
        layout.global = kFour;
        layout.before_image = c.extensions;
        layout.indices = {0, 1, 2, 3};
        Decoded d = decode(gif_file(layout));
        ASSERT_TRUE(d.ok) << c.name;
        // The decoy in the comment reads as a graphic control making index 1 transparent. Taking
        // it at its word would turn the image into RGBA.
        EXPECT_EQ(d.kind, IMAGE_RGB) << c.name;
        const std::vector<Pixel> expected = {opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[2]), opaque(kFour[3])};
        EXPECT_EQ(d.pixels, expected) << c.name;
    }
}

TEST(GifDecoder, RefusesWhatIsNoGifOrNoImage) {
    GifLayout good;
    good.global = kFour;
    good.indices = {0, 1, 2, 3};
    const Bytes file = gif_file(good);
    // Overwrites bytes in a copy without changing its length, so each case differs from the good
    // file only at that place.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = file;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    const size_t image_at = 13 + 12;  // after the header and the four-entry global table
    // The image separator, four 16-bit fields and the packed byte take 10 bytes, and without a
    // local table the code size follows at once.
    const size_t code_size_at = image_at + 10;
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"signature", with(0, {'G', 'I', 'F', '8', '8', 'a'})},
        {"not a gif", with(0, {'P', 'N', 'G'})},
        {"twelve bytes", Bytes(file.begin(), file.begin() + 12)},
        {"empty screen", with(6, {0, 0})},
        {"unknown block", with(image_at, {0x2D})},
        {"trailer first", with(image_at, {0x3B})},
        {"minimum code size 1", with(code_size_at, {1})},
        {"minimum code size 10", with(code_size_at, {10})},
        {"global table cut short", Bytes(file.begin(), file.begin() + 20)},
    };
    for (const Case& c : cases) EXPECT_FALSE(decode(c.file).ok) << c.name;
    // The unaltered file decodes, so the refusals above come from the changes made.
    EXPECT_TRUE(decode(file).ok);
}

TEST(GifDecoder, EveryPrefixOfAFileDecodesOrIsRefusedWithinItsBytes) {
    GifLayout layout;
    layout.width = 5, layout.height = 4;
    layout.global = kFour;
    layout.before_image = graphic_control(true, 1);
    layout.interlaced = true;
    layout.local = kFour;
    // Blocks this short spread many length bytes through the data, so prefixes end at and inside
    // many sub-blocks.
    layout.block_size = 3;
    for (int i = 0; i < 20; ++i) layout.indices.push_back(static_cast<uint8_t>((i * 7) % 4));
    const Bytes file = gif_file(layout);
    for (size_t n = 0; n <= file.size(); ++n) {
        // An exact-size copy lets a read past the end show up under AddressSanitizer.
        Bytes prefix(file.begin(), file.begin() + static_cast<long>(n));
        ImageData* image = decode_gif(prefix.data(), prefix.size(), 0, 0);
        // A cut may fall after enough has been read to build an image. Such a result must still
        // have the full screen size.
        if (image) {
            EXPECT_EQ(image->width, 5) << n;
            EXPECT_EQ(image->height, 4) << n;
        }
        image_data_destroy(image);
    }
    EXPECT_TRUE(decode(file).ok);
}

TEST(GifDecoder, LzwStreamsDecodeAcrossCodeSizesSubBlocksAndAFullTable) {
    // A picture of noisy stripes, large enough to widen the codes to 12 bits and fill the table.
    auto picture = [](int width, int height, int colours) {
        Bytes indices;
        uint32_t seed = 12345;
        for (int i = 0; i < width * height; ++i) {
            // Unsigned arithmetic wraps, and the fixed seed gives the same picture on every run.
            // The index is the stripe number, one step per seven pixels, with noise added where
            // the drawn value divides by 3.
            seed = seed * 1103515245u + 12345u;
            indices.push_back(static_cast<uint8_t>(((i / 7) + ((seed >> 16) % 3 == 0 ? (seed >> 8) : 0)) % colours));
        }
        return indices;
    };
    std::vector<Rgb> grey;
    for (int i = 0; i < 256; ++i) {
        uint8_t v = static_cast<uint8_t>(i);
        grey.push_back({v, v, v});
    }
    struct Case {
        const char* name;
        int min_code_size;
        int colours;
        size_t block_size;
        bool clear_when_full;
    } cases[] = {
        {"two bits", 2, 4, 255, true},
        {"eight bits", 8, 256, 255, true},
        {"full table kept", 8, 256, 255, false},
        {"one-byte sub-blocks", 4, 16, 1, true},
        {"nine-bit minimum", 9, 256, 200, true},
    };
    // The 19200 pixels decode through different paths: codes starting at 3 to 10 bits, a table
    // kept at 4096 entries with 12-bit codes, and one-byte blocks that split codes across block
    // boundaries.
    for (const Case& c : cases) {
        GifLayout layout;
        layout.width = 160, layout.height = 120;
        layout.global = grey;
        layout.min_code_size = c.min_code_size;
        layout.indices = picture(layout.width, layout.height, c.colours);
        layout.image_data = lzw_encode(layout.indices, c.min_code_size, c.clear_when_full);
        layout.block_size = c.block_size;
        Decoded d = decode(gif_file(layout));
        ASSERT_TRUE(d.ok) << c.name;
        ASSERT_EQ(d.pixels.size(), layout.indices.size()) << c.name;
        size_t wrong = 0;
        // Counting the mismatches keeps a failure to one number instead of a dump of all the
        // pixels.
        for (size_t i = 0; i < d.pixels.size(); ++i) wrong += d.pixels[i] != opaque(grey[layout.indices[i]]);
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST(GifDecoder, CodesTheTableDoesNotHoldCountAsIndexZero) {
    // Minimum code size 2: clear 4, end 5. After the clear, 7 is beyond the table (index 0); then 1
    // (defining 6 = 0 1); then 7, the code about to be defined (1 1), which widens the codes to 4 bits;
    // then 9 is beyond the table (8 would be next) and gives index 0.
    GifLayout layout;
    layout.width = 5, layout.height = 1;
    layout.global = kFour;
    layout.image_data = pack_codes({{4, 3}, {7, 3}, {1, 3}, {7, 3}, {9, 4}, {5, 4}});
    Decoded d = decode(gif_file(layout));
    ASSERT_TRUE(d.ok);
    // The first 7 gives one pixel of index 0, the 1 gives one of index 1, the second 7 gives two
    // of index 1, and the 9 gives one of index 0. Together they fill the five columns.
    EXPECT_EQ(d.pixels, (std::vector<Pixel>{opaque(kFour[0]), opaque(kFour[1]), opaque(kFour[1]), opaque(kFour[1]),
                                            opaque(kFour[0])}));
}

TEST(GifDecoder, TheResultIsShrunkToTheMaxima) {
    GifLayout layout;
    layout.width = 8, layout.height = 4;
    layout.global = kFour;
    layout.indices = Bytes(32, 1);
    // The width limit halves 8 to 4, and the height follows from 4 to 2 to keep the proportions.
    // The picture has one colour, so the expected pixel does not depend on how the shrinking
    // samples it.
    Decoded d = decode(gif_file(layout), 4, 0);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.at(3, 1), opaque(kFour[1]));
}

// Screen and frame are each judged against the data: the second case has a screen of four pixels
// and is refused for its frame. With a single index, one million screen pixels are accepted and
// four million are not. The exact limit between them is not tested here.
TEST(GifDecoder, ScreensAndFramesLargerThanTheDataCouldPaintAreRefused) {
    struct Case {
        const char* name;
        int width, height, frame_width, frame_height;
        bool decodes;
    } cases[] = {
        {"largest screen, one pixel of data", 65535, 65535, 1, 1, false},
        {"largest frame on a small screen", 2, 2, 65535, 65535, false},
        {"four million pixels around one", 2000, 2000, 1, 1, false},
        {"an ordinary screen around a small frame", 1000, 1000, 1, 1, true},
    };
    for (const Case& c : cases) {
        GifLayout layout;
        layout.width = c.width, layout.height = c.height;
        layout.frame_width = c.frame_width, layout.frame_height = c.frame_height;
        layout.global = kFour;
        layout.indices = {1};
        EXPECT_EQ(decode(gif_file(layout)).ok, c.decodes) << c.name;
    }
}

}  // namespace
