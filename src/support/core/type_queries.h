// What the runtime's value code asks of the type registry of the thread's current layer, and the
// built-in type ids it knows without asking.
//
// The registry installs its answers with set_type_queries when it starts. Until then (and whenever a
// hook is left null) every question gets the answer "no registry": no type has a record, and no type
// makes a value-element map. The queries pass current_layer() to the hook, which may be null.
#pragma once

#include <cstdint>
#include <string>

#include "support/core/builtin_class_ids.h"

class Layer;

// Built-in type ids, shared by the compiler, the registration exports and compiled programs (the
// classes' ids, object among them, are in builtin_class_ids.h).
enum BuiltinTypeId : int32_t {
    TYPE_NONE = 0,
    TYPE_UNKNOWN = -4,  // no numeric type; also the result of every failed lookup
    TYPE_ANGLE32 = -42,
    TYPE_BOOL = -52,
    TYPE_COLOR = -56,
    TYPE_CSTR = -58,
    TYPE_DATETIME = -62,
    TYPE_INT16 = -81,
    TYPE_INT32 = -82,
    TYPE_INT64 = -83,
    TYPE_INT8 = -84,
    TYPE_MAP = -97,
    TYPE_REAL32 = -126,
    TYPE_REAL64 = -127,
    TYPE_STRING = -133,
    TYPE_TIME_UNIX = -144,
    TYPE_UINT16 = -150,
    TYPE_UINT32 = -151,
    TYPE_UINT64 = -152,
    TYPE_UINT8 = -153,
    TYPE_VAR = -162,
    TYPE_VARIADIC = -163,
    TYPE_VOID = -176,
};

// The registry's answers. Each receives the layer whose registry is asked (null when the thread has
// no current layer).
struct TypeQueries {
    // The name of the type's record; false (out untouched) when the registry has no record for it.
    bool (*type_name)(Layer* layer, int32_t type_id, std::string* out);
    // True when the type is a pointer type whose element type at index 0 is a fixed-size array type;
    // *size is then that array type's allocation size in bytes.
    bool (*value_element_size)(Layer* layer, int32_t type_id, int32_t* size);
    // The id of the pointer type to the type (made when the registry has none yet).
    int32_t (*pointer_type)(Layer* layer, int32_t type_id);
};

// Installs the registry's answers (a copy is kept). Passing {} restores "no registry".
void set_type_queries(const TypeQueries& queries);

// The name of the type's record in the current layer's registry; false when there is none.
bool type_query_name(int32_t type_id, std::string* out);

// Whether a map of this element type is a value-element map, and the size of each element's block.
// False (and *size 0) when the registry says no or is absent.
bool type_query_value_element_size(int32_t type_id, int32_t* size);

// The current layer's pointer type to the type; the type itself when there is no registry or the
// thread runs no layer (as in tools and tests).
int32_t type_query_pointer_type(int32_t type_id);
