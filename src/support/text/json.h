// Script native that parses JSON text and flattens it into one map from path strings to variants.
//
// Paths: "" for the root, "[i]" appended for array elements, "." and the member name for object
// members (the name alone at the root). Nothing the parser throws ever leaves the native.
//
// Only JSON is read (RFC 8259, with any value at the root and a leading byte-order mark skipped):
// comments, trailing commas, text after the value, numbers outside JSON's grammar ("-", "+1", "012",
// "1.", ".5"), raw control characters in strings and nesting deeper than 1000 are refused.
#pragma once

#include <string>

#include "support/values/map_support.h"

// The full reader on UTF-8 text: parsed whole (a tree of the document), checked, then flattened; the
// native reads plain documents without the tree (json_direct_reader.h) and this one the rest, with the
// warning for a text that is not JSON.
MAP* json_read_parsed(const std::string& utf8);

extern "C" {
// (JSON text) -> map (element type var) from each scalar's path to a new variant: null as the empty
// string, integers as int32, uint32 or int64/uint64 by range, reals as real64, strings, booleans.
// Empty arrays and objects give no entry; a later value with the same path replaces the earlier.
// Null for a text with no scalar, and (after the warning "failed to parse json str: %s" with the
// parser's messages) for a text that is not JSON, an empty text included.
MAP* json__PA_PZ3var__PZ6string(const string* text);
}
