// Digests and generated texts: MD5 (RFC 1321 test suite), CRC-32 check value, GUIDs, the placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "support/text/md5.h"
#include "support/text/digests.h"
#include "helpers/text_natives_helpers.h"

using text_test::apply;
using text_test::kNull;

// The last two messages need a second 64-byte block: 62 bytes leave no room for the padding byte
// and the 8-byte length, and 80 bytes exceed one block by themselves.
TEST(Md5, Rfc1321TestSuite) {
    struct Vector {
        const char* message;
        const char* digest;
    } vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Vector& v : vectors) {
        std::string message = v.message;
        EXPECT_EQ(md5_hex_upper(message.data(), message.size()), v.digest) << message;
    }
}

TEST(Md5, PiecewiseUpdatesMatchOneUpdate) {
    // Pieces that straddle the 64-byte block boundary in every way the buffer handles.
    std::string message;
    // 1000 bytes are 15 full blocks and 40 more, so md5_final always has a partly filled block to
    // finish.
    for (int i = 0; i < 1000; ++i) message += static_cast<char>('a' + i % 26);
    std::string whole = md5_hex_upper(message.data(), message.size());
    for (size_t piece : {1u, 55u, 63u, 64u, 65u, 127u}) {
        // Each piece size needs a fresh context, set up by md5_init before the first update and
        // closed by md5_final after the last.
        Md5Context context;
        md5_init(&context);
        // The last piece may be shorter: with 127, seven full pieces cover 889 bytes and the
        // eighth takes the remaining 111.
        for (size_t at = 0; at < message.size(); at += piece)
            md5_update(&context, message.data() + at, std::min(piece, message.size() - at));
        uint8_t digest[16];
        md5_final(&context, digest);
        // Room for 32 digits and a terminator. Each snprintf writes two digits and a zero byte
        // that the next call overwrites.
        char hex[33];
        for (int i = 0; i < 16; ++i) snprintf(hex + i * 2, 3, "%02X", digest[i]);
        EXPECT_EQ(hex, whole) << "piece " << piece;
    }
}

// The native gives null for an empty text, unlike md5_hex_upper, which returns the digest of zero
// bytes.
TEST(Md5, NativeDigestsUtf8Bytes) {
    EXPECT_EQ(apply(md5__PZ6string__PZ6string, "abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(apply(md5__PZ6string__PZ6string, ""), kNull);
    // U+00E9 digests as its two UTF-8 bytes.
    EXPECT_EQ(apply(md5__PZ6string__PZ6string, "\xC3\xA9"), md5_hex_upper("\xC3\xA9", 2));
}

// A null string gives 0, which is also the CRC-32 of no bytes.
TEST(Crc32, CheckValueAndEmpty) {
    string* check = string_from_utf8("123456789");
    EXPECT_EQ(crc32__j__PZ6string(check), 0xCBF43926u);
    string_release(check);
    EXPECT_EQ(crc32__j__PZ6string(nullptr), 0u);
}

TEST(Guid, BracedLowerCaseAndUnique) {
    // The fixed 4 is the version digit of a random UUID, and [89ab] holds the variant, whose top
    // two bits are 10.
    const std::regex form("\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string guid = text_test::take(create_guid__PZ6string__v());
        EXPECT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so a single repeated GUID would leave fewer than 100.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(LoremIpsum, FixedParagraphWithLineFeed) {
    std::string text = text_test::take(lorem_ipsum__PZ6string__v());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(text.rfind("Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod", 0), 0u);
    // The ending is 28 characters long, line feed included; a text shorter than that would make
    // substr throw.
    EXPECT_EQ(text.substr(text.size() - 28), "mollit anim id est laborum.\n");
    EXPECT_EQ(text.size(), 447u);
}
