// String comparison and inspection: equality, ordinal order, emptiness, length, first unit, index.
#include "support/core/error_log.h"
#include "support/values/string_natives.h"
#include "support/core/text_codecs.h"

namespace {

// The unit ix__Pt__PZ6stringi hands out for an index outside the string: a store through it changes
// no string.
char16_t g_scratch_unit = 0;

}  // namespace

extern "C" {

bool eq__b__PZ6stringPZ6string(const string* a, const string* b) { return string_equals(a, b); }

bool eq__b__PZ6stringPKc(const string* a, const char* text) {
    if (!text || !*text) return string_is_empty(a);
    if (string_is_empty(a)) return false;
    // A literal of plain ASCII, nearly every one, is compared unit by byte, without decoding either
    // side: no character outside ASCII has a unit or a byte below 0x80.
    size_t length = 0;
    while (text[length] && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    if (!text[length]) {
        if (a->size() != length) return false;
        for (size_t i = 0; i < length; ++i)
            if ((*a)[i] != static_cast<char16_t>(text[i])) return false;
        return true;
    }
    return string_to_wstring(a) == utf8_cstr_to_wide(text);
}

bool ne__b__PZ6stringPZ6string(const string* a, const string* b) { return !string_equals(a, b); }

// The map's key order is the language's string order.
bool lt__b__PZ6stringPZ6string(const string* a, const string* b) { return KSTR_LT{}(a, b); }
bool le__b__PZ6stringPZ6string(const string* a, const string* b) { return !KSTR_LT{}(b, a); }
bool gt__b__PZ6stringPZ6string(const string* a, const string* b) { return KSTR_LT{}(b, a); }
bool ge__b__PZ6stringPZ6string(const string* a, const string* b) { return !KSTR_LT{}(a, b); }

bool nt__b__PZ6string(const string* s) { return string_is_empty(s); }

int32_t length__i__PZ6string(const string* s) { return string_length(s); }

int32_t ord__i__PZ6string(const string* s) { return string_is_empty(s) ? 0 : (*s)[0]; }

char16_t* ix__Pt__PZ6stringi(string* s, int32_t index) {
    if (s && index >= 0 && index < string_length(s)) return s->data() + index;
    log_printf(LOG_WARN, "string index out of bounds.");
    g_scratch_unit = 0;
    return &g_scratch_unit;
}

}  // extern "C"
