// Whole-buffer bzip2 and zlib: round trips, the "not smaller" and "does not fit" failures that leave
// the caller's buffer untouched, and the zero byte after every result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/text/random_bytes.h"
#include "support/text/compression.h"
#include "support/core/gc.h"

namespace {

// A tracked buffer owned by the test, freed at the end.
struct Buffer {
    explicit Buffer(const std::string& bytes) : length(static_cast<uint32_t>(bytes.size())) {
        data = static_cast<char*>(tracked_malloc(bytes.size() + 1, __FILE__, __LINE__));
        memcpy(data, bytes.data(), bytes.size());
    }
    ~Buffer() { tracked_free(data, __FILE__); }
    std::string bytes() const { return std::string(data, length); }

    char* data;
    uint32_t length;
};

std::string random_text(size_t count) {
    std::string bytes(count, '\0');
    random_bytes(count, bytes.data());
    return bytes;
}

// Bytes that compress about four to one: random letters from a four-letter alphabet.
std::string compressible(size_t count) {
    std::string bytes = random_text(count);
    for (char& c : bytes) c = "ACGT"[static_cast<unsigned char>(c) % 4];
    return bytes;
}

using Operation = std::function<int(char**, uint32_t*)>;

Operation bzip_compress(int block_size) {
    return [block_size](char** data, uint32_t* length) { return bzip_compress_buffer(data, length, block_size); };
}
Operation bzip_decompress(uint32_t expected) {
    return [expected](char** data, uint32_t* length) { return bzip_decompress_buffer(data, length, expected); };
}

// Runs the operation and expects -1 with the block, the length and the bytes unchanged.
void expect_refused(Buffer& b, const Operation& operation) {
    char* before = b.data;
    std::string content = b.bytes();
    EXPECT_EQ(operation(&b.data, &b.length), -1);
    EXPECT_EQ(b.data, before);
    EXPECT_TRUE(b.bytes() == content);  // (not EXPECT_EQ: a failure would print megabytes)
}

}  // namespace

TEST(Compression, RandomBytesDoNotCompress) {
    Buffer b(random_text(100));
    expect_refused(b, bzip_compress(9));
    expect_refused(b, zlib_compress_buffer);
}

TEST(Compression, BzipRoundTripOfOneMegabyteOfZeros) {
    const std::string zeros(1048576, '\0');
    Buffer b(zeros);
    ASSERT_EQ(bzip_compress_buffer(&b.data, &b.length, 9), 0);
    EXPECT_LT(b.length, 1000u);
    EXPECT_EQ(b.data[b.length], 0);
    ASSERT_EQ(bzip_decompress_buffer(&b.data, &b.length, 1048576), 0);
    EXPECT_EQ(b.length, 1048576u);
    EXPECT_TRUE(b.bytes() == zeros);
    EXPECT_EQ(b.data[b.length], 0);
}

TEST(Compression, BzipRoundTripWithoutExpectedLength) {
    const std::string content = compressible(200000);
    Buffer b(content);
    ASSERT_EQ(bzip_compress_buffer(&b.data, &b.length, 1), 0);
    ASSERT_EQ(bzip_decompress_buffer(&b.data, &b.length, 0), 0);
    EXPECT_EQ(b.bytes(), content);
}

TEST(Compression, BzipOutputLargerThanExpectedFails) {
    const std::string zeros(100000, '\0');
    Buffer b(zeros);
    ASSERT_EQ(bzip_compress_buffer(&b.data, &b.length, 9), 0);
    expect_refused(b, bzip_decompress(99998));  // room for 99999 bytes
}

TEST(Compression, ZlibRoundTrip) {
    const std::string content = compressible(300000);
    Buffer b(content);
    ASSERT_EQ(zlib_compress_buffer(&b.data, &b.length), 0);
    EXPECT_LT(b.length, content.size());
    EXPECT_EQ(b.data[b.length], 0);
    ASSERT_EQ(zlib_uncompress_buffer(&b.data, &b.length), 0);
    EXPECT_EQ(b.bytes(), content);
    EXPECT_EQ(b.data[b.length], 0);
}

TEST(Compression, ZlibOutputBeyondThirtyTwoTimesFails) {
    // A megabyte of zeros shrinks about a thousandfold: more than 32 x + 1024 bytes of room needed.
    Buffer b(std::string(1048576, '\0'));
    ASSERT_EQ(zlib_compress_buffer(&b.data, &b.length), 0);
    expect_refused(b, zlib_uncompress_buffer);
}

TEST(Compression, DamagedInputFails) {
    Buffer b(random_text(5000));
    expect_refused(b, bzip_decompress(0));
    expect_refused(b, zlib_uncompress_buffer);

    Buffer packed(compressible(10000));
    ASSERT_EQ(zlib_compress_buffer(&packed.data, &packed.length), 0);
    packed.length /= 2;  // truncated stream
    expect_refused(packed, zlib_uncompress_buffer);
}
