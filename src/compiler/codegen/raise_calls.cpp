// raise: calling a method of an object by name, as a statement or as an expression.
//
// A method that matches an event member of the target's static class is called through the hook
// that member holds. Otherwise the runtime's raise runs every matching method of the target's class
// and its bases at run time; the arguments travel to it as variants, which hold scalars, strings and
// objects by value, maps by reference and records and fixed-size arrays as copies of their own. As
// an expression a raise gives a variant holding the result of the first handler that returned one
// (a copy the statement releases), or a variant without value when no handler ran.
#include <llvm/IR/Instructions.h>

#include "compiler/codegen/codegen_support.h"
#include "support/core/error_log.h"

namespace {

// Whether values of the type travel as aggregates (records, fixed-size arrays), which a variant
// holds only as a copy.
bool is_aggregate_type(Types& t, int32_t type) {
    const TypeRecord* r = t.type_record(type);
    if (!r || r->kind == KIND_CLASS || r->kind == KIND_POINTER || r->kind == KIND_FUNCTION) return false;
    llvm::Type* l = t.llvm_type(type);
    return l && (l->isStructTy() || l->isArrayTy());
}

// A value as the variant a raise passes or gives back: a temporary of the statement, or the
// variant itself when the value is one. Null when the value cannot be held.
ValueRecord* variant_of(Types& t, ValueRecord* value) {
    if (!value || !value->value) return nullptr;
    llvm::IRBuilder<>& b = builder_of(t);
    int32_t type = value->type;
    // A reference to a variable: the value it holds, read where that is a scalar or a map.
    if (t.is_pointer(type)) {
        int32_t target = t.element_type(type, 0);
        const TypeRecord* r = t.type_record(target);
        if (r && r->kind != KIND_CLASS) {
            if (is_aggregate_type(t, target)) {
                return t.emit_call_by_name("var_holding_copy", false, TYPE_VAR,
                                           {t.const_int32(target), t.make_value(TYPE_VOID_POINTER, value->value),
                                            t.const_int32(static_cast<int32_t>(t.size_of(target)))});
            }
            llvm::Type* l = t.llvm_type(target);
            if (l && (l->isIntegerTy() || l->isFloatingPointTy() || r->kind == KIND_MAP)) {
                value = t.make_value(target, b.CreateLoad(l, value->value));
                type = target;
            }
        }
    }
    // The untyped map keys and values give travels as the string array it is.
    if (type == TYPE_MAP && t.untyped_map_as_typed() != TYPE_UNKNOWN) type = t.untyped_map_as_typed();
    if (t.is_map(type)) {
        return t.emit_call_by_name("var_holding", false, TYPE_VAR,
                                   {t.const_int32(type), t.make_value(TYPE_VOID_POINTER, value->value)});
    }
    if (is_aggregate_type(t, type)) {
        llvm::Value* copy = t.stack_slot(type, "raised");
        b.CreateStore(value->value, copy);
        return t.emit_call_by_name("var_holding_copy", false, TYPE_VAR,
                                   {t.const_int32(type), t.make_value(TYPE_VOID_POINTER, copy),
                                    t.const_int32(static_cast<int32_t>(t.size_of(type)))});
    }
    return t.convert_value(value, TYPE_VAR);
}

}  // namespace

ValueRecord* Types::compile_raise(AstNode node, bool result_wanted) {
    llvm::IRBuilder<>& b = builder_of(*this);
    AstNode call = child(node, 0);
    ValueRecord* target = nullptr;
    if (node_type(call) == TOK_DOT) {
        ValueRecord* left = compile_name(child(call, 0), nullptr, true);
        call = child(call, 1);
        if (!left) return nullptr;
        target = is_array(element_type(left->type, 0)) ? left : dereference(left);
    }
    if (node_type(call) != TOK_LPAREN) {
        report(LOG_ERROR, "can only raise methods.");
        return nullptr;
    }
    std::string name = node_name(child(call, 0));
    std::vector<ValueRecord*> args;
    if (target) args.push_back(target);
    std::vector<ValueRecord*> rest;
    compile_expression_list(child(call, 1), rest, false);
    for (ValueRecord* v : rest) {
        if (!v) return nullptr;
        args.push_back(v);
    }
    TypeRecord* r = args.empty() ? nullptr : type_record(args[0]->type);
    TypeRecord* klass = r && r->kind == KIND_POINTER && !r->elements.empty() ? r->elements[0] : nullptr;
    if (!klass || klass->kind != KIND_CLASS) {
        report(LOG_ERROR, "can only raise object methods.");
        return nullptr;
    }
    TypeRecord* function = nullptr;
    TypeRecord* owner = nullptr;
    MemberRecord* member = find_event_handlers(klass, intern_name(name), false, TYPE_ANY_RETURN, args, &function, &owner);
    if (!member) {
        std::vector<ValueRecord*> raised{const_string(name), args[0]};
        for (size_t i = 1; i < args.size(); ++i) {
            ValueRecord* v = variant_of(*this, args[i]);
            if (!v || v->type != TYPE_VAR) {
                const TypeRecord* type = type_record(args[i]->type);
                report(LOG_ERROR, "cannot raise with a value of type '%s'.", type ? type->name.c_str() : "unknown");
                return nullptr;
            }
            raised.push_back(v);
        }
        // The runtime's raise returns its result as a variant the statement releases.
        return emit_call_by_name("raise", true, TYPE_ANY_RETURN, raised);
    }
    size_t index = 0;
    while (owner->members[index] != member) ++index;
    // The result: a variant of the statement's own, null until a hook gives one.
    llvm::Value* result = result_wanted ? stack_slot(TYPE_VAR, "raised") : nullptr;
    if (result) b.CreateStore(llvm::ConstantPointerNull::get(llvm_state().ptr), result);  // each time it runs
    // An event raised on a deleted object reaches nothing, as one it has no handler for.
    llvm::BasicBlock* end = new_block(*this);
    llvm::BasicBlock* live = new_block(*this);
    b.CreateCondBr(emit_is_deleted(*this, args[0]->value), end, live);
    b.SetInsertPoint(live);
    ValueRecord* slot = member_address_at(klass, owner, index, args[0]);
    llvm::Value* handler = b.CreateLoad(llvm_state().ptr, slot->value);
    llvm::BasicBlock* call_block = new_block(*this);
    b.CreateCondBr(b.CreateIsNotNull(handler), call_block, end);
    std::vector<ValueRecord*> before = codegen().take_temporaries();
    b.SetInsertPoint(call_block);
    ValueRecord* returned = emit_call(make_value(member->type, handler), args);
    if (result && returned && function && function->return_type != TYPE_VOID) {
        // A copy of the result: the hook's own value may be a variable the program goes on using.
        if (ValueRecord* v = variant_of(*this, returned))
            emit_call_by_name(kOperatorNames[OP_AS], false, TYPE_VOID,
                              {make_value(pointer_type_of(TYPE_VAR), result), v});
    }
    release_temporaries();
    b.CreateBr(end);
    b.SetInsertPoint(end);
    codegen().restore_temporaries(before);
    if (!result) return nullptr;
    ValueRecord* value = make_value(TYPE_VAR, b.CreateLoad(llvm_state().ptr, result));
    codegen().add_temporary(value);
    return value;
}
