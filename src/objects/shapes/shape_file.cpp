// Shape files: the big-endian header, the payload (raw, zlib or bzip2) and the command stream.
//
// Invariant: every read goes through ByteReader, which checks the bytes left first; a failed read
// latches its failure and the parse ends with no model.
#include "objects/shapes/shape_file.h"

#include <cstring>
#include <vector>

#include "objects/shapes/path_flatten.h"
#include "objects/shapes/shape_fill.h"
#include "objects/shapes/shape_stroke.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/models/model_builder.h"
#include "support/text/compression.h"

namespace {

// Reads big-endian values from a borrowed byte range. at_ moves forward just after need has
// succeeded, so it never passes size_ and the subtraction in left cannot wrap. The bytes must
// outlive the reader.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool failed() const { return failed_; }
    size_t left() const { return size_ - at_; }
    // Whether n more bytes are there; a failure otherwise.
    bool need(size_t n) {
        // The failure is sticky: with 3 bytes left, u32 fails and gives 0, and a later byte()
        // gives 0 too although those 3 bytes are still there. Callers can therefore read several
        // values and test failed once afterwards.
        if (failed_ || n > left()) failed_ = true;
        return !failed_;
    }
    uint8_t byte() {
        if (!need(1)) return 0;
        return data_[at_++];
    }
    uint32_t u32() {
        if (!need(4)) return 0;
        const uint8_t* p = data_ + at_;
        at_ += 4;
        // Each high byte is widened before its shift, since a byte of 0x80 or more shifted by 24
        // as a signed int would overflow. The bytes 62 7A 32 20 give 0x627A3220 on a host of
        // either byte order.
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    uint64_t u64() {
        // The high half is read in a statement of its own; as two operands of one expression, the
        // two reads would have no fixed order.
        const uint64_t high = u32();
        return high << 32 | u32();
    }
    float f32() {
        const uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void skip(size_t n) {
        if (need(n)) at_ += n;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool failed_ = false;
};

// What the stream has set for the sub-shape being collected. The member initialisers are the
// values in force at the start and again after each op 4, so nothing carries over from one
// sub-shape to the next.
struct DrawState {
    float stroke_width = 1;
    int32_t cap = CAP_BUTT;
    int32_t join = JOIN_ROUND;
    float miter_limit = 10;
    uint32_t stroke_color = 0x000000FF;
    bool fill = false;
    uint32_t fill_color = 0xFFFFFFFF;
    int32_t fill_rule = 0;
    std::vector<float> dashes;  // read with the state; the drawing does not apply them
    bool closed = false;
    PathCommands commands;
};

// The first byte ends up highest: 12 34 56 78 becomes 0x12345678, the 0xRRGGBBAA order of the
// colour fields.
uint32_t read_color(ByteReader& in) {
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i) c = c << 8 | in.byte();
    return c;
}

// Draws one sub-shape with the state and the object's outline.
void draw_subshape(ModelBuilder* builder, const DrawState& state, const ShapeFileStyle& style, PathBounds* bounds) {
    PathPoints points;
    path_flatten(state.commands, style.tolerance, state.closed, false, &points);
    // The bounds are shared by all sub-shapes and must take in these points before the fill reads
    // them. With x from 0 to 10 in the first sub-shape and 20 to 30 in the second, the second
    // fill's box spans 0 to 30.
    path_bounds_add(bounds, points);
    if (state.fill && !bounds->empty)
        shape_fill(builder, points, state.fill_rule, state.fill_color, nullptr,
                   FillBox{bounds->min_x, bounds->min_y, bounds->max_x - bounds->min_x, bounds->max_y - bounds->min_y});
    if (style.outline_width > 0 && style.outline_color != 0) {
        StrokeStyle outline;
        outline.width = style.outline_width;
        outline.color = style.outline_color;
        shape_stroke(builder, points, state.closed, 1, outline);
    }
    if (state.stroke_width > 0 && state.stroke_color != 0) {
        StrokeStyle stroke;
        stroke.width = state.stroke_width;
        stroke.cap = state.cap;
        stroke.join = state.join;
        stroke.miter_limit = state.miter_limit;
        stroke.color = state.stroke_color;
        shape_stroke(builder, points, false, 1, stroke);
    }
}

// Plays the command stream; false when it ends before op 0.
bool run_commands(ByteReader& in, ModelBuilder* builder, const ShapeFileStyle& style) {
    // The state collects commands and style until op 4 draws and resets it, while bounds lives for
    // the whole stream and becomes the extent at op 0.
    DrawState state;
    PathBounds bounds = path_bounds_empty();
    while (!in.failed()) {
        const uint8_t op = in.byte();
        // A failed read gives 0, which is also the end op. Without this test a truncated stream
        // would pass for a complete one.
        if (in.failed()) break;
        switch (op) {
            case 0: {
                // A stream that drew nothing gets a zero extent instead of one worked out from the
                // empty box.
                if (bounds.empty) bounds = PathBounds{0, 0, 0, 0, 0, 0, true};
                builder->extent = {bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y, bounds.max_w - bounds.min_w};
                return true;
            }
            case 1:
            case 2: {
                // The declarators are evaluated left to right, so x is taken from the stream
                // before y. If a read fails here the zeros are still pushed, but the loop then
                // ends with false and the caller drops the builder.
                const float x = in.f32(), y = in.f32();
                state.commands.push_back(PathCommand{op == 1 ? PATH_MOVE : PATH_LINE, {x, y, 1}, {0, 0, 0}, {0, 0, 0}});
                break;
            }
            case 3: {
                const float x = in.f32(), y = in.f32(), x1 = in.f32(), y1 = in.f32(), x2 = in.f32(), y2 = in.f32();
                state.commands.push_back(PathCommand{PATH_CURVE, {x, y, 1}, {x1, y1, 1}, {x2, y2, 1}});
                break;
            }
            case 4:
                draw_subshape(builder, state, style, &bounds);
                state = DrawState{};
                break;
            case 5: state.fill = true; break;
            case 6: state.stroke_width = in.f32(); break;
            case 7: state.cap = in.byte(); break;
            case 8: state.join = in.byte(); break;
            case 9: state.miter_limit = in.f32(); break;
            case 10: state.stroke_color = read_color(in); break;
            case 11: {
                const uint32_t count = in.u32();
                // The count is checked against the bytes left before the loop, so a huge count in
                // a short file neither loops nor allocates. The break leaves the switch, and the
                // latched failure then ends the while loop.
                if (!in.need(static_cast<size_t>(count) * 4)) break;
                state.dashes.clear();
                for (uint32_t i = 0; i < count; ++i) state.dashes.push_back(in.f32());
                break;
            }
            // Ops whose operands are not used must still consume them, or the next operand byte
            // would be taken for an op. Op 17 has a variable length: a count of 3 skips 24 bytes.
            case 12: in.skip(4); break;
            case 13:
                state.fill_color = read_color(in);
                state.fill = true;
                break;
            case 14: state.fill_rule = in.byte(); break;
            case 15: in.skip(16); break;
            case 16: in.skip(20); break;
            case 17: in.skip(static_cast<size_t>(in.u32()) * 8); break;
            // An unknown op is passed over as a single byte, with no operands assumed.
            default: break;
        }
    }
    return false;
}

// The payload after decompression, or false.
bool unpack(const uint8_t* payload, size_t length, uint32_t compression, std::vector<uint8_t>* out) {
    // 1 selects zlib and 2 to 4 select bzip2; any other value, 0 included, means the payload is
    // copied as it is.
    if (compression != 1 && (compression < 2 || compression > 4)) {
        out->assign(payload, payload + length);
        return true;
    }
    // An empty compressed payload is refused, as is one above 33554431 bytes, which also keeps the
    // length well within the 32-bit size passed below.
    if (length == 0 || length > 0x7FFFFFFFu / 64) return false;
    auto* block = static_cast<char*>(tracked_malloc(length, __FILE__, __LINE__));
    if (!block) return false;
    std::memcpy(block, payload, length);
    auto size = static_cast<uint32_t>(length);
    // Both decompressors take the block and its size by address, so the result is read back
    // through the same two variables. The block is freed on success and on failure alike.
    const int result = compression == 1 ? zlib_uncompress_buffer(&block, &size) : bzip_decompress_buffer(&block, &size, 0);
    if (result == 0) out->assign(block, block + size);
    tracked_free(block, __FILE__);
    return result == 0;
}

}  // namespace

// The header takes 24 bytes: magic 4, a skipped word 4, length 8, a skipped word 4, compression 4.
// The payload follows.
std::unique_ptr<ModelBuilder> shape_file_parse(const uint8_t* data, size_t size, const ShapeFileStyle& style) {
    if (!data || size < 8) {
        log_printf(LOG_ERROR, "Read past EOF");
        return nullptr;
    }
    ByteReader header(data, size);
    if (header.u32() != kShapeFileMagic) return nullptr;
    header.u32();
    if (header.left() < 16) return nullptr;
    const uint64_t length = header.u64();
    header.u32();
    const uint32_t compression = header.u32() & 0xF;
    // The payload must be there in full: a header that claims more than the file holds is refused.
    const size_t present = size - 24;
    // length counts 16 bytes besides the payload. In a 100-byte file present is 76, so length may
    // be at most 92. The lower bound is tested first, because length - 16 would wrap for a smaller
    // value.
    if (length < 16 || length - 16 > present) return nullptr;
    std::vector<uint8_t> stream;
    if (!unpack(data + 24, static_cast<size_t>(length - 16), compression, &stream)) return nullptr;
    auto builder = std::make_unique<ModelBuilder>();
    // The reader points into stream, which therefore has to stay alive and unchanged until
    // run_commands returns.
    ByteReader in(stream.data(), stream.size());
    if (!run_commands(in, builder.get(), style)) {
        log_printf(LOG_ERROR, "Read past EOF");
        return nullptr;
    }
    builder->apply_group_materials();
    return builder;
}
