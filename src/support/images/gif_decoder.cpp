// GIF decoding: the block walk up to the first image, the LZW decompression of its data, and the
// placing of the frame on the screen.
//
// Invariants:
// - Every read goes through a Cursor or the sub-block bit reader, which never pass the byte count.
// - The LZW table's prefix chain always points to a smaller code, so expanding a code ends within 4096
//   steps; every code expands to at most 4096 indices.
// - The frame is decoded top row first into an array of its own size (the screen's array when the
//   frame covers the screen exactly), prefilled with the background, then placed and flipped so the
//   picture's top row is stored last.
#include "support/images/gif_decoder.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>

#include "support/images/imaging_kit.h"

namespace {

constexpr size_t kScreenHeaderBytes = 13;  // signature, version and logical screen descriptor
constexpr size_t kDescriptorBytes = 9;     // image descriptor after its separator
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
constexpr int kMinCodeSizeLow = 2, kMinCodeSizeHigh = 9;
// Indices one code can stand for: the longest string a 4096-entry table can hold.
constexpr uint64_t kMaxIndicesPerCode = kTableSize;
// Pixels allowed whatever the data: an ordinary screen with a small first frame stays decodable.
constexpr uint64_t kPixelAllowance = 1u << 20;

constexpr uint8_t kExtension = 0x21, kImageSeparator = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kTableFlag = 0x80, kInterlaceFlag = 0x40, kTableSizeBits = 0x07;

struct ImageDeleter {
    void operator()(ImageData* image) const { image_data_destroy(image); }
};
using ImagePtr = std::unique_ptr<ImageData, ImageDeleter>;

uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A read position within the bytes.
struct Cursor {
    const uint8_t* data;
    size_t count;
    size_t pos;

    bool has(size_t n) const { return pos <= count && count - pos >= n; }
};

// Colours of a colour table as red, green, blue triples.
struct Palette {
    uint8_t rgb[256][3] = {};
    int size = 0;
};

// Reads a colour table of 2^(size_bits + 1) entries at the cursor; false when it is cut short.
bool read_colour_table(Cursor* at, int size_bits, Palette* palette) {
    int entries = 2 << size_bits;
    size_t bytes = 3 * static_cast<size_t>(entries);
    if (!at->has(bytes)) return false;
    std::memcpy(palette->rgb, at->data + at->pos, bytes);
    palette->size = entries;
    at->pos += bytes;
    return true;
}

// Moves the cursor past a series of sub-blocks and its zero-length terminator, adding the data bytes
// present to *data_bytes when given. False when the bytes end first.
bool skip_sub_blocks(Cursor* at, uint64_t* data_bytes = nullptr) {
    while (at->has(1)) {
        size_t length = at->data[at->pos++];
        if (length == 0) return true;
        size_t present = std::min(length, at->count - at->pos);
        if (data_bytes) *data_bytes += present;
        at->pos += present;
    }
    return false;
}

// What the blocks before the first image say about it.
struct Frame {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    bool transparent = false;
    uint8_t transparent_index = 0;
    Palette local;
    bool has_local = false;
    int min_code_size = 0;
    size_t data_start = 0;    // the first sub-block's length byte
    uint64_t data_bytes = 0;  // image data bytes present in the sub-blocks
};

// Reads a graphic control extension's first sub-block (at the cursor) into the frame's transparency.
void read_graphic_control(const Cursor& at, Frame* frame) {
    if (!at.has(1)) return;
    size_t length = at.data[at.pos];
    if (length < 4 || !at.has(1 + 4)) return;
    const uint8_t* block = at.data + at.pos + 1;
    frame->transparent = (block[0] & 1) != 0;
    frame->transparent_index = block[3];
}

// Walks the blocks after the global colour table up to the first image and reads its descriptor,
// local colour table and data extent. False for an unknown block, a trailer, a cut-short header or a
// minimum code size outside 2 to 9.
bool find_first_image(Cursor* at, Frame* frame) {
    while (at->has(1)) {
        uint8_t block = at->data[at->pos++];
        if (block == kExtension) {
            if (!at->has(1)) return false;
            uint8_t label = at->data[at->pos++];
            if (label == kGraphicControl) read_graphic_control(*at, frame);
            if (!skip_sub_blocks(at)) return false;
        } else if (block == kImageSeparator) {
            if (!at->has(kDescriptorBytes)) return false;
            const uint8_t* d = at->data + at->pos;
            frame->left = read_u16(d);
            frame->top = read_u16(d + 2);
            frame->width = read_u16(d + 4);
            frame->height = read_u16(d + 6);
            uint8_t packed = d[8];
            frame->interlaced = (packed & kInterlaceFlag) != 0;
            at->pos += kDescriptorBytes;
            if (packed & kTableFlag) {
                if (!read_colour_table(at, packed & kTableSizeBits, &frame->local)) return false;
                frame->has_local = true;
            }
            if (!at->has(1)) return false;
            frame->min_code_size = at->data[at->pos++];
            if (frame->min_code_size < kMinCodeSizeLow || frame->min_code_size > kMinCodeSizeHigh) return false;
            frame->data_start = at->pos;
            Cursor data = *at;
            skip_sub_blocks(&data, &frame->data_bytes);
            return true;
        } else {
            return false;  // the trailer, or a byte that starts no block
        }
    }
    return false;
}

// Reads codes least significant bit first from the image data's sub-blocks.
class CodeReader {
public:
    CodeReader(const uint8_t* data, size_t count, size_t pos) : data_(data), count_(count), pos_(pos) {}

    // The next code of `bits` bits (at most 12), or -1 when the data (the bytes, or the sub-blocks at a
    // zero-length one) end before it is complete.
    int read(int bits) {
        assert(bits > 0 && bits <= kMaxCodeBits);
        while (held_ < bits) {
            int byte = next_byte();
            if (byte < 0) return -1;
            bits_ |= static_cast<uint32_t>(byte) << held_;
            held_ += 8;
        }
        int code = static_cast<int>(bits_ & ((1u << bits) - 1));
        bits_ >>= bits;
        held_ -= bits;
        return code;
    }

private:
    int next_byte() {
        if (ended_) return -1;
        while (left_in_block_ == 0) {
            if (pos_ >= count_ || data_[pos_] == 0) {
                ended_ = true;
                return -1;
            }
            left_in_block_ = data_[pos_++];
        }
        if (pos_ >= count_) {
            ended_ = true;
            return -1;
        }
        --left_in_block_;
        return data_[pos_++];
    }

    const uint8_t* data_;
    size_t count_;
    size_t pos_;
    size_t left_in_block_ = 0;
    bool ended_ = false;
    uint32_t bits_ = 0;
    int held_ = 0;
};

// Writes the colour of each decoded index, in order, into a pixel array until it is full.
struct PixelSink {
    const uint8_t (*colours)[4];  // per index: the output pixel (bytes_per_pixel of the 4 are used)
    size_t bytes_per_pixel;
    uint8_t* out;
    size_t left;  // pixels still to write

    void put(uint16_t index) {
        std::memcpy(out, colours[index], bytes_per_pixel);
        out += bytes_per_pixel;
        --left;
    }
};

// The LZW string table: each code above the end code is a shorter code's string plus one index.
struct LzwTable {
    uint16_t prefix[kTableSize];
    uint16_t suffix[kTableSize];
    uint16_t first[kTableSize];  // the first index of the code's string
    uint16_t stack[kTableSize];
};

// Writes the string of `code` (a root below `roots`, or an entry of the table) to the sink, stopping
// when the sink is full.
void emit(LzwTable* table, int roots, int code, PixelSink* sink) {
    int depth = 0;
    while (code >= roots) {
        assert(depth < kTableSize && table->prefix[code] < code);
        table->stack[depth++] = table->suffix[code];
        code = table->prefix[code];
    }
    if (sink->left == 0) return;
    sink->put(static_cast<uint16_t>(code));
    while (depth > 0 && sink->left > 0) sink->put(table->stack[--depth]);
}

// Decompresses LZW codes into the sink until the end code, the end of the data or a full sink. A code
// beyond the table counts as index 0; when the table holds 4096 entries no entry is added.
void decompress(CodeReader* reader, int min_code_size, PixelSink* sink) {
    auto table = std::make_unique<LzwTable>();
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) table->first[i] = table->suffix[i] = static_cast<uint16_t>(i);
    // Root codes keep their string in `first`; entries from clear + 2 on are strings of the table, and
    // the clear and end codes are never expanded.
    int bits = min_code_size + 1;
    int next = clear + 2;
    int previous = -1;
    while (sink->left > 0) {
        int code = reader->read(bits);
        if (code < 0 || code == end) return;
        if (code == clear) {
            bits = min_code_size + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // A code the table does not hold yet counts as index 0; the one code about to be defined
        // (next) is known once a previous string exists.
        if (code > next || (previous < 0 && code >= clear)) code = 0;
        if (previous >= 0 && next < kTableSize) {
            // The new entry is the previous string plus the first index of this one, which for the
            // code about to be defined (code == next) is the previous string's own first index.
            uint16_t first_of_code = code == next ? table->first[previous] : table->first[code];
            table->prefix[next] = static_cast<uint16_t>(previous);
            table->suffix[next] = first_of_code;
            table->first[next] = table->first[previous];
            ++next;
            if (next == (1 << bits) && bits < kMaxCodeBits) ++bits;
        }
        emit(table.get(), clear, code, sink);
        previous = code;
    }
}

// The pixel of every index a code can stand for (up to 511 for a minimum code size of 9): its colour
// table entry, opaque; black for indices outside the table; (0, 0, 0, 0) for the transparent index.
void index_colours(const Palette& palette, const Frame& frame, uint8_t colours[512][4]) {
    for (int i = 0; i < 512; ++i) {
        uint8_t* c = colours[i];
        if (frame.transparent && i == frame.transparent_index) {
            c[0] = c[1] = c[2] = c[3] = 0;
            continue;
        }
        if (i < palette.size) {
            c[0] = palette.rgb[i][0], c[1] = palette.rgb[i][1], c[2] = palette.rgb[i][2];
        } else {
            c[0] = c[1] = c[2] = 0;
        }
        c[3] = 255;
    }
}

// Copies the frame's rows into the screen (both top row first) with its top-left corner at (left, top),
// leaving out what falls outside the screen.
void place_frame(const ImageData& frame, int32_t left, int32_t top, ImageData* screen) {
    assert(frame.kind == screen->kind);
    if (left >= screen->width || top >= screen->height) return;
    size_t bpp = static_cast<size_t>(screen->bytes_per_pixel);
    int32_t columns = std::min(frame.width, screen->width - left);
    int32_t rows = std::min(frame.height, screen->height - top);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* from = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.width) * bpp;
        uint8_t* to = screen->pixels + (static_cast<size_t>(top + y) * static_cast<size_t>(screen->width) +
                                        static_cast<size_t>(left)) * bpp;
        std::memcpy(to, from, static_cast<size_t>(columns) * bpp);
    }
}

// A new image of the kind and size filled with the pixel `fill`; null when it cannot be made.
ImagePtr filled_image(uint32_t kind, int32_t width, int32_t height, const uint8_t fill[4]) {
    ImagePtr image(new (std::nothrow) ImageData);
    if (!image || !image->init(kind, width, height) || !image->pixels) return nullptr;
    set_channels(fill, image->pixels, width * image->bytes_per_pixel, width, height, image->bytes_per_pixel);
    return image;
}

}  // namespace

ImageData* decode_gif(const uint8_t* data, size_t count, int32_t max_width, int32_t max_height) {
    if (!data || count < kScreenHeaderBytes) return nullptr;
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) return nullptr;
    int32_t screen_width = read_u16(data + 6), screen_height = read_u16(data + 8);
    uint8_t packed = data[10];
    uint8_t background_index = data[11];
    if (screen_width == 0 || screen_height == 0) return nullptr;

    Cursor at{data, count, kScreenHeaderBytes};
    Palette global;  // without a table of its own: black and (1, 1, 1)
    global.rgb[1][0] = global.rgb[1][1] = global.rgb[1][2] = 1;
    global.size = 2;
    if ((packed & kTableFlag) && !read_colour_table(&at, packed & kTableSizeBits, &global)) return nullptr;
    Frame frame;
    if (!find_first_image(&at, &frame)) return nullptr;

    // Every code takes at least min_code_size + 1 bits and stands for at most 4096 indices: a screen
    // or frame larger than the data present could paint is refused before anything is allocated.
    uint64_t codes = frame.data_bytes * 8 / static_cast<uint64_t>(frame.min_code_size + 1);
    uint64_t allowed = std::max(kPixelAllowance, codes * kMaxIndicesPerCode);
    uint64_t screen_pixels = static_cast<uint64_t>(screen_width) * static_cast<uint64_t>(screen_height);
    uint64_t frame_pixels = static_cast<uint64_t>(frame.width) * static_cast<uint64_t>(frame.height);
    if (screen_pixels > allowed || frame_pixels > allowed) return nullptr;

    uint32_t kind = frame.transparent ? IMAGE_RGBA : IMAGE_RGB;
    uint8_t background[4] = {0, 0, 0, 0};
    if (!frame.transparent) {
        if (background_index < global.size) std::memcpy(background, global.rgb[background_index], 3);
        background[3] = 255;
    }
    ImagePtr screen = filled_image(kind, screen_width, screen_height, background);
    if (!screen) return nullptr;

    // A frame that covers the screen exactly is decoded in place; any other into an array of its own.
    bool covers_screen = frame.left == 0 && frame.top == 0 && frame.width == screen_width &&
                         frame.height == screen_height;
    ImagePtr separate;
    if (!covers_screen && frame_pixels > 0) {
        separate = filled_image(kind, frame.width, frame.height, background);
        if (!separate) return nullptr;
    }
    ImageData* target = covers_screen ? screen.get() : separate.get();
    if (target) {
        uint8_t colours[512][4];
        index_colours(frame.has_local ? frame.local : global, frame, colours);
        PixelSink sink{colours, static_cast<size_t>(target->bytes_per_pixel), target->pixels, frame_pixels};
        CodeReader reader(data, count, frame.data_start);
        decompress(&reader, frame.min_code_size, &sink);
        if (frame.interlaced) target->deinterlace_rows();
        if (separate) place_frame(*separate, frame.left, frame.top, screen.get());
    }
    int32_t bpp = screen->bytes_per_pixel;
    mirror(screen->pixels, screen_width * bpp, bpp, screen_width, screen_height, KIT_MIRROR_VERTICAL);
    if (!screen->fit_within(max_width, max_height)) return nullptr;
    return screen.release();
}
