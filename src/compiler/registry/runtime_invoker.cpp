// Calling script functions at run time: by name over a class and its bases or over the module's
// global functions, and one function with constant arguments through libffi.
#include "compiler/registry/runtime_invoker.h"

#include <ffi.h>
#include <llvm/IR/Function.h>

#include <cinttypes>
#include <cstring>
#include <memory>

#include "compiler/registry/code_engine.h"
#include "compiler/registry/constant_reading.h"
#include "compiler/registry/event_arguments.h"
#include "compiler/registry/types.h"
#include "support/core/runtime_switches.h"
#include "support/core/symbol_names.h"
#include "support/core/object.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/frame_clock.h"
#include "support/values/string_utils.h"
#include "support/core/text_format.h"

namespace {

// The type ids of argument values (none for a missing value).
std::vector<int32_t> arg_types_of(const std::vector<ValueRecord*>& args) {
    std::vector<int32_t> t;
    for (ValueRecord* v : args) t.push_back(v ? v->type : TYPE_NONE);
    return t;
}

// The name the engine knows a function's code by: its LLVM function's. It differs from the mangled
// name when two methods have one signature (a named instance's own method beside its class's).
std::string code_name(const TypeRecord* f) { return f->function ? f->function->getName().str() : f->mangled; }

// The function record a value names: a function id, or a pointer to a function type (a member).
TypeRecord* function_of(const Types& t, const ValueRecord* value) {
    if (!value) return nullptr;
    TypeRecord* r = t.type_record(value->type);
    if (r && r->kind == KIND_POINTER && !r->elements.empty()) r = r->elements[0];
    return r && r->kind == KIND_FUNCTION ? r : nullptr;
}

// The libffi type of a parameter or result. Value types and embedded classes travel as pointers to
// a caller-owned copy. Null for types that cannot be passed.
ffi_type* ffi_type_of(const Types& t, int32_t id) {
    switch (id) {
    case TYPE_VOID: return &ffi_type_void;
    case TYPE_BOOL: case TYPE_UINT8: return &ffi_type_uint8;
    case TYPE_INT8: return &ffi_type_sint8;
    case TYPE_UINT16: return &ffi_type_uint16;
    case TYPE_INT16: return &ffi_type_sint16;
    case TYPE_UINT32: case TYPE_COLOR: return &ffi_type_uint32;
    case TYPE_INT32: return &ffi_type_sint32;
    case TYPE_UINT64: return &ffi_type_uint64;
    case TYPE_INT64: case TYPE_DATETIME: case TYPE_TIME_UNIX: return &ffi_type_sint64;
    case TYPE_REAL32: case TYPE_ANGLE32: return &ffi_type_float;
    case TYPE_REAL64: return &ffi_type_double;
    case TYPE_UNKNOWN: case TYPE_NONE: return nullptr;
    default: return t.type_record(id) ? &ffi_type_pointer : nullptr;
    }
}

// One argument converted to its parameter type, in storage that lives for the call.
struct Slot {
    union {
        uint8_t u8;
        int8_t i8;
        uint16_t u16;
        int16_t i16;
        uint32_t u32;
        int32_t i32;
        uint64_t u64;
        int64_t i64;
        float f32;
        double f64;
        const void* ptr;
    } v{};
    std::string text;  // keeps a cstr argument's bytes
};

// Writes the constant into the slot as the parameter type; false when it cannot be passed.
bool convert(const Types& t, const ConstantReading& c, int32_t param, Slot& slot) {
    bool number = c.kind == ConstantReading::INTEGER || c.kind == ConstantReading::REAL;
    int64_t as_int = c.kind == ConstantReading::REAL ? static_cast<int64_t>(c.real) : c.integer;
    double as_real = c.kind == ConstantReading::REAL ? c.real : static_cast<double>(c.integer);
    switch (param) {
    case TYPE_BOOL: if (!number) return false; slot.v.u8 = as_int != 0; return true;
    case TYPE_UINT8: case TYPE_INT8: if (!number) return false; slot.v.u8 = static_cast<uint8_t>(as_int); return true;
    case TYPE_UINT16: case TYPE_INT16: if (!number) return false; slot.v.u16 = static_cast<uint16_t>(as_int); return true;
    case TYPE_UINT32: case TYPE_INT32: case TYPE_COLOR:
        if (!number) return false;
        slot.v.u32 = static_cast<uint32_t>(as_int);
        return true;
    case TYPE_UINT64: case TYPE_INT64: case TYPE_DATETIME: case TYPE_TIME_UNIX:
        if (!number) return false;
        slot.v.i64 = as_int;
        return true;
    case TYPE_REAL32: case TYPE_ANGLE32: if (!number) return false; slot.v.f32 = static_cast<float>(as_real); return true;
    case TYPE_REAL64: if (!number) return false; slot.v.f64 = as_real; return true;
    case TYPE_STRING:
        // Text becomes a new runtime string, as a script string argument would be.
        if (c.kind == ConstantReading::TEXT) { slot.v.ptr = string_from_utf8(c.text.c_str()); return true; }
        if (c.kind == ConstantReading::ADDRESS) { slot.v.ptr = c.address; return true; }
        return false;
    case TYPE_CSTR:
        if (c.kind == ConstantReading::TEXT) { slot.text = c.text; slot.v.ptr = slot.text.c_str(); return true; }
        if (c.kind == ConstantReading::ADDRESS) { slot.v.ptr = c.address; return true; }
        return false;
    default:
        if (!t.type_record(param) || c.kind != ConstantReading::ADDRESS) return false;
        slot.v.ptr = c.address;
        return true;
    }
}

// The C promotions of a variadic tail: real32 to real64, integers narrower than 32 bits to int32.
int32_t promoted(int32_t param) {
    switch (param) {
    case TYPE_REAL32: case TYPE_ANGLE32: return TYPE_REAL64;
    case TYPE_BOOL: case TYPE_UINT8: case TYPE_INT8: case TYPE_UINT16: case TYPE_INT16: return TYPE_INT32;
    default: return param;
    }
}

void read_result(int32_t type, const void* buffer, RunResult& out) {
    uint64_t raw;
    std::memcpy(&raw, buffer, sizeof raw);
    switch (type) {
    case TYPE_BOOL: case TYPE_UINT8: case TYPE_UINT16: case TYPE_UINT32: case TYPE_COLOR:
        out.value.bits = static_cast<uint32_t>(raw); break;  // widened by libffi
    case TYPE_INT8: out.value.i64 = static_cast<int8_t>(raw); break;
    case TYPE_INT16: out.value.i64 = static_cast<int16_t>(raw); break;
    case TYPE_INT32: out.value.i64 = static_cast<int32_t>(raw); break;
    case TYPE_REAL32: case TYPE_ANGLE32: std::memcpy(&out.value.f32, buffer, sizeof(float)); break;
    default: out.value.bits = raw; break;
    }
}

}  // namespace

std::string RuntimeInvoker::call_text(const TypeRecord* function, const std::vector<ValueRecord*>& args) const {
    const Types& t = registry_;
    std::string text = (function ? function->name : std::string()) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        ConstantReading c = read_constant(t, args[i]);
        int32_t type = args[i] ? args[i]->type : TYPE_NONE;
        if (c.kind == ConstantReading::INTEGER && t.is_unsigned_int(type)) text += format_text("%" PRIu64, static_cast<uint64_t>(c.integer));
        else if (c.kind == ConstantReading::INTEGER) text += format_text("%" PRId64, c.integer);
        else if (c.kind == ConstantReading::REAL) text += format_text(type == TYPE_REAL32 ? "%.7g" : "%.15g", c.real);
        else if (c.kind == ConstantReading::TEXT) text += "'" + c.text + "'";
        else if (c.kind == ConstantReading::ADDRESS) {
            TypeRecord* target = t.type_record(t.element_type(type, 0));
            auto* obj = static_cast<const object*>(c.address);
            if (obj && target && target->kind == KIND_CLASS && obj->NAMEREF > 0)
                text += symbol_name(obj->NAMEREF);
            else
                text += "(null)";
        } else {
            text += "(unknown)";
        }
    }
    return text + ")";
}

RunResult RuntimeInvoker::call(ValueRecord* function_value, const std::vector<ValueRecord*>& args) {
    TypeRecord* f = function_of(registry_, function_value);
    if (!f) return {};
    return run_function(f, args);
}

void* RuntimeInvoker::code_of(const TypeRecord* f) const {
    void* code = f->native_address;
    CodeEngine* engine = registry_.engine();
    if (!code && engine && (f->has_generated_code || function_has_body(f))) code = engine->address_of(code_name(f));
    return code;
}

RunResult RuntimeInvoker::run_function(TypeRecord* f, const std::vector<ValueRecord*>& args) {
    const Types& t = registry_;
    RunResult result;
    void* code = code_of(f);
    if (!code) return result;  // a declaration without body, or a program's method without code

    std::string text = call_text(f, args);
    size_t fixed = f->args.size();
    bool ok = f->varargs ? args.size() >= fixed : args.size() == fixed;
    std::vector<int32_t> params;
    if (f->varargs) params.push_back(TYPE_INT32);  // the count of the variadic values
    for (size_t i = 0; ok && i < args.size(); ++i) {
        int32_t p = i < fixed ? f->args[i] : (fixed > 0 ? promoted(f->args[fixed - 1]) : TYPE_UNKNOWN);
        params.push_back(p);
    }
    std::vector<Slot> slots(params.size());
    std::vector<ffi_type*> ffi_types(params.size());
    std::vector<void*> values(params.size());
    size_t first_arg = f->varargs ? 1 : 0;
    if (f->varargs) slots[0].v.i32 = static_cast<int32_t>(args.size() - fixed + (fixed > 0 ? 1 : 0));
    for (size_t i = 0; ok && i < params.size(); ++i) {
        ffi_types[i] = ffi_type_of(t, params[i]);
        values[i] = &slots[i].v;
        if (!ffi_types[i]) ok = false;
        else if (i >= first_arg) ok = convert(t, read_constant(t, args[i - first_arg]), params[i], slots[i]);
        // An event's C text (a cstr pointer) given to a string parameter becomes a runtime string: the
        // handler must never take the characters for a string object.
        if (ok && i >= first_arg && params[i] == TYPE_STRING && args[i - first_arg]->type == TYPE_CSTR &&
            slots[i].v.ptr && read_constant(t, args[i - first_arg]).kind == ConstantReading::ADDRESS)
            slots[i].v.ptr = string_from_utf8(static_cast<const char*>(slots[i].v.ptr));
    }
    ffi_type* return_type = ffi_type_of(t, f->return_type);
    TypeRecord* ret = t.type_record(f->return_type);
    bool aggregate_result = ret && (ret->kind == KIND_CLASS || ret->kind == KIND_ARRAY || ret->id == TYPE_VEC2 ||
                                    ret->id == TYPE_VEC3 || ret->id == TYPE_VEC4 || ret->id == TYPE_MAT3 ||
                                    ret->id == TYPE_MAT4 || ret->id == TYPE_VERTEX || ret->id == TYPE_VEC3_TRACK);
    if (!return_type || aggregate_result) ok = false;  // by-value records are not read back here

    ffi_cif cif;
    if (ok) {
        unsigned total = static_cast<unsigned>(params.size());
        unsigned fixed_count = static_cast<unsigned>(fixed + first_arg);
        ffi_status status = f->varargs
            ? ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, fixed_count, total, return_type, ffi_types.data())
            : ffi_prep_cif(&cif, FFI_DEFAULT_ABI, total, return_type, ffi_types.data());
        ok = status == FFI_OK;
    }
    if (!ok) {
        registry_.report(LOG_WARN, "Marshalling failure while executing '%s'", text.c_str());
        return result;
    }

    std::unique_ptr<ScopeTimer> timer;
    if (runtime_switches().show_all_events || (runtime_switches().show_events && f->name != "on_timer"))
        timer = std::make_unique<ScopeTimer>(text.c_str());
    alignas(16) unsigned char buffer[16] = {};
    struct Call {
        ffi_cif* cif;
        void* code;
        void* buffer;
        void** values;
    } call{&cif, code, buffer, values.data()};
    // A fault inside the function is reported under the call's text and ends only this call; the
    // result then reads as zero.
    run_guarded(text.c_str(), [](void* c) {
        auto* call = static_cast<Call*>(c);
        ffi_call(call->cif, reinterpret_cast<void (*)()>(call->code), call->buffer, call->values);
    }, &call);
    timer.reset();
    result.ran = true;
    result.type = f->return_type;
    if (f->return_type != TYPE_VOID) read_result(f->return_type, buffer, result);
    return result;
}

namespace {

// The program's own function records of a name (the module's global functions).
std::vector<TypeRecord*> own_functions(const Types& t, const std::string& name) {
    std::vector<TypeRecord*> out;
    for (int32_t id : t.functions_named(name)) {
        TypeRecord* f = t.type_record(id);
        if (f && !f->owner && (t.first_own_id() < 0 || id >= t.first_own_id())) out.push_back(f);
    }
    return out;
}

}  // namespace

std::vector<TypeRecord*> RuntimeInvoker::callables(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                                   int32_t wanted_return, const std::vector<int32_t>& arg_types) const {
    const Types& t = registry_;
    std::vector<TypeRecord*> out;
    if (!klass) {
        for (TypeRecord* f : own_functions(t, name))
            if (t.match_score(f, varargs_allowed, wanted_return, arg_types) >= 0) out.push_back(f);
        return out;
    }
    int32_t symbol = intern_name(name);
    for (TypeRecord* level = klass; level; level = level->base) {
        for (size_t i = level->members.size(); i-- > 0;) {
            MemberRecord* m = level->members[i];
            if (m->symbol != symbol || m->event) continue;
            TypeRecord* f = t.type_record(t.element_type(m->type, 0));
            if (f && f->kind == KIND_FUNCTION && t.match_score(f, varargs_allowed, wanted_return, arg_types) >= 0)
                out.push_back(f);
        }
    }
    return out;
}

void* RuntimeInvoker::code_address(TypeRecord* klass, const std::string& name, int32_t wanted_return,
                                   const std::vector<int32_t>& arg_types) const {
    std::vector<TypeRecord*> found = callables(klass, name, false, wanted_return, arg_types);
    return found.empty() ? nullptr : code_of(found.front());
}

bool RuntimeInvoker::has_callable(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                  int32_t wanted_return, const std::vector<ValueRecord*>& args) {
    return !callables(klass, name, varargs_allowed, wanted_return, arg_types_of(args)).empty();
}

bool RuntimeInvoker::handles_event(const std::string& kind, const object* target) {
    std::vector<int32_t> arg_types;
    if (target) arg_types.push_back(registry_.pointer_type_of(target->type));
    for (int32_t t : event_argument_types(kind)) arg_types.push_back(t);
    TypeRecord* klass = target ? registry_.type_record(target->type) : nullptr;
    if (target && !klass) return false;  // an object of an unknown class handles nothing
    return !callables(klass, kind, false, TYPE_VOID, arg_types).empty();
}

int RuntimeInvoker::invoke_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                   int32_t wanted_return, const std::vector<ValueRecord*>& args) {
    int ran = 0;
    for (TypeRecord* f : callables(klass, name, varargs_allowed, wanted_return, arg_types_of(args)))
        ran += run_function(f, args).ran ? 1 : 0;
    return ran;
}
