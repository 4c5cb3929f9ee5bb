// Fuzz target: arbitrary bytes as UTF-8 text through the JSON reader and the CSV reader (both trim
// settings). Nothing may crash, hang, read outside the input or let an exception escape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/values/map_support.h"
#include "support/text/csv.h"
#include "support/text/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    string* text = string_from_std_string(std::string(reinterpret_cast<const char*>(data), size));
    MAP* values = json__PA_PZ3var__PZ6string(text);
    length__i__PZ3map(values);
    MAP* rows = csv__PA_PA_PZ6string__PZ6stringb(text, size % 2 == 0);
    length__i__PZ3map(rows);
    string_release(text);
    return 0;
}
