// Element coding: values written by the writer are byte-exact and read back; malformed and cut input
// set the status the readers rely on.
#include "support/packages/ebml_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests drive EbmlStream in both directions: written output is compared as spaced hex, and
// input is built from byte lists or from earlier output. A writer appends to a string the test
// owns, with write_id ahead of each payload. A reader calls ebml_read_element for id and size,
// then reads or skips that many bytes, or enters a master. Errors land in a status that lasts
// until reset(), which is why the tests check it next to the return values.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Taking ints lets a row list 0xFF without a narrowing error where char is signed, and push_back
// keeps zero bytes that would end a C string.
std::string bytes_of(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A reader over the bytes (kept by the caller).
EbmlStream reader_over(const std::string& bytes) {
    EbmlStream s;
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void.
    EXPECT_TRUE(s.set_input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return s;
}

}  // namespace

TEST(EbmlStream, ValueElementsAreCodedInTheFewestBytes) {
    struct Case {
        const char* what;
        void (*write)(EbmlStream&);
        const char* expected;
    };
    // A one-byte size is 0x80 plus the length, so 300 (0x012C) gives 82 01 2C. Signed 200 needs a
    // leading 00, since a lone C8 would read back as -56. Size 127 in one byte would be FF, the
    // mark of an unknown size, so it moves to the two-byte form 40 7F.
    const Case cases[] = {
        {"uint 0 has no payload", [](EbmlStream& s) { s.write_id(0xBA); s.write_uint(0); }, "BA 80"},
        {"uint 300", [](EbmlStream& s) { s.write_id(0xBA); s.write_uint(300); }, "BA 82 01 2C"},
        {"int -1", [](EbmlStream& s) { s.write_id(0xF1); s.write_int(-1); }, "F1 81 FF"},
        {"int 200 keeps its sign", [](EbmlStream& s) { s.write_id(0xF1); s.write_int(200); }, "F1 82 00 C8"},
        {"int -129", [](EbmlStream& s) { s.write_id(0xF1); s.write_int(-129); }, "F1 82 FF 7F"},
        {"int 0", [](EbmlStream& s) { s.write_id(0xF1); s.write_int(0); }, "F1 80"},
        {"float", [](EbmlStream& s) { s.write_id(0x4489); s.write_float(1.0f); }, "44 89 84 3F 80 00 00"},
        {"string", [](EbmlStream& s) { s.write_id(0x4282); s.write_string("ab"); }, "42 82 82 61 62"},
        {"size 126 in one byte", [](EbmlStream& s) { s.write_size(126); }, "FE"},
        {"size 127 needs two", [](EbmlStream& s) { s.write_size(127); }, "40 7F"},
        {"empty master", [](EbmlStream& s) { s.start_master(0x1A45DFA3); s.end_master(); }, "1A 45 DF A3 80"},
        {"nested masters", [](EbmlStream& s) {
             // A master's size is known only when it ends. The inner one holds 84 81 6B, three
             // bytes, hence 83; the outer one holds 7D 10 83 and those three, six in all, hence
             // 86.
             s.start_master(0x7D16);
             s.start_master(0x7D10);
             s.write_id(0x84);
             s.write_string("k");
             s.end_master();
             s.end_master();
         },
         "7D 16 86 7D 10 83 84 81 6B"},
    };
    // A fresh stream for each row keeps a bad status from spilling into the next one.
    for (const Case& c : cases) {
        std::string out;
        EbmlStream s;
        s.set_output(&out);
        c.write(s);
        EXPECT_EQ(hex(out), c.expected) << c.what;
        EXPECT_EQ(s.status(), EbmlStream::kStatusGood) << c.what;
    }
}

TEST(EbmlStream, ValuesThatCannotBeCodedAreRefused) {
    std::string out;
    EbmlStream s;
    s.set_output(&out);
    EXPECT_EQ(s.write_id(0x4000), -1);  // 2-byte range starts at 0x4001
    EXPECT_EQ(s.status(), EbmlStream::kStatusInvalid);
    s.reset();
    // 0x20 is no complete id: one-byte ids start at 0x80, and a first byte of 0x20 announces a
    // three-byte id.
    EXPECT_EQ(s.write_id(0x20), -1);
    s.reset();
    // All 56 value bits set is the unknown-size mark of the eight-byte form, so the largest size
    // that can be written is one less, as the next call shows.
    EXPECT_EQ(s.write_size((uint64_t{1} << 56) - 1), -1);
    EXPECT_EQ(s.status(), EbmlStream::kStatusInvalid);
    s.reset();
    EXPECT_EQ(s.write_size((uint64_t{1} << 56) - 2), 0);
    // Eight bytes are exactly that one size, so none of the refused calls before it left anything
    // in the output.
    EXPECT_EQ(out.size(), 8u);
    // A master with a refused id writes nothing of itself.
    out.clear();
    s.set_output(&out);
    // The child that follows has a valid id and value, yet it must not appear either once its
    // master has been refused.
    s.start_master(0x05);
    s.write_id(0x81);
    s.write_uint(1);
    s.end_master();
    EXPECT_EQ(out, "");
}

TEST(EbmlStream, WrittenValuesReadBack) {
    std::string out;
    EbmlStream w;
    w.set_output(&out);
    // The values sit at width limits: 127 and -128 are the last to fit one byte, 200 needs a
    // second for its sign, -32769 is just too small for two, and the INT64 limits fill all eight.
    const int64_t signed_values[] = {0, -1, 127, -128, 200, -32769, int64_t{1} << 40, INT64_MIN, INT64_MAX};
    for (int64_t v : signed_values) {
        w.write_id(0xF1);
        w.write_int(v);
    }
    w.write_id(0xBA);
    w.write_uint(UINT64_MAX);
    w.write_id(0x4489);
    w.write_float(-2.5f);

    EbmlStream r = reader_over(out);
    uint32_t id;
    uint64_t size;
    for (int64_t v : signed_values) {
        ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
        EXPECT_EQ(id, 0xF1u);
        EXPECT_EQ(r.read_int(size), v);
    }
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    EXPECT_EQ(r.read_uint(size), UINT64_MAX);
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    // -2.5 is exact in a four-byte float, so comparing for equality is sound here.
    EXPECT_EQ(r.read_float(size), -2.5);
    EXPECT_EQ(ebml_read_element(r, &id, &size), -1);
    // Running out exactly between two elements is a plain end, not an error, and the size is set
    // to 0.
    EXPECT_EQ(r.status(), EbmlStream::kStatusEnd);
    EXPECT_EQ(size, 0u);
}

TEST(EbmlStream, MalformedAndCutHeadersAreInvalid) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t status;
    };
    // Only input that stops before an element begins counts as the end; a header cut part way is
    // invalid. 0x0F has no length bit among its top four, so it would need more than the four
    // bytes an id may have. 0x1A announces four bytes but only two are there.
    const Case cases[] = {
        {"empty input ends", "", EbmlStream::kStatusEnd},
        {"id byte below 0x10", bytes_of({0x0F, 0x81}), EbmlStream::kStatusInvalid},
        {"size byte 0", bytes_of({0x81, 0x00}), EbmlStream::kStatusInvalid},
        {"unknown size 0xFF", bytes_of({0x81, 0xFF}), EbmlStream::kStatusInvalid},
        {"unknown size in two bytes", bytes_of({0x81, 0x7F, 0xFF}), EbmlStream::kStatusInvalid},
        {"cut inside the id", bytes_of({0x1A, 0x45}), EbmlStream::kStatusInvalid},
        {"cut before the size", bytes_of({0x81}), EbmlStream::kStatusInvalid},
        {"cut inside the size", bytes_of({0x81, 0x40}), EbmlStream::kStatusInvalid},
    };
    for (const Case& c : cases) {
        EbmlStream r = reader_over(c.bytes);
        uint32_t id = 0;
        // A nonzero start makes it visible that a failed read clears the size.
        uint64_t size = 99;
        EXPECT_EQ(ebml_read_element(r, &id, &size), -1) << c.what;
        EXPECT_EQ(r.status(), c.status) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
    }
}

TEST(EbmlStream, StatusIsStickyUntilReset) {
    // Offset 0 holds an element with a bad size byte; offset 2 holds a good one, BA 81 05, with
    // the value 5.
    std::string bytes = bytes_of({0x81, 0x00, 0xBA, 0x81, 0x05});
    EbmlStream r = reader_over(bytes);
    uint32_t id;
    uint64_t size;
    EXPECT_EQ(ebml_read_element(r, &id, &size), -1);
    // Seeking to the good element moves the position but does not clear the status, so the next
    // read still fails.
    r.seek(2);
    EXPECT_EQ(ebml_read_element(r, &id, &size), -1);  // still invalid
    EXPECT_EQ(r.read_uint(1), 0u);
    EXPECT_EQ(r.read_string(1), "");
    r.reset();
    r.seek(2);
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    EXPECT_EQ(r.read_uint(size), 5u);
    // Integers wider than 8 bytes are invalid; a cut payload ends the input.
    EbmlStream r2 = reader_over(bytes);
    // Only five bytes are there, yet the status is invalid and not end: the width is refused
    // before the input is found too short.
    EXPECT_EQ(r2.read_uint(9), 0u);
    EXPECT_EQ(r2.status(), EbmlStream::kStatusInvalid);
    EbmlStream r3 = reader_over(bytes);
    // One byte is left from here and four are asked for.
    r3.seek(4);
    EXPECT_EQ(r3.read_uint(4), 0u);
    EXPECT_EQ(r3.status(), EbmlStream::kStatusEnd);
}

TEST(EbmlStream, VoidElementsAreSkippedAndTransparentChildrenJoinTheirMaster) {
    // Master 0x7D16 { void(2 bytes), 0xBF { 0x81=1, 0x82=2 }, 0x83=3 } then a top-level 0x84=4.
    std::string out;
    EbmlStream w;
    w.set_output(&out);
    w.start_master(0x7D16);
    w.write_id(0xEC);
    w.write_binary("xx", 2);
    w.start_master(0xBF);
    w.write_id(0x81);
    w.write_uint(1);
    w.write_id(0x82);
    w.write_uint(2);
    w.end_master();
    w.write_id(0x83);
    w.write_uint(3);
    w.end_master();
    w.write_id(0xEC);
    // An empty void covers the case where there is no payload to skip.
    w.write_binary("", 0);
    w.write_id(0x84);
    w.write_uint(4);

    EbmlStream r = reader_over(out);
    uint32_t id;
    uint64_t size;
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    ASSERT_EQ(id, 0x7D16u);
    r.enter_master(id, size);
    std::vector<std::pair<uint32_t, uint64_t>> children;
    // master_ended() also leaves the master when its bytes are used up, which is why depth() is 0
    // after the loop without a separate call.
    while (!r.master_ended()) {
        ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
        children.push_back({id, r.read_uint(size)});
    }
    // Neither the void nor 0xBF itself is reported, while the two children of 0xBF appear as if
    // they stood directly in 0x7D16.
    EXPECT_EQ(children, (std::vector<std::pair<uint32_t, uint64_t>>{{0x81, 1}, {0x82, 2}, {0x83, 3}}));
    EXPECT_EQ(r.depth(), 0);
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    EXPECT_EQ(id, 0x84u);
    EXPECT_EQ(r.read_uint(size), 4u);
    EXPECT_EQ(ebml_read_element(r, &id, &size), -1);
    EXPECT_EQ(r.status(), EbmlStream::kStatusEnd);
}

TEST(EbmlStream, SkipsStopAtTheEndAndMastersNestAtMostSixteenDeep) {
    std::string bytes = bytes_of({0x81, 0x85, 0x01});  // claims 5 payload bytes, has 1
    EbmlStream r = reader_over(bytes);
    uint32_t id;
    uint64_t size;
    ASSERT_EQ(ebml_read_element(r, &id, &size), 0);
    // The skip asks for five bytes with one left and must stop at offset 3, the end of the input,
    // instead of moving past it.
    r.skip(size);
    EXPECT_EQ(r.tell(), 3);
    EXPECT_EQ(ebml_read_element(r, &id, &size), -1);
    EXPECT_EQ(r.status(), EbmlStream::kStatusEnd);

    EbmlStream deep;
    std::string out;
    deep.set_output(&out);
    for (int i = 0; i < EbmlStream::kMaxDepth; ++i) deep.start_master(0x81);
    EXPECT_EQ(deep.status(), EbmlStream::kStatusGood);
    // One master too many is refused without being counted, so the depth stays at the limit.
    deep.start_master(0x81);
    EXPECT_EQ(deep.status(), EbmlStream::kStatusInvalid);
    EXPECT_EQ(deep.depth(), EbmlStream::kMaxDepth);
}
