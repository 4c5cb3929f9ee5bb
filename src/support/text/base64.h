// Base64 with the standard alphabet (RFC 4648 section 4), as the runtime's codecs use it.
//
// Encoding pads with "=" to a multiple of four characters and breaks no lines. Decoding is strict:
// the text must be a non-empty multiple of four alphabet characters with at most two "=" at the very
// end; anything else decodes to nothing, so a damaged text never yields partial bytes.
#pragma once

#include <cstddef>
#include <string>

// The Base64 text of the bytes; "" for no bytes.
std::string base64_encode_bytes(const void* bytes, size_t count);
// The decoded bytes; false (out cleared) when the text is not valid Base64 or is empty.
bool base64_decode_text(const std::string& text, std::string* out);
