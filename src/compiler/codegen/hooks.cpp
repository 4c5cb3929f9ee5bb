// Event members used as hooks: read, assigned a method by name or cleared, raised when set.
//
// An event member of an object holds the handler a raise on it calls, null while none is set. A
// method defined in a class body with the event's name and signature becomes the handler when the
// object is made; the program may also read the member through an object (its handler, which a
// condition tests for being set), assign it the name of a method that fits, or 0 to clear it.
#include <cassert>

#include "compiler/codegen/codegen_support.h"
#include "support/core/error_log.h"

namespace {

// The class a reference type refers to; null for other types.
TypeRecord* referred_class(Types& t, int32_t type) {
    if (!t.is_pointer(type)) return nullptr;
    TypeRecord* r = t.type_record(t.element_type(type, 0));
    return r && r->kind == KIND_CLASS ? r : nullptr;
}

// Whether f can run where the hook is raised: the hook's result and parameters after the first,
// and a first parameter that takes every object of the class declaring the hook (a raise passes
// the object the member belongs to).
bool fits_hook(Types& t, const TypeRecord* hook, const TypeRecord* f) {
    if (!f || f->kind != KIND_FUNCTION || f->varargs || f->inline_generator || !f->function) return false;
    if (hook->args.empty() || f->return_type != hook->return_type || f->args.size() != hook->args.size()) return false;
    for (size_t i = 1; i < f->args.size(); ++i)
        if (f->args[i] != hook->args[i]) return false;
    TypeRecord* declaring = referred_class(t, hook->args[0]);
    TypeRecord* accepted = referred_class(t, f->args[0]);
    return declaring && accepted && t.record_derives_from(declaring, accepted->id);
}

}  // namespace

bool is_hook_type(Types& t, int32_t type) {
    if (!t.is_pointer(type)) return false;
    TypeRecord* f = t.type_record(t.element_type(type, 0));
    return f && f->kind == KIND_FUNCTION;
}

bool names_function_only(Types& t, AstNode node) {
    if (!node || t.node_type(node) != IDENTIFIER) return false;
    std::string name = t.node_name(node);
    if (ValueRecord* v = t.lookup_name(name)) {
        TypeRecord* r = t.type_record(v->type);
        if (!r || r->kind != KIND_FUNCTION) return false;  // a variable or constant of that name
    }
    return !t.functions_named(name).empty();
}

ValueRecord* hook_handler(Types& t, int32_t hook_type, const std::string& name) {
    assert(is_hook_type(t, hook_type));
    const TypeRecord* hook = t.type_record(t.element_type(hook_type, 0));
    TypeRecord* chosen = nullptr;
    for (int32_t id : t.functions_named(name)) {
        TypeRecord* f = t.type_record(id);
        if (!fits_hook(t, hook, f)) continue;
        // Among methods of one name in a class and its bases, the most derived one is the handler.
        if (!chosen || t.record_derives_from(referred_class(t, f->args[0]), referred_class(t, chosen->args[0])->id))
            chosen = f;
    }
    if (!chosen) {
        t.report(LOG_ERROR, "method '%s' does not fit event '%s'.", name.c_str(), hook->name.c_str());
        return nullptr;
    }
    return t.make_value(hook_type, chosen->function);
}

bool is_hook_clear(const ValueRecord* value) {
    auto* zero = value ? llvm::dyn_cast_or_null<llvm::ConstantInt>(value->value) : nullptr;
    return zero && zero->isZero();
}
