// The script language's `var`: a value of any built-in scalar type, a string or an object, tagged
// with its type id, in a record taken from and returned to one pool.
//
// The null pointer is a variant without value; conversions read it as 0, the empty string and false.
// Each variable, field or container slot owns its record; a record of type string owns its string.
// Readers use only the payload bytes of the record's type width (a recycled record keeps stale bytes
// beyond them).
#pragma once

#include <cstdint>
#include <string>

#include "support/string_utils.h"

struct object;

// 16 bytes: the type id, 4 bytes of padding, then the 8-byte payload (aligned so the collector,
// which scans aligned words only, sees a string or object pointer held in it).
struct VAR {
    int32_t type;
    int32_t pad;
    union {
        uint8_t bytes[8];
        bool b;
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
        float f32;
        double f64;
        string* str;
        object* obj;
    } payload;
};
static_assert(sizeof(VAR) == 16, "var layout is shared with compiled code");

// Pool and life cycle.
VAR* var_alloc(int32_t type);
void var_release(VAR* v);
void var_finalize(void* block);
// Builds the pool and its lock; part of the library's globals.
void var_pool_build();
void var_pool_destroy();

void var_convert(VAR* target, const VAR* source, int32_t target_type);
std::string var_value_text(const VAR* v);
std::string var_type_text(const VAR* v);
std::string format_typed_value(int32_t type, const void* values, int32_t index);
