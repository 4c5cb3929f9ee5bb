// raise: variants become plain call values, and the registry runs the matching methods with them.
#include "objects/natives/system_natives_raise.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "compiler/registry/types.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "support/core/error_log.h"
#include "support/core/library_globals.h"

namespace {

// Whether the variant holds an object: a variant holds a scalar, a string or an object, so every type
// but those (and void and unknown) is an object's class.
bool holds_object(const VAR* v) {
    switch (v->type) {
    case TYPE_BOOL: case TYPE_UINT8: case TYPE_UINT16: case TYPE_INT8: case TYPE_INT16: case TYPE_INT32:
    case TYPE_UINT32: case TYPE_COLOR: case TYPE_UINT64: case TYPE_INT64: case TYPE_DATETIME:
    case TYPE_TIME_UNIX: case TYPE_REAL32: case TYPE_REAL64: case TYPE_STRING: case TYPE_VOID:
    case TYPE_UNKNOWN: return false;
    default: return true;
    }
}

// The call value of a variant: a plain value, a string as its UTF-8 text (kept in texts, which the
// caller has reserved room in, so that earlier texts do not move), an object as a reference to its
// class; a missing value (no type, which nothing accepts) for void, unknown and a null variant.
CallValue argument_value(Types& registry, const VAR* v, std::vector<std::string>& texts) {
    if (!v) return {};
    switch (v->type) {
    case TYPE_BOOL: return CallValue::of_int32(v->payload.b ? 1 : 0);
    case TYPE_UINT8: return CallValue::of_int32(v->payload.u8);
    case TYPE_UINT16: return CallValue::of_int32(v->payload.u16);
    case TYPE_INT8: return CallValue::of_int32(v->payload.i8);
    case TYPE_INT16: return CallValue::of_int32(v->payload.i16);
    case TYPE_INT32: return CallValue::of_int32(v->payload.i32);
    case TYPE_UINT32:
    case TYPE_COLOR: return CallValue::of_uint32(v->payload.u32);
    case TYPE_UINT64: return CallValue::of_uint64(v->payload.u64);
    case TYPE_INT64:
    case TYPE_DATETIME:
    case TYPE_TIME_UNIX: return CallValue::of_int64(v->payload.i64);
    case TYPE_REAL32: return CallValue::of_real32(v->payload.f32);
    case TYPE_REAL64: return CallValue::of_real64(v->payload.f64);
    case TYPE_STRING: return CallValue::of_text(texts.emplace_back(string_to_utf8(v->payload.str)).c_str());
    case TYPE_VOID:
    case TYPE_UNKNOWN: return {};
    default: {
        const object* obj = v->payload.obj;
        return CallValue::of_address(obj, registry.pointer_type_of(obj ? obj->type : TYPE_OBJECT));
    }
    }
}

// The class a target argument refers to; null when it is not a reference to a class.
TypeRecord* target_class(Types& registry, const CallValue& target) {
    const TypeRecord* r = registry.type_record(target.type);
    if (!r || r->kind != KIND_POINTER || r->elements.empty()) return nullptr;
    TypeRecord* klass = r->elements[0];
    return klass && klass->kind == KIND_CLASS ? klass : nullptr;
}

}  // namespace

extern "C" {

VAR* raise__PZ3var__PKcPZ3varz(int32_t count, const char* name, ...) {
    std::vector<const VAR*> values;
    va_list list;
    va_start(list, name);
    for (int32_t i = 1; i < count; ++i) values.push_back(va_arg(list, const VAR*));
    va_end(list);

    Types* registry = types_of(current_layer());
    const VAR* target = values.empty() ? nullptr : values[0];
    // An event raised on a deleted object reaches nothing, as one it has no handler for.
    if (target && holds_object(target) && object_is_deleted(target->payload.obj)) return nullptr;
    if (target && holds_object(target) && target->payload.obj && target->payload.obj->LAYER)
        registry = types_of(target->payload.obj->LAYER);
    if (!registry || !name) return nullptr;

    std::vector<std::string> texts;
    texts.reserve(values.size());
    std::vector<CallValue> args;
    args.reserve(values.size());
    for (const VAR* v : values) args.push_back(argument_value(*registry, v, texts));
    TypeRecord* klass = args.empty() ? nullptr : target_class(*registry, args[0]);
    if (!klass) {
        registry->report(LOG_ERROR, "can only raise object methods.");
        return nullptr;
    }
    registry->invoke(klass, name, false, TYPE_ANY_RETURN, args);
    return nullptr;
}

}  // extern "C"
