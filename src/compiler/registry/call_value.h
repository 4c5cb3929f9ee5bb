// CallValue: one argument of a script function called at run time from the host (an event's
// payload, the values of a raise), held as plain host data.
//
// Delivering a call with these values creates nothing in the registry or its code generator: no
// value record, no LLVM constant, no global, no interned name. A program can therefore raise events
// with ever-changing values for days without its memory growing.
//
// Invariants:
// - type is the script type the value is matched against overloads with; TYPE_NONE for a missing
//   value, which no parameter accepts.
// - A TEXT value borrows its UTF-8 characters from the caller, who keeps them alive and unchanged
//   until the call has returned.
// - An ADDRESS value of a record type (vec2, say) or of a reference to a fixed-size array points to
//   the value's bytes; one of a map type is the map.
// - variant, when set, is the variant the value was read from (a raise's argument), borrowed like a
//   text: a var parameter receives it as it is, with its own type.
#pragma once

#include <cstdint>

#include "compiler/registry/type_records.h"

struct VAR;

struct CallValue {
    enum Kind : uint8_t { NONE, INTEGER, REAL, TEXT, ADDRESS };
    Kind kind = NONE;
    int32_t type = TYPE_NONE;
    int64_t integer = 0;            // INTEGER: sign- or zero-extended by the type
    double real = 0;                // REAL
    const char* text = nullptr;     // TEXT: borrowed UTF-8, never null
    const void* address = nullptr;  // ADDRESS: a host address of the pointer type, null for null
    const VAR* variant = nullptr;   // the variant the value came from, or null

    static CallValue of_integer(int64_t v, int32_t type) {
        CallValue c;
        c.kind = INTEGER;
        c.type = type;
        c.integer = v;
        return c;
    }
    static CallValue of_int32(int32_t v) { return of_integer(v, TYPE_INT32); }
    static CallValue of_uint32(uint32_t v) { return of_integer(v, TYPE_UINT32); }
    static CallValue of_int64(int64_t v) { return of_integer(v, TYPE_INT64); }
    static CallValue of_uint64(uint64_t v) { return of_integer(static_cast<int64_t>(v), TYPE_UINT64); }
    static CallValue of_real(double v, int32_t type) {
        CallValue c;
        c.kind = REAL;
        c.type = type;
        c.real = v;
        return c;
    }
    static CallValue of_real32(float v) { return of_real(v, TYPE_REAL32); }
    static CallValue of_real64(double v) { return of_real(v, TYPE_REAL64); }
    // A C text (type cstr); a string parameter receives a new runtime string of it.
    static CallValue of_text(const char* utf8) {
        CallValue c;
        c.kind = TEXT;
        c.type = TYPE_CSTR;
        c.text = utf8 ? utf8 : "";
        return c;
    }
    // A reference of the given pointer type (an object's class reference, say).
    static CallValue of_address(const void* address, int32_t pointer_type) {
        CallValue c;
        c.kind = ADDRESS;
        c.type = pointer_type;
        c.address = address;
        return c;
    }
};
