// How the variant code reads a record's payload by its type id (internal to var_*.cpp and the
// container code built on variants).
//
// Every built-in scalar type has a representation (signed or unsigned integer, real, string) and a
// width in bytes; the payload holds the value in its first width bytes. Any other id (objects, -4,
// ids of the registry) is Other, 8 bytes wide.
#pragma once

#include <cstdint>

#include "support/values/var_utils.h"

enum class ScalarKind { Signed, Unsigned, Real, String, Other };

// The representation of a type id; *width (when not null) receives its payload width in bytes.
// bool, uint8..uint64 and color are Unsigned; int8..int64, datetime and time_unix are Signed.
ScalarKind var_scalar_kind(int32_t type, int* width);

// The integer in the record's payload, sign- or zero-extended from its type's width.
// Meaningful for Signed and Unsigned types only.
int64_t var_payload_integer(const VAR& v);

// The real in the record's payload, widened to real64. Meaningful for real32 and real64 only.
double var_payload_real(const VAR& v);

// The to-string conversion of the record's value ("1"/"0", decimal integers, "%.7g", "%.15g"; a
// string is copied): a new string owned by the caller; null for an empty string and for types
// without a text form.
string* var_scalar_to_string(const VAR& v);
