/*
 * These natives turn the script string into UTF-8 bytes or 16-bit units, build the re-encoded text
 * in a local standard string and return it as a new pool string. The XML pair works on the units
 * directly and looks entities up in a shared table, which has to be built before it is used but
 * may be absent, since the constant array then serves. The URL and Base64 decoders cut their
 * output at the first zero byte.
 */
#include "support/text/codecs.h"

#include <cstring>
#include <string>
#include <utility>

#include "support/text/base64.h"
#include "support/core/global_slot.h"

namespace {

// The entity table in its fixed order; the built global holds a copy.
struct XmlEntity {
    char16_t character;
    const char16_t* entity;
};
constexpr XmlEntity kXmlEntities[] = {
    {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u'\'', u"&apos;"},
};
constexpr size_t kXmlEntityCount = sizeof(kXmlEntities) / sizeof(kXmlEntities[0]);

struct XmlEntityTable {
    std::pair<char16_t, std::u16string> pairs[kXmlEntityCount];
};
GlobalSlot<XmlEntityTable> g_xml_entities;

// The entity of a character; null when the character has none.
const char16_t* entity_of(char16_t c) {
    // The result points into the table's own strings, so it is good only while the table exists;
    // the callers here use it at once and do not keep it.
    if (const XmlEntityTable* table = g_xml_entities.get()) {
        for (auto& pair : table->pairs)
            if (pair.first == c) return pair.second.c_str();
        return nullptr;
    }
    for (auto& e : kXmlEntities)
        if (e.character == c) return e.entity;
    return nullptr;
}

// The entity that starts text at position i (its length in *length); 0 when none does.
char16_t entity_at(const std::u16string& text, size_t i, size_t* length) {
    for (auto& e : kXmlEntities) {
        // The table is filled from the same array this loop walks, so the lookup finds an entry
        // for each character and the length call gets a real pointer. An entity added to the array
        // reaches both directions.
        const char16_t* entity = entity_of(e.character);
        size_t n = std::char_traits<char16_t>::length(entity);
        // compare() shortens n to what is left of the text, so a cut-off "&am" at the end just
        // fails to match. Each entity ends in ";", so none is the start of another and the order
        // of the tests does not matter.
        if (text.compare(i, n, entity) == 0) {
            *length = n;
            return e.character;
        }
    }
    return 0;
}

// Returning -1 lets callers test for a digit and fetch its value with the same function.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes as a string, read as UTF-8 up to the first 0 byte.
string* string_from_bytes_to_nul(const std::string& bytes) { return string_from_std_string(std::string(bytes.c_str())); }

}  // namespace

void xml_entity_table_build() {
    XmlEntityTable* table = g_xml_entities.build();
    // Copies the constant pairs in order; the array length also sizes the table, so the two cannot
    // differ in count.
    for (size_t i = 0; i < kXmlEntityCount; ++i) table->pairs[i] = {kXmlEntities[i].character, kXmlEntities[i].entity};
}

void xml_entity_table_destroy() { g_xml_entities.destroy(); }

extern "C" {

string* c_encode__PZ6string__PZ6string(const string* text) {
    std::string out;
    // The unsigned type matters: as signed values, bytes from 128 up could be negative and the
    // range tests and shifts below would go wrong.
    for (unsigned char byte : string_to_utf8(text)) {
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 32 || byte > 126) {
            static const char kLetters[] = "abtnvfr";  // bytes 7 to 13
            out += '\\';
            if (byte >= 7 && byte <= 13) {
                out += kLetters[byte - 7];
            } else {
                // Always three digits, two bits and then three and three: byte 0xC3 gives 3, 0, 3
                // and is written \303.
                out += static_cast<char>('0' + (byte >> 6));
                out += static_cast<char>('0' + ((byte >> 3) & 7));
                out += static_cast<char>('0' + (byte & 7));
            }
        } else {
            out += static_cast<char>(byte);
        }
    }
    return string_from_std_string(out);
}

string* c_decode__PZ6string__PZ6string(const string* text) {
    std::string in = string_to_utf8(text);
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        char c = in[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= in.size()) break;  // a backslash at the end is dropped
        char next = in[i++];
        if (next >= '0' && next <= '7') {
            // Takes every octal digit that follows, not just three, and masks after each step so
            // the value cannot overflow: \501 goes 5, 40, 321 and is cut to 65, the letter A.
            unsigned value = static_cast<unsigned>(next - '0');
            while (i < in.size() && in[i] >= '0' && in[i] <= '7') value = (value << 3 | unsigned(in[i++] - '0')) & 0xFFu;
            out += static_cast<char>(value);
        } else if (next == 'x') {
            // With no hex digit after the x the value stays 0 and a zero byte is appended.
            unsigned value = 0;
            while (i < in.size() && hex_value(in[i]) >= 0) value = (value << 4 | unsigned(hex_value(in[i++]))) & 0xFFu;
            out += static_cast<char>(value);
        } else {
            // Pairs of escape letter and resulting byte, hence the step of 2. If no pair matches,
            // nothing is appended and both the backslash and the character are gone.
            const char* escapes = "a\ab\bf\fn\nr\rt\tv\v\\\\";
            for (const char* e = escapes; *e; e += 2)
                if (*e == next) {
                    out += e[1];
                    break;
                }
        }
    }
    return string_from_std_string(out);
}

string* url_encode__PZ6string__PZ6string(const string* text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char byte : string_to_utf8(text)) {
        // Explicit ASCII ranges keep the result independent of the locale. Punctuation is escaped
        // too: a space becomes %20 and "-" becomes %2D.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return string_from_std_string(out);
}

string* url_decode__PZ6string__PZ6string(const string* text) {
    std::string in = string_to_utf8(text);
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // The bound makes sure both digits exist before they are read. When the test fails only
        // the "%" is copied, and the characters after it are looked at again as ordinary text, so
        // "%4" at the end stays as it is.
        if (in[i] == '%' && i + 2 < in.size() && hex_value(in[i + 1]) >= 0 && hex_value(in[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(in[i + 1]) << 4 | hex_value(in[i + 2]));
            // Skips the two digits; the loop's own increment passes the "%".
            i += 2;
        } else {
            out += in[i];
        }
    }
    return string_from_bytes_to_nul(out);
}

string* xml_encode__PZ6string__PZ6string(const string* text) {
    // Has to come before the loop, which dereferences text.
    if (string_is_empty(text)) return nullptr;
    std::u16string out;
    for (char16_t c : *text) {
        if (const char16_t* entity = entity_of(c))
            out += entity;
        else
            out += c;
    }
    return string_from_wstring(out);
}

string* xml_decode__PZ6string__PZ6string(const string* text) {
    if (string_is_empty(text)) return nullptr;
    std::u16string in = string_to_wstring(text);
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        size_t length = 0;
        // Only "&" can start an entity, so other units skip the search. A zero result means no
        // entity, and length is then unset by entity_at; "&lt;" gives "<" and a length of 4.
        char16_t c = in[i] == u'&' ? entity_at(in, i, &length) : 0;
        if (c) {
            out += c;
            i += length;
        } else {
            out += in[i++];
        }
    }
    return string_from_wstring(out);
}

string* base64_encode__PZ6string__PZ6string(const string* text) {
    std::string bytes = string_to_utf8(text);
    return string_from_std_string(base64_encode_bytes(bytes.data(), bytes.size()));
}

string* base64_decode__PZ6string__PZ6string(const string* text) {
    std::string bytes;
    // Empty or null text ends here as well, because the decoder refuses an empty input.
    if (!base64_decode_text(string_to_utf8(text), &bytes)) return nullptr;
    return string_from_bytes_to_nul(bytes);
}

string* encrypt__PZ6string__PZ6stringPZ6string(const string* text, const string* key) { return nullptr; }

string* decrypt__PZ6string__PZ6stringPZ6string(const string* text, const string* key) { return nullptr; }

}  // extern "C"
