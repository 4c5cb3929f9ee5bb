// Calling script functions at run time: by name over a class and its bases or over the module's
// global functions (resolved once and kept until the registry changes), and one function with plain
// argument values through libffi.
#include "compiler/registry/runtime_invoker.h"

#include <ffi.h>
#include <llvm/IR/Function.h>

#include <cinttypes>
#include <cstring>
#include <functional>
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
#include "support/core/gc.h"
#include "support/values/string_utils.h"
#include "support/values/var_utils.h"
#include "support/core/text_format.h"

namespace {

// The type ids of argument values (none for a missing value).
std::vector<int32_t> arg_types_of(const std::vector<ValueRecord*>& args) {
    std::vector<int32_t> t;
    t.reserve(args.size());
    for (ValueRecord* v : args) t.push_back(v ? v->type : TYPE_NONE);
    return t;
}

std::vector<int32_t> arg_types_of(const std::vector<CallValue>& args) {
    std::vector<int32_t> t;
    t.reserve(args.size());
    for (const CallValue& v : args) t.push_back(v.type);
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
union Slot {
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
};

// What the conversions of one call made that lives until the call returns: the variants made for
// var parameters, given back afterwards. (Copies of records are collected memory, left to the
// collector.)
struct CallScratch {
    std::vector<VAR*> variants;
    ~CallScratch() {
        for (VAR* v : variants) var_release(v);
    }
};

// Whether values of the type travel as a pointer to a copy of their own (records, fixed arrays).
bool passed_as_copy(const Types& t, int32_t type) {
    const TypeRecord* r = t.type_record(type);
    if (!r || !r->llvm_type || r->kind == KIND_CLASS || r->kind == KIND_POINTER) return false;
    return r->llvm_type->isStructTy() || r->llvm_type->isArrayTy();
}

// Whether the type is a reference to a class.
bool refers_to_class(const Types& t, int32_t type) {
    if (!t.is_pointer(type)) return false;
    const TypeRecord* target = t.type_record(t.element_type(type, 0));
    return target && target->kind == KIND_CLASS;
}

// A new variant holding a plain value, for a var parameter; null for a missing value.
VAR* variant_for(const Types& t, const CallValue& c) {
    switch (c.kind) {
    case CallValue::INTEGER: {
        VAR* v = var_alloc(c.type);
        v->payload.i64 = c.integer;  // readers take the type's width of the low bytes
        return v;
    }
    case CallValue::REAL:
        return c.type == TYPE_REAL64 ? to__PZ3var__d(c.real) : to__PZ3var__f(static_cast<float>(c.real));
    case CallValue::TEXT: return to__PZ3var__PKc(c.text);
    case CallValue::ADDRESS: {
        if (c.type == TYPE_CSTR) return to__PZ3var__PKc(static_cast<const char*>(c.address));
        if (c.type == TYPE_STRING) return to__PZ3var__PZ6string(static_cast<const string*>(c.address));
        if (refers_to_class(t, c.type))
            return to__PZ3var__PZ6object(const_cast<object*>(static_cast<const object*>(c.address)));
        if (t.is_map(c.type)) return var_holding__PZ3var__iPv(c.type, const_cast<void*>(c.address));
        int32_t held = passed_as_copy(t, c.type) ? c.type : t.element_type(c.type, 0);
        if (!passed_as_copy(t, held)) return nullptr;
        return var_holding_copy__PZ3var__iPvi(held, c.address, static_cast<int32_t>(t.size_of(held)));
    }
    case CallValue::NONE: return nullptr;
    }
    return nullptr;
}

// Writes the value into the slot as the parameter type; false when it cannot be passed.
bool convert(const Types& t, const CallValue& c, int32_t param, Slot& slot, CallScratch& scratch) {
    bool number = c.kind == CallValue::INTEGER || c.kind == CallValue::REAL;
    int64_t as_int = c.kind == CallValue::REAL ? static_cast<int64_t>(c.real) : c.integer;
    double as_real = c.kind == CallValue::REAL ? c.real : static_cast<double>(c.integer);
    switch (param) {
    case TYPE_BOOL: if (!number) return false; slot.u8 = as_int != 0; return true;
    case TYPE_UINT8: case TYPE_INT8: if (!number) return false; slot.u8 = static_cast<uint8_t>(as_int); return true;
    case TYPE_UINT16: case TYPE_INT16: if (!number) return false; slot.u16 = static_cast<uint16_t>(as_int); return true;
    case TYPE_UINT32: case TYPE_INT32: case TYPE_COLOR:
        if (!number) return false;
        slot.u32 = static_cast<uint32_t>(as_int);
        return true;
    case TYPE_UINT64: case TYPE_INT64: case TYPE_DATETIME: case TYPE_TIME_UNIX:
        if (!number) return false;
        slot.i64 = as_int;
        return true;
    case TYPE_REAL32: case TYPE_ANGLE32: if (!number) return false; slot.f32 = static_cast<float>(as_real); return true;
    case TYPE_REAL64: if (!number) return false; slot.f64 = as_real; return true;
    case TYPE_STRING:
        // A value that came from a string variant passes that string itself, borrowed for the call
        // as a direct call lends its argument: a raise with a text copies nothing.
        if (c.variant && c.variant->type == TYPE_STRING && c.variant->payload.str) {
            slot.ptr = c.variant->payload.str;
            return true;
        }
        // Other text becomes a new runtime string, as a script string argument would be; so does a
        // C text given by address: the handler must never take the characters for a string object.
        if (c.kind == CallValue::TEXT) { slot.ptr = string_from_utf8(c.text); return true; }
        if (c.kind == CallValue::ADDRESS && c.type == TYPE_CSTR && c.address) {
            slot.ptr = string_from_utf8(static_cast<const char*>(c.address));
            return true;
        }
        if (c.kind == CallValue::ADDRESS) { slot.ptr = c.address; return true; }
        return false;
    case TYPE_CSTR:
        if (c.kind == CallValue::TEXT) { slot.ptr = c.text; return true; }
        if (c.kind == CallValue::ADDRESS) { slot.ptr = c.address; return true; }
        return false;
    case TYPE_VAR:
        // The handler borrows the variant for the call, as it borrows a script caller's.
        if (c.variant) { slot.ptr = c.variant; return true; }
        if (c.kind == CallValue::NONE) return false;
        slot.ptr = scratch.variants.emplace_back(variant_for(t, c));
        return true;
    default:
        // Nothing is converted here: an address passes only for a parameter of its own type, a
        // reference to an object for a reference to its class or a base (the match checked which),
        // and any address for a void pointer.
        if (c.kind != CallValue::ADDRESS) return false;
        if (c.type == param && passed_as_copy(t, param)) {
            // A record travels as a pointer to a copy of the callee's own, which it may change.
            size_t size = static_cast<size_t>(t.size_of(param));
            void* copy = gc_alloc(size > 0 ? size : 1, __FILE__, __LINE__);
            if (!copy) return false;
            if (c.address) std::memcpy(copy, c.address, size);
            slot.ptr = copy;
            return true;
        }
        if (c.type != param && param != TYPE_VOID_POINTER && !(refers_to_class(t, c.type) && refers_to_class(t, param)))
            return false;
        slot.ptr = c.address;
        return true;
    }
}

// The call values of constants, which borrow their texts from the readings.
std::vector<CallValue> call_values_of(const Types& t, const std::vector<ValueRecord*>& args,
                                      std::vector<ConstantReading>& readings) {
    readings.clear();
    readings.reserve(args.size());
    std::vector<CallValue> values;
    values.reserve(args.size());
    for (ValueRecord* v : args) {
        const ConstantReading& c = readings.emplace_back(read_constant(t, v));
        CallValue value;
        value.type = v ? v->type : TYPE_NONE;
        switch (c.kind) {
        case ConstantReading::INTEGER: value.kind = CallValue::INTEGER; value.integer = c.integer; break;
        case ConstantReading::REAL: value.kind = CallValue::REAL; value.real = c.real; break;
        case ConstantReading::TEXT: value.kind = CallValue::TEXT; value.text = c.text.c_str(); break;
        case ConstantReading::ADDRESS: value.kind = CallValue::ADDRESS; value.address = c.address; break;
        case ConstantReading::NONE: break;
        }
        values.push_back(value);
    }
    return values;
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

RuntimeInvoker::RuntimeInvoker(Types& registry) : registry_(registry) {}

RuntimeInvoker::~RuntimeInvoker() = default;

size_t RuntimeInvoker::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(key.klass);
    auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<uint32_t>(key.symbol));
    mix(static_cast<uint32_t>(key.wanted_return) * 2u + (key.varargs_allowed ? 1u : 0u));
    for (int32_t type : key.arg_types) mix(static_cast<uint32_t>(type));
    return h;
}

std::string RuntimeInvoker::call_text(const TypeRecord* function, const std::vector<CallValue>& args) const {
    const Types& t = registry_;
    std::string text = (function ? function->name : std::string()) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        const CallValue& c = args[i];
        if (c.kind == CallValue::INTEGER && t.is_unsigned_int(c.type)) text += format_text("%" PRIu64, static_cast<uint64_t>(c.integer));
        else if (c.kind == CallValue::INTEGER) text += format_text("%" PRId64, c.integer);
        else if (c.kind == CallValue::REAL) text += format_text(c.type == TYPE_REAL32 ? "%.7g" : "%.15g", c.real);
        else if (c.kind == CallValue::TEXT) text += "'" + std::string(c.text) + "'";
        else if (c.kind == CallValue::ADDRESS) {
            TypeRecord* target = t.type_record(t.element_type(c.type, 0));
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

std::string RuntimeInvoker::call_text(const TypeRecord* function, const std::vector<ValueRecord*>& args) const {
    std::vector<ConstantReading> readings;
    return call_text(function, call_values_of(registry_, args, readings));
}

RunResult RuntimeInvoker::call(ValueRecord* function_value, const std::vector<ValueRecord*>& args) {
    TypeRecord* f = function_of(registry_, function_value);
    if (!f) return {};
    std::vector<ConstantReading> readings;
    return run(f, call_values_of(registry_, args, readings));
}

void* RuntimeInvoker::code_of(const TypeRecord* f) const {
    void* code = f->native_address;
    CodeEngine* engine = registry_.engine();
    if (!code && engine && (f->has_generated_code || function_has_body(f))) code = engine->address_of(code_name(f));
    return code;
}

RunResult RuntimeInvoker::run(TypeRecord* f, const std::vector<CallValue>& args) {
    void* code = code_of(f);
    if (!code) return {};  // a declaration without body, or a program's method without code
    return run_with_code(f, code, args);
}

namespace {

// What a guarded call needs, and what names it when it faults.
struct PreparedCall {
    const RuntimeInvoker* invoker;
    const TypeRecord* function;
    const std::vector<CallValue>* args;
    ffi_cif* cif;
    void* code;
    void* buffer;
    void** values;
};

std::string describe_call(const void* prepared) {
    auto* call = static_cast<const PreparedCall*>(prepared);
    return call->invoker->call_text(call->function, *call->args);
}

void run_prepared(void* prepared) {
    auto* call = static_cast<PreparedCall*>(prepared);
    ffi_call(call->cif, reinterpret_cast<void (*)()>(call->code), call->buffer, call->values);
}

// Most calls pass a handful of values: their slots live on the stack.
constexpr size_t kInlineParams = 8;

}  // namespace

RunResult RuntimeInvoker::run_with_code(TypeRecord* f, void* code, const std::vector<CallValue>& args) {
    const Types& t = registry_;
    RunResult result;
    size_t fixed = f->args.size();
    bool ok = f->varargs ? args.size() >= fixed : args.size() == fixed;
    size_t first_arg = f->varargs ? 1 : 0;  // a variadic function gets the count of its values first
    size_t count = args.size() + first_arg;
    Slot inline_slots[kInlineParams] = {};
    ffi_type* inline_types[kInlineParams];
    void* inline_values[kInlineParams];
    std::vector<Slot> more_slots;
    std::vector<ffi_type*> more_types;
    std::vector<void*> more_values;
    Slot* slots = inline_slots;
    ffi_type** ffi_types = inline_types;
    void** values = inline_values;
    CallScratch scratch;
    if (count > kInlineParams) {
        more_slots.resize(count);
        more_types.resize(count);
        more_values.resize(count);
        slots = more_slots.data();
        ffi_types = more_types.data();
        values = more_values.data();
    }
    if (f->varargs) {
        slots[0].i32 = static_cast<int32_t>(args.size() - fixed + (fixed > 0 ? 1 : 0));
        ffi_types[0] = &ffi_type_sint32;
        values[0] = &slots[0];
    }
    for (size_t i = 0; ok && i < args.size(); ++i) {
        int32_t param = i < fixed ? f->args[i] : (fixed > 0 ? promoted(f->args[fixed - 1]) : TYPE_UNKNOWN);
        size_t at = i + first_arg;
        ffi_types[at] = ffi_type_of(t, param);
        values[at] = &slots[at];
        ok = ffi_types[at] && convert(t, args[i], param, slots[at], scratch);
    }
    ffi_type* return_type = ffi_type_of(t, f->return_type);
    TypeRecord* ret = f->return_type == TYPE_VOID ? nullptr : t.type_record(f->return_type);
    bool aggregate_result = ret && (ret->kind == KIND_CLASS || ret->kind == KIND_ARRAY || ret->id == TYPE_VEC2 ||
                                    ret->id == TYPE_VEC3 || ret->id == TYPE_VEC4 || ret->id == TYPE_MAT3 ||
                                    ret->id == TYPE_MAT4 || ret->id == TYPE_VERTEX || ret->id == TYPE_VEC3_TRACK);
    if (!return_type || aggregate_result) ok = false;  // by-value records are not read back here

    ffi_cif cif;
    if (ok) {
        unsigned total = static_cast<unsigned>(count);
        unsigned fixed_count = static_cast<unsigned>(fixed + first_arg);
        ffi_status status = f->varargs
            ? ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, fixed_count, total, return_type, ffi_types)
            : ffi_prep_cif(&cif, FFI_DEFAULT_ABI, total, return_type, ffi_types);
        ok = status == FFI_OK;
    }
    if (!ok) {
        registry_.report(LOG_WARN, "Marshalling failure while executing '%s'", call_text(f, args).c_str());
        return result;
    }

    // The timer keeps the text's address: the text lives as long as the timer.
    std::string timed_text;
    std::unique_ptr<ScopeTimer> timer;
    if (runtime_switches().show_all_events || (runtime_switches().show_events && f->name != "on_timer")) {
        timed_text = call_text(f, args);
        timer = std::make_unique<ScopeTimer>(timed_text.c_str());
    }
    alignas(16) unsigned char buffer[16] = {};
    PreparedCall call{this, f, &args, &cif, code, buffer, values};
    // A fault inside the function is reported under the call's text and ends only this call; the
    // result then reads as zero.
    run_guarded_described(describe_call, &call, run_prepared, &call);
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

std::shared_ptr<RuntimeInvoker::Targets> RuntimeInvoker::resolved(TypeRecord* klass, const std::string& name,
                                                                  bool varargs_allowed, int32_t wanted_return,
                                                                  std::vector<int32_t> arg_types) {
    if (resolved_generation_ != registry_.generation()) {
        resolved_.clear();
        resolved_generation_ = registry_.generation();
    }
    Key key{klass, intern_name(name), wanted_return, varargs_allowed, std::move(arg_types)};
    auto found = resolved_.find(key);
    if (found != resolved_.end()) return found->second;
    auto targets = std::make_shared<Targets>();
    for (TypeRecord* f : callables(klass, name, varargs_allowed, wanted_return, key.arg_types))
        targets->push_back({f, code_of(f)});
    // Resolving may itself change the registry (a pointer type made on first use): the answer
    // is kept under the generation it was found in only when nothing changed meanwhile.
    if (resolved_generation_ == registry_.generation()) resolved_.emplace(std::move(key), targets);
    return targets;
}

void* RuntimeInvoker::code_address(TypeRecord* klass, const std::string& name, int32_t wanted_return,
                                   const std::vector<int32_t>& arg_types) {
    std::shared_ptr<Targets> found = resolved(klass, name, false, wanted_return, arg_types);
    if (found->empty()) return nullptr;
    return found->front().code ? found->front().code : code_of(found->front().function);
}

bool RuntimeInvoker::has_callable(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                  int32_t wanted_return, const std::vector<ValueRecord*>& args) {
    return !resolved(klass, name, varargs_allowed, wanted_return, arg_types_of(args))->empty();
}

bool RuntimeInvoker::handles_event(const std::string& kind, const object* target) {
    TypeRecord* klass = target ? registry_.type_record(target->type) : nullptr;
    if (target && !klass) return false;  // an object of an unknown class handles nothing
    std::vector<int32_t> arg_types;
    if (target) arg_types.push_back(registry_.pointer_type_of(target->type));
    for (int32_t t : event_argument_types(kind)) arg_types.push_back(t);
    return !resolved(klass, kind, false, TYPE_VOID, std::move(arg_types))->empty();
}

int RuntimeInvoker::invoke(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                           const std::vector<CallValue>& args, RunResult* first_result) {
    std::shared_ptr<Targets> targets = resolved(klass, name, varargs_allowed, wanted_return, arg_types_of(args));
    if (first_result) *first_result = RunResult{};
    int ran = 0;
    for (Target& target : *targets) {
        if (!target.code) target.code = code_of(target.function);
        if (!target.code) continue;
        RunResult result = run_with_code(target.function, target.code, args);
        if (!result.ran) continue;
        ++ran;
        if (first_result && !first_result->ran && result.type != TYPE_VOID) *first_result = result;
    }
    return ran;
}

int RuntimeInvoker::invoke_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                   int32_t wanted_return, const std::vector<ValueRecord*>& args) {
    std::vector<ConstantReading> readings;
    return invoke(klass, name, varargs_allowed, wanted_return, call_values_of(registry_, args, readings));
}
