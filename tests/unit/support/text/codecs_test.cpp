// Text codecs: C escapes, URL escapes, XML entities, Base64 (RFC 4648 vectors) and the cipher pair.
#include <gtest/gtest.h>

#include <string>

#include "support/text/base64.h"
#include "support/text/codecs.h"
#include "helpers/text_natives_helpers.h"

using text_test::apply;
using text_test::kNull;

namespace {

// Both members are plain C strings, so a row cannot hold a zero byte in the middle of its text;
// tests that need one build a std::string instead.
struct Case {
    const char* input;
    // Holds kNull where the native must give a null string instead of a text.
    const char* expected;
};

// EXPECT_EQ lets the rows after a failing one still run, and since all rows share this one check,
// the streamed input is what tells which row failed.
void check_table(string* (*native)(const string*), std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(apply(native, c.input), c.expected) << "input: " << c.input;
}

// Expects decode(encode(text)) to give the text back.
void check_round_trip(string* (*encode)(const string*), string* (*decode)(const string*), const char* text) {
    // The encoded string must live until decode has read it, so both strings are released only
    // after the comparison. The decoded result goes to take and is not released here.
    string* in = string_from_utf8(text);
    string* encoded = encode(in);
    EXPECT_EQ(text_test::take(decode(encoded)), text);
    string_release(encoded);
    string_release(in);
}

}  // namespace

// Bytes outside printable ASCII become three octal digits each, padded with zeros: 0xC3 is 3*64 +
// 0*8 + 3, hence \303, and 0x1F is 3*8 + 7, hence \037. Control characters with a letter escape
// use that instead, and quotes pass through unchanged.
TEST(CEscapes, EncodeTable) {
    check_table(c_encode__PZ6string__PZ6string, {
                                                    {"", kNull},
                                                    {"a\tb\\", "a\\tb\\\\"},
                                                    {"\xC3\xA9", "\\303\\251"},  // U+00E9 as two octal bytes
                                                    {"\a\b\n\v\f\r", "\\a\\b\\n\\v\\f\\r"},
                                                    {"\x01\x1F\x7F", "\\001\\037\\177"},
                                                    {"\"it's\"", "\"it's\""},
                                                });
}

// Escapes yield bytes, and UTF-8 is read only from the joined result: \303\251 together make one
// character, while \377 alone is no valid sequence. Hex digits count in either case, so \x4a and
// \x4A are both 74, "J".
TEST(CEscapes, DecodeTable) {
    check_table(c_decode__PZ6string__PZ6string, {
                                                    {"\\x41", "A"},
                                                    {"abc\\n", "abc\n"},
                                                    {"\\101\\102", "AB"},
                                                    {"\\0501", "A"},  // octal runs as far as digits go: 0501 = 0x141, cut to 8 bits
                                                    {"\\x4a\\x4A", "JJ"},
                                                    {"\\t\\\\\\a", "\t\\\a"},
                                                    {"a\\qb", "ab"},        // unknown escape dropped with its backslash
                                                    {"end\\", "end"},       // a lone final backslash is dropped
                                                    {"\\303\\251", "\xC3\xA9"},
                                                    {"\\377", "\xEF\xBF\xBD"},  // a byte that is not UTF-8 reads as U+FFFD
                                                });
}

TEST(CEscapes, RoundTripOfMixedText) {
    // The text must not put a digit right after a character that encodes to octal, because the
    // decoder's octal runs would swallow it. Here the three escapes of U+20AC are followed by a
    // space.
    check_round_trip(c_encode__PZ6string__PZ6string, c_decode__PZ6string__PZ6string,
                     "line1\nTab\there \\ \"q\" \xE2\x82\xAC end");
}

// Encoding leaves ASCII letters and digits alone and escapes even "-", ".", "_" and "~", which RFC
// 3986 would let stand. Other characters are escaped per UTF-8 byte, with upper-case hex digits.
TEST(UrlEscapes, EncodeAndDecode) {
    check_table(url_encode__PZ6string__PZ6string, {
                                                      {" ", "%20"},
                                                      {"-", "%2D"},
                                                      {"aZ09", "aZ09"},
                                                      {"a.b_c~", "a%2Eb%5Fc%7E"},
                                                      {"\xC3\xA9", "%C3%A9"},
                                                  });
    // A plus sign stays a plus sign and is not read as a form-encoded space. Hex digits are
    // accepted in either case.
    check_table(url_decode__PZ6string__PZ6string, {
                                                      {"%20", " "},
                                                      {"a+b", "a+b"},
                                                      {"%c3%A9", "\xC3\xA9"},
                                                      {"100%", "100%"},     // incomplete escapes stay
                                                      {"%4", "%4"},
                                                      {"%zz", "%zz"},
                                                      {"ab%00cd", "ab"},    // the text ends at the first 0 byte
                                                      {"%00", kNull},
                                                  });
}

TEST(XmlEntities, EncodeDecode) {
    check_table(xml_encode__PZ6string__PZ6string, {{"<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;"}});
    // Decoding is a single pass: in "&amp;amp;" the first five characters give "&", and the scan
    // goes on behind them, so "amp;" is copied as it stands. Unknown names and entities without a
    // semicolon are kept too.
    check_table(xml_decode__PZ6string__PZ6string, {
                                                      {"&lt;&gt;&quot;&apos;&amp;", "<>\"'&"},
                                                      {"&amp;lt;", "&lt;"},  // a decoded ampersand is not decoded again
                                                      {"&amp;amp;", "&amp;"},
                                                      {"a & b &unknown;", "a & b &unknown;"},
                                                      {"&lt", "&lt"},
                                                  });
    // The text already contains "&amp;", which encodes to "&amp;amp;"; the decoder has to remove
    // exactly one layer to give it back.
    check_round_trip(xml_encode__PZ6string__PZ6string, xml_decode__PZ6string__PZ6string,
                     "if (a < b && c > \"d\") 'e' &amp;");
}

TEST(Base64, Rfc4648Vectors) {
    // Lengths 0 to 6 go through each padding case twice. For "f", 0x66 splits into 011001 (25,
    // "Z") and 10 filled up to 100000 (32, "g"), and two "=" complete the group of four.
    Case vectors[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                      {"foobar", "Zm9vYmFy"}};
    for (const Case& v : vectors) {
        std::string bytes = v.input;
        EXPECT_EQ(base64_encode_bytes(bytes.data(), bytes.size()), v.expected);
        std::string decoded;
        // Decoding the empty text reports false although the empty output is right, so success is
        // expected only for vectors that have bytes.
        EXPECT_EQ(base64_decode_text(v.expected, &decoded), !bytes.empty()) << v.expected;
        EXPECT_EQ(decoded, bytes);
    }
    // The string natives give null for empty input, where base64_encode_bytes above gives an empty
    // text.
    check_table(base64_encode__PZ6string__PZ6string, {{"foobar", "Zm9vYmFy"}, {"", kNull}});
    check_table(base64_decode__PZ6string__PZ6string, {{"Zm9vYmFy", "foobar"}, {"", kNull}});
}

// Uses the byte functions because the data starts with a zero byte, which would end a C string at
// once. 256 is 85*3 + 1, so the last group is padded as well.
TEST(Base64, AllByteValuesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    std::string decoded;
    ASSERT_TRUE(base64_decode_text(base64_encode_bytes(bytes.data(), bytes.size()), &decoded));
    EXPECT_EQ(decoded, bytes);
}

TEST(Base64, MalformedTextDecodesToNothing) {
    // Covers missing or surplus padding, padding before data, a symbol outside the alphabet, and
    // white space, which is not skipped. "Z===" fails because one symbol carries 6 bits, less than
    // a byte.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v!mFy", "Zg==Zg==", "Z=g=", "Zm9v\nYmFy", "Zm 9"}) {
        // The old content shows that a failed decode empties the output. "Zg==Zg==" also starts
        // with a valid group, whose byte must not be left behind.
        std::string decoded = "stale";
        EXPECT_FALSE(base64_decode_text(bad, &decoded)) << bad;
        EXPECT_TRUE(decoded.empty()) << bad;
        EXPECT_EQ(apply(base64_decode__PZ6string__PZ6string, bad), kNull) << bad;
    }
}

// Null comes back even for a non-null text and key, so a caller cannot read it as a sign of a bad
// argument. The arguments remain the test's to release.
TEST(Cipher, AlwaysNull) {
    string* text = string_from_utf8("secret");
    string* key = string_from_utf8("key");
    EXPECT_EQ(encrypt__PZ6string__PZ6stringPZ6string(text, key), nullptr);
    EXPECT_EQ(decrypt__PZ6string__PZ6stringPZ6string(text, key), nullptr);
    EXPECT_EQ(encrypt__PZ6string__PZ6stringPZ6string(nullptr, key), nullptr);
    string_release(text);
    string_release(key);
}
