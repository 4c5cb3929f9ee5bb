// Conversion of a variant's value to another built-in type (var_convert).
#include <bit>
#include <cstring>

#include "support/values/convert.h"
#include "support/values/math_natives.h"
#include "support/core/type_queries.h"
#include "support/values/var_scalar.h"
#include "support/values/var_utils.h"

static_assert(std::endian::native == std::endian::little, "payload widths are read from the first bytes");

// bool reads like uint8 and color like uint32, so callers can work from kind and width instead of
// single ids. An id without a case, angle32 among them, ends as Other with width 8, which is why
// var_convert_operand relabels an angle32 as real32 before converting.
ScalarKind var_scalar_kind(int32_t type, int* width) {
    int w = 0;
    ScalarKind kind = ScalarKind::Other;
    switch (type) {
        case TYPE_BOOL: w = 1; kind = ScalarKind::Unsigned; break;
        case TYPE_UINT8: w = 1; kind = ScalarKind::Unsigned; break;
        case TYPE_INT8: w = 1; kind = ScalarKind::Signed; break;
        case TYPE_UINT16: w = 2; kind = ScalarKind::Unsigned; break;
        case TYPE_INT16: w = 2; kind = ScalarKind::Signed; break;
        case TYPE_UINT32: case TYPE_COLOR: w = 4; kind = ScalarKind::Unsigned; break;
        case TYPE_INT32: w = 4; kind = ScalarKind::Signed; break;
        case TYPE_UINT64: w = 8; kind = ScalarKind::Unsigned; break;
        case TYPE_INT64: case TYPE_DATETIME: case TYPE_TIME_UNIX: w = 8; kind = ScalarKind::Signed; break;
        case TYPE_REAL32: w = 4; kind = ScalarKind::Real; break;
        case TYPE_REAL64: w = 8; kind = ScalarKind::Real; break;
        case TYPE_STRING: w = 8; kind = ScalarKind::String; break;
        default: w = 8; break;
    }
    if (width) *width = w;
    return kind;
}

// The width picks the payload member and the kind picks its sign, so the byte 0xFF gives -1 for
// int8 and 255 for uint8.
int64_t var_payload_integer(const VAR& v) {
    int width = 0;
    ScalarKind kind = var_scalar_kind(v.type, &width);
    bool is_signed = kind == ScalarKind::Signed;
    switch (width) {
        case 1: return is_signed ? int64_t{v.payload.i8} : int64_t{v.payload.u8};
        case 2: return is_signed ? int64_t{v.payload.i16} : int64_t{v.payload.u16};
        case 4: return is_signed ? int64_t{v.payload.i32} : int64_t{v.payload.u32};
        // Eight-byte values come back as their raw bits whatever their sign: a uint64 above the
        // int64 range appears negative here, and the caller must cast it back to uint64_t.
        default: return v.payload.i64;
    }
}

double var_payload_real(const VAR& v) { return v.type == TYPE_REAL32 ? v.payload.f32 : v.payload.f64; }

string* var_scalar_to_string(const VAR& v) {
    switch (v.type) {
        case TYPE_BOOL: return to__PZ6string__b(v.payload.u8 != 0);
        case TYPE_INT8: return to__PZ6string__c(v.payload.i8);
        case TYPE_UINT8: return to__PZ6string__h(v.payload.u8);
        case TYPE_INT16: return to__PZ6string__s(v.payload.i16);
        case TYPE_UINT16: return to__PZ6string__t(v.payload.u16);
        case TYPE_INT32: return to__PZ6string__i(v.payload.i32);
        case TYPE_UINT32: case TYPE_COLOR: return to__PZ6string__j(v.payload.u32);
        case TYPE_INT64: case TYPE_DATETIME: case TYPE_TIME_UNIX: return to__PZ6string__x(v.payload.i64);
        case TYPE_UINT64: return to__PZ6string__y(v.payload.u64);
        case TYPE_REAL32: return to__PZ6string__f(v.payload.f32);
        case TYPE_REAL64: return to__PZ6string__d(v.payload.f64);
        // Empty text is represented by null, so no string is made for it; other text is copied
        // because the result gets its own owner.
        case TYPE_STRING: return string_is_empty(v.payload.str) ? nullptr : string_copy(v.payload.str);
        default: return nullptr;
    }
}

namespace {

bool is_true(const VAR& v, ScalarKind kind) {
    switch (kind) {
        case ScalarKind::Signed: case ScalarKind::Unsigned: return var_payload_integer(v) != 0;
        case ScalarKind::Real: return var_payload_real(v) != 0.0;  // a NaN is true
        // Only the length counts, not the content: the text "0" is true.
        case ScalarKind::String: return !string_is_empty(v.payload.str);
        default: return false;
    }
}

// The source as a 64-bit integer: extended by its signedness, truncated toward zero, or parsed.
int64_t as_integer(const VAR& v, ScalarKind kind) {
    switch (kind) {
        case ScalarKind::Real: return real_to_int64_truncated(var_payload_real(v));
        case ScalarKind::String: return string_to_int64(v.payload.str);
        default: return var_payload_integer(v);
    }
}

// Real is the target's own type, so an integer is rounded once, straight to float or double, not
// first to double and then to float.
template <class Real>
Real as_real(const VAR& v, ScalarKind kind) {
    switch (kind) {
        case ScalarKind::Signed: return static_cast<Real>(var_payload_integer(v));
        // The cast back to uint64_t matters for large uint64 values: with all 64 bits set, the
        // payload integer is -1 but the result must be about 1.8e19.
        case ScalarKind::Unsigned: return static_cast<Real>(static_cast<uint64_t>(var_payload_integer(v)));
        case ScalarKind::Real: return static_cast<Real>(var_payload_real(v));
        default: return static_cast<Real>(string_to_real(v.payload.str));
    }
}

}  // namespace

// The target's former payload is overwritten without being released. A caller whose target owns a
// string must keep that pointer and release it afterwards, as var_convert_in_place does.
void var_convert(VAR* target, const VAR* source, int32_t target_type) {
    if (!target) return;
    if (!source) {
        target->type = target_type;
        target->payload.u64 = 0;
        return;
    }
    // This test comes before the one for Other, so an object converted to its own type keeps its
    // payload instead of becoming 0.
    if (source->type == target_type) {
        // A record converted to the type it already has keeps its payload; copying a string onto
        // itself would lose the pointer to the first one.
        if (source == target) return;
        target->type = target_type;
        if (target_type == TYPE_STRING)
            target->payload.str = string_copy(source->payload.str);
        else
            target->payload = source->payload;
        return;
    }

    const VAR from = *source;  // read first: target may be the source record
    target->type = target_type;
    // Clearing all eight bytes first leaves the bytes above a narrow result zero, and gives the
    // paths that store nothing their 0 or null.
    target->payload.u64 = 0;
    ScalarKind from_kind = var_scalar_kind(from.type, nullptr);
    if (from_kind == ScalarKind::Other) return;  // objects and unknown ids give 0, false or null

    int width = 0;
    switch (var_scalar_kind(target_type, &width)) {
        case ScalarKind::Signed:
        case ScalarKind::Unsigned:
            // bool is tested for non-zero instead of being cut to its width: the integer 256 has a
            // low byte of 0 and would otherwise turn false.
            if (target_type == TYPE_BOOL) {
                target->payload.b = is_true(from, from_kind);
            } else {
                int64_t value = as_integer(from, from_kind);
                // Values that do not fit wrap: 300 stored as uint8 keeps 0x2C, which is 44, and -1
                // stored as uint16 gives 65535.
                std::memcpy(target->payload.bytes, &value, static_cast<size_t>(width));  // the low bits
            }
            break;
        case ScalarKind::Real:
            if (target_type == TYPE_REAL32)
                target->payload.f32 = as_real<float>(from, from_kind);
            else
                target->payload.f64 = as_real<double>(from, from_kind);
            break;
        case ScalarKind::String:
            target->payload.str = var_scalar_to_string(from);
            break;
        case ScalarKind::Other:
            break;
    }
}
