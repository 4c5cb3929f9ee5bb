// The texts of HTTP requests: form encoding that keeps a form's structure, header lines that cannot
// be split, multipart bodies a strict parser accepts, and the redaction of secrets in logged lines.
#include <gtest/gtest.h>

#include "platform/net/http_text.h"

TEST(HttpText, FormEncodingKeepsTheFormsStructure) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc-XYZ_09.~", "abc-XYZ_09.~"},
        {"a&b=c", "a%26b%3Dc"},
        {"two words+plus", "two%20words%2Bplus"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"already%20encoded", "already%20encoded"},  // an encoded value is not encoded twice
        {"100%", "100%25"},
        {"%zz", "%25zz"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(http_form_encode(c.in), c.out) << c.in;
}

TEST(HttpText, HeaderFieldsThatWouldNotMakeOneLineAreRefused) {
    struct Case {
        const char* name;
        const char* value;
        bool valid;
    };
    const Case cases[] = {
        {"X-Token", "abc def", true},
        {"Accept", "", true},
        {"X-Bad", "a\r\nInjected: yes", false},
        {"X-Bad", "a\nb", false},
        {"X-Bad", "a\rb", false},
        {"Bad Name", "v", false},
        {"Bad:Name", "v", false},
        {"", "v", false},
        {"X-Split\r\nInjected", "v", false},
    };
    for (const Case& c : cases) EXPECT_EQ(http_header_field_valid(c.name, c.value), c.valid) << c.name << "|" << c.value;
}

TEST(HttpText, HeaderBlocksSplitIntoLinesOrAreRefusedWhole) {
    std::vector<std::string> lines;
    EXPECT_TRUE(http_split_header_block("A: 1\r\nB: two words\r\n\r\nC: 3", &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"A: 1", "B: two words", "C: 3"}));
    EXPECT_FALSE(http_split_header_block("A: 1\r\nno colon here\r\n", &lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(http_split_header_block("A: 1\nInjected: 2\r\n", &lines)) << "a bare LF splits a line";
    EXPECT_TRUE(http_split_header_block("", &lines));
    EXPECT_TRUE(lines.empty());

    EXPECT_TRUE(http_header_block_names("Accept: x\r\ncontent-type: text/plain\r\n", "Content-Type"));
    EXPECT_FALSE(http_header_block_names("X-Content-Type: a\r\n", "Content-Type"));
}

TEST(HttpText, MultipartBodyIsClosedAndSendsOnlyTheFilesBaseName) {
    std::string boundary;
    std::string body = http_multipart_body("a=1&b", "/home/someone/private/folder/pic.jpg", "", false, &boundary);
    EXPECT_EQ(boundary, "--MULTI-PARTS-FORM-DATA-BOUNDARY");
    const std::string d = "----MULTI-PARTS-FORM-DATA-BOUNDARY";
    EXPECT_EQ(body, d + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" +
                        d + "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n\r\n" +
                        d + "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"pic.jpg\"\r\n\r\n\r\n" +
                        d + "--\r\n");

    body = http_multipart_body("", "C:\\Users\\x\\my \"best\"\r\n.jpg", "BYTES", true, &boundary);
    EXPECT_NE(body.find("filename=\"my %22best%22%0D%0A.jpg\"\r\n\r\nBYTES\r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("Users"), std::string::npos);

    // Contents that contain the usual boundary get another one.
    body = http_multipart_body("x=1", "f", "..----MULTI-PARTS-FORM-DATA-BOUNDARY..", true, &boundary);
    EXPECT_NE(boundary, "--MULTI-PARTS-FORM-DATA-BOUNDARY");
    EXPECT_NE(body.find("--" + boundary + "--\r\n"), std::string::npos);
    size_t delimiters = 0;
    for (size_t at = body.find("--" + boundary + "\r\n"); at != std::string::npos; at = body.find("--" + boundary + "\r\n", at + 1))
        ++delimiters;
    EXPECT_EQ(delimiters, 2u) << "the form part and the file part, and nothing in the contents";
}

TEST(HttpText, SecretsAreRedactedFromAddressesAndHeaderLines) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case urls[] = {
        {"http://bob:hunter2@example.com/a?x=1", "http://***@example.com/a?x=1"},
        {"https://h/p?username=al&password=pw&apiKey=K1&deviceId=7", "https://h/p?username=al&password=***&apiKey=***&deviceId=7"},
        {"https://h/rest?sessionKey=abc&q=two#frag", "https://h/rest?sessionKey=***&q=two#frag"},
        {"http://h/plain/path", "http://h/plain/path"},
        {"http://h/a@b", "http://h/a@b"},
    };
    for (const Case& c : urls) EXPECT_EQ(http_redact_url(c.in), c.out) << c.in;
    const Case lines[] = {
        {"Authorization: Basic Ym9iOmh1bnRlcjI=", "Authorization: ***"},
        {"proxy-authorization: Basic eDp5", "proxy-authorization: ***"},
        {"Cookie: session=abc123", "Cookie: ***"},
        {"Set-Cookie: session=abc123; Path=/", "Set-Cookie: ***"},
        {"GET /p?token=t0k&x=1 HTTP/1.1", "GET /p?token=***&x=1 HTTP/1.1"},
        {"Content-Type: text/plain", "Content-Type: text/plain"},
    };
    for (const Case& c : lines) EXPECT_EQ(http_redact_header_line(c.in), c.out) << c.in;
}
