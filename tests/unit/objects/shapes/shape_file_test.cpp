// Shape files: raw, zlib and bzip2 payloads made here, the command stream's drawing, and files that
// end early or lie about their length, which give no model and never throw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "objects/shapes/shape_file.h"
#include "support/core/gc.h"
#include "support/models/model_builder.h"
#include "support/text/compression.h"

namespace {

// Writes a command stream and wraps it in a shape file.
class ShapeFileWriter {
public:
    ShapeFileWriter& op(uint8_t code) {
        bytes_.push_back(code);
        return *this;
    }
    ShapeFileWriter& f(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    }
    ShapeFileWriter& u32(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
    ShapeFileWriter& colour(uint32_t rgba) { return u32(rgba); }
    // A rectangle sub-shape: filled, stroked 2 wide, ended.
    ShapeFileWriter& rectangle(float x, float y, float w, float h) {
        op(13).colour(0x20A040FF).op(6).f(2).op(10).colour(0x000000FF);
        op(1).f(x).f(y).op(2).f(x + w).f(y).op(2).f(x + w).f(y + h).op(2).f(x).f(y + h).op(2).f(x).f(y);
        return op(4);
    }
    const std::vector<uint8_t>& stream() const { return bytes_; }

    // The file around the stream, its payload compressed as the compression code says.
    std::vector<uint8_t> file(uint32_t compression) const {
        std::vector<uint8_t> payload = bytes_;
        if (compression == 1 || compression == 2) {
            auto length = static_cast<uint32_t>(payload.size());
            auto* block = static_cast<char*>(tracked_malloc(length, __FILE__, __LINE__));
            std::memcpy(block, payload.data(), length);
            const int result = compression == 1 ? zlib_compress_buffer(&block, &length) : bzip_compress_buffer(&block, &length, 9);
            EXPECT_EQ(result, 0) << "the stream compresses";
            payload.assign(block, block + length);
            tracked_free(block, __FILE__);
        }
        std::vector<uint8_t> out;
        auto put = [&out](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
        };
        put(kShapeFileMagic);
        put(0);
        const uint64_t length = payload.size() + 16;
        put(static_cast<uint32_t>(length >> 32));
        put(static_cast<uint32_t>(length));
        put(0);
        put(compression);
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }

private:
    std::vector<uint8_t> bytes_;
};

// Two rectangles drawn ten times over: enough repetition for both coders to shrink the stream.
ShapeFileWriter two_rectangles() {
    ShapeFileWriter w;
    for (int i = 0; i < 10; ++i) w.rectangle(0, 0, 20, 10).rectangle(5, 5, 20, 10);
    w.op(0);
    return w;
}

std::unique_ptr<ModelBuilder> parse(const std::vector<uint8_t>& bytes, ShapeFileStyle style = {}) {
    return shape_file_parse(bytes.data(), bytes.size(), style);
}

TEST(ShapeFile, EveryPayloadCodingGivesTheSameDrawing) {
    // 0 raw, 1 zlib, 2 to 4 bzip2, anything above raw.
    for (uint32_t compression : {0u, 1u, 2u, 7u, 0x17u}) {
        SCOPED_TRACE(compression);
        const uint32_t coding = compression & 0xF;
        std::vector<uint8_t> bytes = two_rectangles().file(coding == 7 ? 0 : coding);
        bytes[23] = static_cast<uint8_t>(compression);  // the flags' other bits are not the coding
        std::unique_ptr<ModelBuilder> model = parse(bytes);
        ASSERT_NE(model, nullptr);
        EXPECT_FLOAT_EQ(model->extent.x, 25);
        EXPECT_FLOAT_EQ(model->extent.y, 15);
        EXPECT_FLOAT_EQ(model->extent.z, 0);
        // Fill, outline and stroke materials; every index addresses a vertex.
        ASSERT_GE(model->component_count(), 2u);
        bool filled = false;
        for (size_t i = 0; i < model->component_count(); ++i) {
            const mesh_component* c = model->component(i);
            filled = filled || c->material.diffuse == 0x20A040FFu;
            for (int32_t k = 0; k < c->index_count; ++k) EXPECT_LT(c->indices[k], c->vertex_count);
        }
        EXPECT_TRUE(filled);
    }
}

TEST(ShapeFile, TheObjectsOutlineIsDrawnOnlyWhenItHasWidthAndColour) {
    ShapeFileWriter w;
    w.op(1).f(0).f(0).op(2).f(10).f(0).op(2).f(10).f(10).op(6).f(0).op(4).op(0);  // no stroke, no fill
    for (auto [width, colour, drawn] : {std::tuple{1.0f, 0x000000FFu, true}, {0.0f, 0x000000FFu, false}, {3.0f, 0u, false}}) {
        std::unique_ptr<ModelBuilder> model = parse(w.file(0), ShapeFileStyle{0.4f, width, colour});
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->component_count() > 0, drawn) << width << " " << colour;
    }
}

TEST(ShapeFile, IgnoredAndUnknownOpsAreSkippedWithTheirOperands) {
    ShapeFileWriter w;
    w.op(11).u32(2).f(3).f(4);      // dashes: kept with the state, not applied
    w.op(12).f(1).op(15).f(1).f(2).f(3).f(4).op(16).f(1).f(2).f(3).f(4).f(5);
    w.op(17).u32(2).f(1).u32(0).f(2).u32(0).op(99).op(14).op(1).op(7).op(1).op(8).op(2).op(9).f(4);
    w.rectangle(0, 0, 30, 20).op(0);
    std::unique_ptr<ModelBuilder> model = parse(w.file(0));
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->extent.x, 30);
    EXPECT_FLOAT_EQ(model->extent.y, 20);
}

TEST(ShapeFile, FilesThatEndEarlyGiveNoModelAndNeverThrow) {
    const std::vector<uint8_t> whole = two_rectangles().file(0);
    // Every shorter file: a header cut short, a payload shorter than the header says, a stream cut.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NO_THROW(EXPECT_EQ(parse(cut), nullptr) << n);
    }
    // A stream without its end command.
    ShapeFileWriter open;
    open.rectangle(0, 0, 5, 5);
    LogCapture log;
    EXPECT_EQ(parse(open.file(0)), nullptr);
    EXPECT_TRUE(log.contains("Read past EOF"));
}

TEST(ShapeFile, BadHeadersAndPayloadsGiveNoModel) {
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    };
    // Byte 0 breaks the magic; byte 8 makes the length far larger than the file; byte 15 (the
    // length's last byte) below 16; the zlib payload's first byte breaks its stream.
    for (const Case& c : {Case{"magic", 0, 0x41}, Case{"length", 8, 0x01}, Case{"short length", 15, 0x03},
                          Case{"zlib stream", 24, 0x00}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = two_rectangles().file(1);
        if (std::string(c.name) == "short length") bytes[14] = 0;
        bytes[c.at] = c.value;
        EXPECT_EQ(parse(bytes), nullptr);
    }
}

}  // namespace
