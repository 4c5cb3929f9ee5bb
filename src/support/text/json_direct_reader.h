// The JSON reader's quick path: reads a plain document in one pass straight into the flat map, with no
// parse tree in between.
//
// It reads only what it can read exactly as the full reader (json.cpp) does and declines the rest,
// which the full reader then reads or refuses with its messages: anything that is not JSON, a
// byte-order mark, \u escapes of surrogates, numbers beyond a double's range either way, deep
// nesting, and objects whose members could give two scalars the same path (a repeated, empty or
// dotted member name, or one holding "["). Without those, no two scalars share a path, so reading
// the members in the document's order gives the map the full reader gives, which walks each object's
// members in the order of their names' bytes.
#pragma once

#include <cstddef>
#include <string>

#include "support/values/map_support.h"

// True with the map (null when the document has no scalar) in `result` when the text was read; false
// when the full reader must read it.
bool json_read_direct(const std::string& utf8, MAP** result);
// The same on UTF-16 text, read as its UTF-8 form would be (a lone surrogate as U+FFFD), without
// converting it first.
bool json_read_direct(const char16_t* units, size_t count, MAP** result);
