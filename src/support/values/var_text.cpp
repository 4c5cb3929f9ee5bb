// The text forms of variants and typed values: value text, type text and the listings' display text.
#include <cstring>
#include <string>

#include "support/values/convert.h"
#include "support/core/text_format.h"
#include "support/core/type_queries.h"
#include "support/values/var_scalar.h"
#include "support/values/var_utils.h"

namespace {

// The suffix the runtime knows by itself for a type id, or null.
const char* builtin_type_name(int32_t type) {
    // These ids are answered without the registry; null tells var_type_text to ask type_query_name
    // instead.
    switch (type) {
        case TYPE_VOID: return "void";
        case TYPE_BOOL: return "bool";
        case TYPE_INT8: return "int8";
        case TYPE_UINT8: return "uint8";
        case TYPE_INT16: return "int16";
        case TYPE_UINT16: return "uint16";
        case TYPE_INT32: return "int32";
        case TYPE_UINT32: return "uint32";
        case TYPE_INT64: return "int64";
        case TYPE_UINT64: return "uint64";
        case TYPE_REAL32: return "real32";
        case TYPE_REAL64: return "real64";
        case TYPE_STRING: return "string";
        case TYPE_COLOR: return "color";
        case TYPE_DATETIME: return "datetime";
        case TYPE_TIME_UNIX: return "time_unix";
        case TYPE_UNKNOWN: return "unknown";
        default: return nullptr;
    }
}

std::string quoted_text(const string* s) { return "'" + c_escape_text(string_to_utf8(s).c_str()) + "'"; }

// "#rrggbbaa (r=.., g=.., b=.., alpha=..)": the bytes from the most significant are red, green, blue
// and alpha.
std::string color_text(uint32_t c) {
    // For example, 0xFF8000C0 gives "#ff8000c0 (r=255, g=128, b=0, alpha=192)".
    return format_text("#%08x (r=%d, g=%d, b=%d, alpha=%d)", c, (c >> 24) & 0xff, (c >> 16) & 0xff, (c >> 8) & 0xff,
                       c & 0xff);
}

}  // namespace

// Null and types of kind Other both give an empty text, so a caller that must tell them apart has
// to test the pointer itself, as format_typed_value does.
std::string var_value_text(const VAR* v) {
    if (!v) return "";
    switch (var_scalar_kind(v->type, nullptr)) {
        case ScalarKind::Signed: return std::to_string(var_payload_integer(*v));
        case ScalarKind::Unsigned:
            // var_payload_integer returns a signed value, so the largest uint64 would print as -1
            // without this case.
            if (v->type == TYPE_UINT64) return std::to_string(v->payload.u64);
            return std::to_string(var_payload_integer(*v));  // zero-extended: never negative
        case ScalarKind::Real: return real_text(var_payload_real(*v), v->type == TYPE_REAL32 ? 7 : 15);
        case ScalarKind::String: return quoted_text(v->payload.str);
        case ScalarKind::Other: return "";
    }
    return "";
}

std::string var_type_text(const VAR* v) {
    if (!v) return "variant";
    if (const char* name = builtin_type_name(v->type)) return std::string("variant-") + name;
    std::string name;
    // An id that neither the built-in list nor the registry knows is shown as "variant-unknown",
    // the same text as TYPE_UNKNOWN itself.
    if (!type_query_name(v->type, &name)) name = "unknown";
    return "variant-" + name;
}

// values is the start of an array and index counts elements, not bytes. Only a negative index is
// rejected; the caller must keep it below the array's length.
std::string format_typed_value(int32_t type, const void* values, int32_t index) {
    if (!values || index < 0) return "(unknown)";
    // Arrays of variants and strings hold pointers, so these two types are read through a pointer
    // array and not by payload width.
    if (type == TYPE_VAR) {
        const VAR* v = static_cast<const VAR* const*>(values)[index];
        if (!v) return "(null)";
        // An int32 variant holding 5 gives "5 (typeof='variant-int32')".
        return var_value_text(v) + " (typeof='" + var_type_text(v) + "')";
    }
    if (type == TYPE_STRING) {
        const string* s = static_cast<const string* const*>(values)[index];
        // An empty string is shown like a null one here, without quotes.
        return string_is_empty(s) ? "(null)" : quoted_text(s);
    }

    int width = 0;
    ScalarKind kind = var_scalar_kind(type, &width);
    // The width of 8 reported for Other is only a default, so the element is not read with it.
    if (kind == ScalarKind::Other) return "(unknown)";
    VAR value{};
    value.type = type;
    // Elements are packed at their type's width: int16 element 3 is taken from bytes 6 and 7. The
    // copy goes into a zeroed record, so the text functions for variants can be used, and it needs
    // no alignment of the source.
    std::memcpy(value.payload.bytes, static_cast<const uint8_t*>(values) + static_cast<size_t>(index) * width,
                static_cast<size_t>(width));

    switch (type) {
        case TYPE_COLOR: return color_text(value.payload.u32);
        case TYPE_UINT8: {
            std::string text = var_value_text(&value);
            uint8_t c = value.payload.u8;
            // Only printable ASCII gets the character added: 65 shows as "65 ('A')", while 10
            // stays "10".
            if (c >= 0x20 && c < 0x7f) text += std::string(" ('") + static_cast<char>(c) + "')";
            return text;
        }
        // datetime and time_unix show their 64-bit value until the calendar's text forms exist.
        default: return var_value_text(&value);
    }
}
