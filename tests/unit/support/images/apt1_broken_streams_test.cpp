// The APT1 decoder on streams that are cut short, oversized or malformed: each gives null without
// crashing and with the log line its fault calls for; and the decoder's clamping of the inverse
// colour transform on a hand-made stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "support/images/apt1_codec.h"
#include "support/images/apt1_stream.h"
#include "support/images/image_data.h"
#include "unit/support/images/apt1_conformance_streams.h"

namespace {

bool decodes(const std::vector<uint8_t>& stream) {
    ImageData* image = apt_decode(stream.data(), stream.size(), nullptr);
    bool ok = image != nullptr;
    image_data_destroy(image);
    return ok;
}

// A container header.
void write_container(AptWriter& w, uint32_t format, uint8_t quality, uint32_t height, uint32_t width) {
    for (char c : {'A', 'P', 'T', '1'}) w.byte(static_cast<uint8_t>(c));
    w.u32(format);
    w.byte(8);
    w.byte(quality);
    w.u32(height);
    w.u32(width);
}

// A pass header with steps of 1.
AptPassHeader plain_header(int channels, int transform, int lo, int hi) {
    AptPassHeader h;
    h.channels = channels;
    h.transform = transform;
    for (int& s : h.steps) s = 1;
    for (int c = 0; c < channels; ++c) h.channel_min[c] = lo, h.channel_max[c] = hi;
    h.lo = lo;
    h.hi = hi;
    return h;
}

// A context header with no group mode and a raw table of width W.
void raw_context(AptWriter& w, int width) {
    w.bits(0, 1);  // no group mode
    w.bits(0, 1);  // raw table
    w.bits(static_cast<uint32_t>(width), 4);
}

TEST(Apt1BrokenStreams, EveryPrefixOfAReferenceStreamFailsCleanly) {
    const std::vector<uint8_t>* streams[] = {&apt1_reference::kGreyStream, &apt1_reference::kRgbStream,
                                             &apt1_reference::kDotStream};
    for (auto* stream : streams) {
        const size_t header_end = 18 + 2 + 12 + 2 * (*stream)[18] + 2;  // container and pass header
        for (size_t cut = 0; cut < stream->size(); ++cut) {
            SCOPED_TRACE(cut);
            LogCapture log;
            std::vector<uint8_t> prefix(stream->begin(), stream->begin() + cut);
            ImageData* image = apt_decode(prefix.data(), prefix.size(), nullptr);
            // Bits past the end read as zero, so a stream that loses only its last few bytes can
            // still decode (to other pixels of the same size); any earlier cut fails.
            if (cut + 16 < stream->size()) {
                EXPECT_EQ(image, nullptr);
            }
            if (image) {
                EXPECT_EQ(image->byte_length, (*stream)[13] * (*stream)[17] * image->bytes_per_pixel);
            }
            image_data_destroy(image);
            if (cut < header_end) {
                std::vector<std::string> lines = log.lines();
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find("WARN"), std::string::npos);
                EXPECT_NE(lines[0].find("An exception occurred Read past EOF"), std::string::npos);
            }
        }
    }
}

TEST(Apt1BrokenStreams, ImpossibleSizesAreRefusedBeforeAnyAllocation) {
    struct Case {
        uint32_t width, height, format;
        const char* message;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, 6408, "Bad image size"},  // W'*H'*4 wraps 32 bits
        {0x80000000u, 1, 6407, "Bad image size"},
        {16384, 16384, 6406, "Bad image size"},              // each side allowed, the area is not
        {16385, 1, 6406, "Bad image size"},
        {0, 5, 6406, "Bad image size"},
        {5, 0, 6408, "Bad image size"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        AptWriter w;
        write_container(w, c.format, 100, c.height, c.width);
        LogCapture log;
        EXPECT_FALSE(decodes(w.bytes()));
        EXPECT_TRUE(log.contains(std::string("An exception occurred ") + c.message));
    }
}

TEST(Apt1BrokenStreams, WrongMagicAndUnknownFormatsGiveNullSilently) {
    std::vector<uint8_t> bad_magic = apt1_reference::kDotStream;
    bad_magic[3] = '2';
    std::vector<uint8_t> bad_format = apt1_reference::kDotStream;
    bad_format[7] = 0x0A;  // 6410
    std::vector<uint8_t> zero_format = apt1_reference::kDotStream;
    zero_format[6] = zero_format[7] = 0;
    for (auto* stream : {&bad_magic, &bad_format, &zero_format}) {
        LogCapture log;
        EXPECT_FALSE(decodes(*stream));
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(Apt1BrokenStreams, LuminanceDecodesLikeGrey) {
    std::vector<uint8_t> stream = apt1_reference::kGreyStream;
    stream[7] = 0x09;  // 6409
    ImageData* image = apt_decode(stream.data(), stream.size(), nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, IMAGE_GREY);
    EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 6), apt1_reference::kGreyDecoded);
    image_data_destroy(image);
}

TEST(Apt1BrokenStreams, MalformedPassHeadersAreRejected) {
    struct Case {
        const char* name;
        size_t offset;  // byte of the grey reference stream to change
        uint8_t value;
        const char* message;
    } cases[] = {
        {"no channels", 18, 0, "Bad channel count"},
        {"two channels", 18, 2, "Bad channel count"},
        {"four channels", 18, 4, "Bad channel count"},
        {"unknown transform", 19, 5, "Bad transform"},
        {"colour matrix on one channel", 19, 1, "Bad transform"},
        {"zero step", 25, 0, "Bad quantiser step"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> stream = apt1_reference::kGreyStream;
        stream[c.offset] = c.value;
        LogCapture log;
        EXPECT_FALSE(decodes(stream));
        EXPECT_TRUE(log.contains(std::string("An exception occurred ") + c.message));
    }
    // A colour matrix entry beyond the unit scale.
    std::vector<uint8_t> rgb = apt1_reference::kRgbStream;
    rgb[19] = 1;
    std::vector<uint8_t> matrix = {0x00, 0x00, 0x80, 0x01};  // 32769
    rgb.insert(rgb.begin() + 20, matrix.begin(), matrix.end());
    rgb.insert(rgb.begin() + 24, 32, 0);
    LogCapture log;
    EXPECT_FALSE(decodes(rgb));
    EXPECT_TRUE(log.contains("An exception occurred Bad transform"));
}

// A 1 x 1 grey stream whose base-grid table header is `table` (bits, count) pairs.
std::vector<uint8_t> stream_with_base_table(const std::vector<std::pair<uint32_t, int>>& table) {
    AptWriter w;
    write_container(w, 6406, 100, 1, 1);
    apt_write_pass_header(w, plain_header(1, 0, 0, 255));
    w.bits(0, 1);  // no group mode
    for (auto [value, count] : table) w.bits(value, count);
    for (int i = 0; i < 64; ++i) w.bits(0, 8);
    w.flush();
    return w.bytes();
}

TEST(Apt1BrokenStreams, CodeTablesOutsideTheCodeSpaceAreRejected) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, int>> table;
        const char* message;
    } cases[] = {
        {"longest code 13", {{1, 1}, {13, 4}, {0, 1}, {8, 4}}, "Bad code length"},
        {"raw symbols of 9 bits", {{0, 1}, {9, 4}}, "Bad symbol width"},
        {"three codes of length 1", {{1, 1}, {1, 4}, {0, 1}, {8, 4}, {3, 8}}, "Bad code table"},
        {"five codes of length 2", {{1, 1}, {2, 4}, {0, 1}, {8, 4}, {0, 8}, {5, 8}}, "Bad code table"},
        {"a length-2 code after two of length 1", {{1, 1}, {2, 4}, {0, 1}, {8, 4}, {2, 8}, {1, 8}}, "Bad code table"},
        {"consecutive symbols past 255", {{1, 1}, {8, 4}, {1, 1}, {3, 2}, {8, 4}, {0, 8}, {0, 8}, {0, 8}, {0, 8}, {0, 8}, {0, 8}, {0, 8}, {255, 8}},
         "Bad code table"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(decodes(stream_with_base_table(c.table)));
        EXPECT_TRUE(log.contains(std::string("An exception occurred ") + c.message));
    }
}

TEST(Apt1BrokenStreams, InverseColourResultsAreClampedToTheChannelRanges) {
    // A 1 x 1 RGB stream with the identity matrix: the base sample of coded channel 0 (green) is 255,
    // which the matrix maps to 510; channels 1 and 2 (red, blue) stay 0. Ranges: green 100..120, red
    // 30..40, blue 0..7.
    AptWriter w;
    write_container(w, 6407, 50, 1, 1);
    AptPassHeader h = plain_header(3, 1, 0, 255);
    for (int k = 0; k < 3; ++k) h.matrix[4 * k] = 32768;
    h.channel_min[0] = 100, h.channel_max[0] = 120;
    h.channel_min[1] = 30, h.channel_max[1] = 40;
    h.channel_min[2] = 0, h.channel_max[2] = 7;
    apt_write_pass_header(w, h);
    raw_context(w, 8);
    w.bits(255, 8);  // base sample (0, 0)
    w.bits(0, 8);    // base sample (0, 64): same value
    raw_context(w, 0);
    raw_context(w, 0);
    for (int level = 0; level < 6; ++level)
        for (int context = 0; context < 8; ++context) raw_context(w, 0);
    for (int i = 0; i < 64; ++i) w.bits(0, 8);  // mode bits, all zero
    w.flush();
    ImageData* image = apt_decode(w.bytes().data(), w.bytes().size(), nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[0], 30);   // red: 0 below its minimum
    EXPECT_EQ(image->pixels[1], 120);  // green: 510 above its maximum
    EXPECT_EQ(image->pixels[2], 0);    // blue: 0 within its range
    image_data_destroy(image);
}

}  // namespace
