// Script natives that re-encode a whole text: C escapes, URL escapes, XML entities, Base64, and the
// cipher pair that this runtime leaves without a cipher.
//
// Every native treats null as the empty text and returns a new string owned by the caller, null when
// the result is empty. Byte-oriented codecs work on the UTF-8 form of the text; decoded bytes are read
// back as UTF-8 (invalid sequences become U+FFFD), never trusted as well-formed.
#pragma once

#include "support/values/string_utils.h"

// Builds the XML entity table (five entity/character pairs); part of the library's globals.
void xml_entity_table_build();
// Destroys the table; the XML natives then use the same pairs from constant storage.
void xml_entity_table_destroy();

extern "C" {
// Each UTF-8 byte below 32 or above 126 as \a \b \t \n \v \f \r or a three-digit octal escape; a
// backslash doubled; every other byte unchanged.
string* c_encode__PZ6string__PZ6string(const string* text);
// The inverse: octal escapes of any length and \x with any number of hex digits form one byte each
// (cut to 8 bits); \a \b \f \n \r \t \v and \\ their bytes; a backslash before any other character
// (or at the end) is dropped with that character.
string* c_decode__PZ6string__PZ6string(const string* text);
// Every UTF-8 byte except ASCII letters and digits as "%" and two upper-case hex digits.
string* url_encode__PZ6string__PZ6string(const string* text);
// Every "%" with two hex digits replaced by that byte ("+" stays); the bytes read as UTF-8 up to the
// first 0 byte.
string* url_decode__PZ6string__PZ6string(const string* text);
// " & ' < > written as &quot; &amp; &apos; &lt; &gt;.
string* xml_encode__PZ6string__PZ6string(const string* text);
// The five entities replaced by their characters in one left-to-right pass, so the output of a
// replacement is never decoded again ("&amp;lt;" gives "&lt;"). Other "&" sequences stay.
string* xml_decode__PZ6string__PZ6string(const string* text);
// Base64 of the UTF-8 bytes.
string* base64_encode__PZ6string__PZ6string(const string* text);
// The decoded bytes read as UTF-8 up to the first 0 byte; null when the text is not valid Base64.
string* base64_decode__PZ6string__PZ6string(const string* text);
// (text, key): no cipher is provided, so both always return null.
string* encrypt__PZ6string__PZ6stringPZ6string(const string* text, const string* key);
string* decrypt__PZ6string__PZ6stringPZ6string(const string* text, const string* key);
}
