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

// The call value of a variant, without the variant.
CallValue plain_value(Types& registry, const VAR* v, std::vector<std::string>& texts) {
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
        const TypeRecord* held = registry.type_record(v->type);
        if (!held) return {};
        if (held->kind == KIND_MAP) return CallValue::of_address(v->payload.obj, v->type);
        if (held->kind == KIND_ARRAY) return CallValue::of_address(v->payload.obj, registry.pointer_type_of(v->type));
        if (held->kind != KIND_CLASS) return CallValue::of_address(v->payload.obj, v->type);
        const object* obj = v->payload.obj;
        return CallValue::of_address(obj, registry.pointer_type_of(obj ? obj->type : TYPE_OBJECT));
    }
    }
}

// The call value of a variant: a plain value, a string as its UTF-8 text (kept in texts, which the
// caller has reserved room in, so that earlier texts do not move), an object as a reference to its
// class, a map as itself, a record as its bytes and a fixed-size array as a reference to its bytes;
// a missing value (no type, which nothing accepts) for void, unknown, a type the registry does not
// know and a null variant. The variant itself goes along for var parameters.
CallValue argument_value(Types& registry, const VAR* v, std::vector<std::string>& texts) {
    if (!v) return {};
    CallValue value = plain_value(registry, v, texts);
    value.variant = v;
    return value;
}

// The variant a raise gives back for a handler's result, a copy of the caller's own (generated code
// releases it with the statement); null when no handler returned a value, or for a result no variant
// holds.
VAR* result_variant(Types& registry, const RunResult& result) {
    if (!result.ran) return nullptr;
    void* pointer = result.value.ptr;
    switch (result.type) {
    case TYPE_VOID: return nullptr;
    case TYPE_BOOL: return to__PZ3var__b(result.value.bits != 0);
    case TYPE_UINT8: case TYPE_UINT16: case TYPE_UINT32: case TYPE_UINT64: case TYPE_INT8: case TYPE_INT16:
    case TYPE_INT32: case TYPE_INT64: case TYPE_COLOR: case TYPE_DATETIME: case TYPE_TIME_UNIX: {
        VAR* v = var_alloc(result.type);
        v->payload.i64 = result.value.i64;  // sign- or zero-extended by the type; read at its width
        return v;
    }
    case TYPE_REAL32: case TYPE_ANGLE32: return to__PZ3var__f(result.value.f32);
    case TYPE_REAL64: return to__PZ3var__d(result.value.f64);
    case TYPE_CSTR: return to__PZ3var__PKc(static_cast<const char*>(pointer));
    case TYPE_STRING: return to__PZ3var__PZ6string(static_cast<const string*>(pointer));
    case TYPE_VAR: {
        VAR* copy = nullptr;
        aS__v__PPZ3varPZ3var(&copy, static_cast<const VAR*>(pointer));
        return copy;
    }
    default: break;
    }
    if (registry.is_map(result.type)) return var_holding__PZ3var__iPv(result.type, pointer);
    const TypeRecord* r = registry.type_record(result.type);
    if (r && r->kind == KIND_POINTER && !r->elements.empty() && r->elements[0]->kind == KIND_CLASS)
        return to__PZ3var__PZ6object(static_cast<object*>(pointer));
    return nullptr;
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
    values.reserve(count > 1 ? static_cast<size_t>(count - 1) : 0);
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

    // Room for a text of every string argument, made before the first, so that none moves; no
    // room is made when no string goes along.
    std::vector<std::string> texts;
    for (const VAR* v : values)
        if (v && v->type == TYPE_STRING) {
            texts.reserve(values.size());
            break;
        }
    std::vector<CallValue> args;
    args.reserve(values.size());
    for (const VAR* v : values) args.push_back(argument_value(*registry, v, texts));
    TypeRecord* klass = args.empty() ? nullptr : target_class(*registry, args[0]);
    if (!klass) {
        registry->report(LOG_ERROR, "can only raise object methods.");
        return nullptr;
    }
    RunResult first;
    registry->invoke(klass, name, false, TYPE_ANY_RETURN, args, &first);
    return result_variant(*registry, first);
}

}  // extern "C"
