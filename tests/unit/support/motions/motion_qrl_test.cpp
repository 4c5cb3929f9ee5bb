// Motions in package form: bones with their names, rest poses, carried-over current values, keys and
// quantised curves, and documents that are cut, damaged or not motions.
#include "support/motions/motion_qrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpers/motion_checks.h"
#include "support/packages/ebml_stream.h"
#include "support/values/string_utils.h"

namespace {

void put_float(std::string* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((bits >> shift) & 0xFF));
}

void put_uint16(std::string* out, uint16_t value) {
    out->push_back(static_cast<char>(value >> 8));
    out->push_back(static_cast<char>(value & 0xFF));
}

// A document writer for the motion's elements.
struct Document {
    std::string bytes;
    EbmlStream writer;

    Document() { writer.set_output(&bytes); }
    void open(uint32_t id) { writer.start_master(id); }
    void close() { writer.end_master(); }
    void text(uint32_t id, const std::string& value) {
        writer.write_id(id);
        writer.write_string(value);
    }
    void number(uint32_t id, uint64_t value) {
        writer.write_id(id);
        writer.write_uint(value);
    }
    void floats(uint32_t id, std::initializer_list<float> values) {
        std::string payload;
        for (float v : values) put_float(&payload, v);
        binary(id, payload);
    }
    void binary(uint32_t id, const std::string& payload) {
        writer.write_id(id);
        writer.write_binary(payload.data(), payload.size());
    }
};

// A curve payload: the ranges, then the points as raw uint16 pairs (segment starts and control
// points, three per segment, then the last end point).
std::string curve_payload(float min_x, float max_x, float min_y, float max_y, std::vector<uint16_t> coordinates) {
    std::string out;
    for (float v : {min_x, max_x, min_y, max_y}) put_float(&out, v);
    for (uint16_t c : coordinates) put_uint16(&out, c);
    return out;
}

// Two bones: the first sets the current position and adds keys, the second only adds keys; a curve
// on the first.
std::string two_bone_document(const std::string& curve = curve_payload(0, 65535, 10, 10, {0, 0, 1, 0, 2, 0, 30, 5})) {
    Document d;
    d.open(0x612D);
    d.open(0x349984);
    d.number(0x3D9C99, 7);
    d.open(0x64EC);
    d.text(0xD0, "Hips");
    d.floats(0xD3, {1, 2, 3});
    d.floats(0xD6, {0, 0, 0, 1});
    d.floats(0xDA, {1, 1, 1});
    d.floats(0xC6, {4, 5, 6});
    d.number(0xC3, 2);
    d.floats(0xC7, {0, 1, 0, 0});
    d.number(0xC9, 8);
    d.binary(0x6226, curve);
    d.text(0xEE, "skipped");
    d.close();
    d.open(0x64EC);
    d.text(0xD0, "LeftLeg");
    d.text(0xD1, "HIPS");
    d.number(0xC3, 3);
    d.number(0xC5, 4);
    d.close();
    d.close();
    d.close();
    return d.bytes;
}

MotionReadResult read_bytes(const std::string& bytes) {
    // A buffer of exactly the document's size, so that reading past it shows under the sanitizers.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + 1]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return qrl_motion_read(copy.get(), bytes.size());
}

}  // namespace

TEST(QrlMotion, BonesKeysAndCarriedOverValues) {
    MotionReadResult read = read_bytes(two_bone_document());
    auto [hips, leg] = expect_hips_and_left_leg(read);
    ASSERT_TRUE(hips);
    EXPECT_EQ(hips->position.z, 3);
    EXPECT_EQ(hips->rotation.w, 1);
    EXPECT_EQ(hips->scale.x, 1);

    // 0xC3 at 2 and 0xC9 at 8: two position keys, one rotation key.
    ASSERT_EQ(hips->position_track_count, 2);
    EXPECT_EQ(hips->position_track[0].frame, 2);
    EXPECT_EQ(hips->position_track[1].frame, 8);
    EXPECT_EQ(hips->position_track[1].value.y, 5);
    ASSERT_EQ(hips->rotation_track_count, 1);
    EXPECT_EQ(hips->rotation_track[0].value.y, 1);
    EXPECT_EQ(hips->scale_track_count, 0);

    // The second bone's keys hold the values the first bone left: position (4, 5, 6) and the
    // starting scale (0, 0, 0).
    ASSERT_EQ(leg->position_track_count, 1);
    EXPECT_EQ(leg->position_track[0].frame, 3);
    EXPECT_EQ(leg->position_track[0].value.x, 4);
    EXPECT_EQ(leg->position_track[0].value.z, 6);
    ASSERT_EQ(leg->scale_track_count, 1);
    EXPECT_EQ(leg->scale_track[0].value.x, 0);
    EXPECT_EQ(leg->rotation_track_count, 0);
    EXPECT_EQ(leg->rotation_track, nullptr);
}

TEST(QrlMotion, CurvesDecodeTheirQuantisedPoints) {
    // 32 bytes: one segment. x spans 0..65535 in steps of 1; y has no span, so its step is 1.
    MotionReadResult read = read_bytes(two_bone_document());
    ASSERT_TRUE(read.motion);
    bone* hips = read.motion->bones[0];
    ASSERT_EQ(hips->position_bezier_x_count, 1);
    const vec2* p = hips->position_bezier_x;
    const float expected[4][2] = {{0, 10}, {1, 10}, {2, 10}, {30, 15}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(p[k].x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(p[k].y, expected[k][1]) << k;
    }
    // The curve's end (30) is past the last key (8).
    EXPECT_FLOAT_EQ(read.motion->length, 30);
    EXPECT_EQ(hips->position_bezier_y, nullptr);

    struct Case {
        std::string payload;
        int32_t segments;
        float length;  // the motion's length: the last key (8) unless the curve ends later
        float first_y, last_x;
    } cases[] = {
        // Two segments share the middle point; y scaled into 0..2 by 65535 steps; 3 extra bytes ignored.
        {curve_payload(0, 100, 0, 2, {0, 0, 0, 65535, 6553, 0, 32767, 65535, 40000, 0, 52428, 65535, 65535, 0}) + "xyz",
         2, 100, 0, 100},
        // The curve ends before the last key; the length stays.
        {curve_payload(0, 4, -1, 1, {0, 0, 0, 0, 0, 0, 0, 0}), 1, 8, -1, 0},
        // 16 to 31 bytes: no segment; the curve is replaced by none and the length left alone.
        {curve_payload(0, 1, 0, 1, {}), 0, 8, 0, 0},
        {curve_payload(0, 1, 0, 1, {1, 2, 3, 4, 5, 6, 7}), 0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        MotionReadResult r = read_bytes(two_bone_document(c.payload));
        ASSERT_TRUE(r.motion) << c.payload.size();
        bone* b = r.motion->bones[0];
        EXPECT_EQ(b->position_bezier_x_count, c.segments) << c.payload.size();
        EXPECT_FLOAT_EQ(r.motion->length, c.length) << c.payload.size();
        if (c.segments == 0) {
            EXPECT_EQ(b->position_bezier_x, nullptr);
            continue;
        }
        EXPECT_FLOAT_EQ(b->position_bezier_x[0].y, c.first_y);
        EXPECT_FLOAT_EQ(b->position_bezier_x[4 * c.segments - 1].x, c.last_x);
        if (c.segments == 2) {
            EXPECT_EQ(b->position_bezier_x[3].x, b->position_bezier_x[4].x);
            EXPECT_FLOAT_EQ(b->position_bezier_x[1].y, 2);
        }
    }
}

TEST(QrlMotion, FailuresEndTheReadWithTheirMessage) {
    auto wrong_first = [] {
        Document d;
        d.open(0x4E9A);
        d.close();
        return d.bytes;
    };
    auto bone_with = [](const std::function<void(Document&)>& fill) {
        Document d;
        d.open(0x612D);
        d.open(0x349984);
        d.open(0x64EC);
        fill(d);
        d.close();
        d.close();
        d.close();
        return d.bytes;
    };
    // A curve element that claims more bytes than the document holds, its Resource sized to match.
    auto cut_curve = [] {
        std::string curve = curve_payload(0, 1, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0});
        std::string bone_body = std::string("\x62\x26\xC0", 3) + curve;  // claims 64 bytes, holds 32
        std::string bone = std::string("\x64\xEC", 2) + char(0x80 | bone_body.size()) + bone_body;
        std::string motion = std::string("\x34\x99\x84", 3) + char(0x80 | bone.size()) + bone;
        return std::string("\x61\x2D", 2) + char(0x80 | motion.size()) + motion;
    };
    struct Case {
        std::string bytes;
        const char* error;  // null: none without a message
    } cases[] = {
        {"", "File corrupted"},
        {wrong_first(), "First resource is not a package\n"},
        {bone_with([](Document& d) { d.floats(0xC6, {1, 2}); }), "File corrupted"},
        {bone_with([](Document& d) { d.floats(0xD6, {1, 2, 3}); d.number(0xC3, 1); }), "File corrupted"},
        {bone_with([](Document& d) { d.binary(0x4DC2, curve_payload(0, 1, 0, 1, {}).substr(0, 15)); }), "Read past EOF"},
        {cut_curve(), "Read past EOF"},
        {bone_with([](Document& d) { d.binary(0xC3, "123456789"); }), "File corrupted"},
        {"\x61\x2D\x85" "ab", "File corrupted"},  // the Resource runs past the end
        {"\x61\x2D", nullptr},                    // not even a package: its first header is cut
    };
    for (const Case& c : cases) {
        MotionReadResult read = read_bytes(c.bytes);
        EXPECT_FALSE(read.motion) << c.bytes.size();
        if (c.error) {
            ASSERT_NE(read.error, nullptr) << c.bytes.size();
            EXPECT_STREQ(read.error, c.error);
        } else {
            EXPECT_EQ(read.error, nullptr);
        }
    }
}

TEST(QrlMotion, EveryPrefixAndEveryByteChangeFailsCleanly) {
    std::string whole = two_bone_document();
    ASSERT_TRUE(read_bytes(whole).motion);
    for (size_t n = 0; n < whole.size(); ++n) {
        MotionReadResult read = read_bytes(whole.substr(0, n));
        EXPECT_FALSE(read.motion) << n;
    }
    // Damage: each byte replaced by a few values; whatever comes back must be a whole motion or none.
    for (size_t i = 0; i < whole.size(); ++i) {
        for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::string damaged = whole;
            damaged[i] = static_cast<char>(value);
            MotionReadResult read = read_bytes(damaged);
            if (read.motion)
                for (bone* b : read.motion->bones)
                    for (int32_t k = 0; k < b->position_track_count; ++k) (void)b->position_track[k].value.x;
        }
    }
}
