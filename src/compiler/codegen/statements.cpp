// Statements: the dispatcher and every statement except definitions (classes, instances,
// properties, constants and method bodies live beside the methods).
//
// Control flow blocks are named "l". A statement list stops at the first statement after one that
// ended its block (return, exit loop). Strings and variants returned by natives during a statement
// are released at its end; a loop's exit block is bound as "loop exit" in the loop's scope.
#include <llvm/IR/CFG.h>
#include <llvm/IR/Instructions.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "compiler/codegen/codegen_support.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

const char* const kLoopExit = "loop exit";

// Notes, for each value of a list that is written as a call, the type its result is stored as
// (types[i] for the i-th value; TYPE_NONE where it is not known): a call whose overloads tie
// then takes the one whose result fits that type (CodegenState::call_result_targets).
void note_call_targets(Types& t, AstNode values, const std::vector<int32_t>& types) {
    if (!values) return;
    AstNode list = values;
    if (t.node_type(values) == TOK_PREFIX_POSTFIX)
        for (int i = 0; i < t.child_count(values); ++i)
            if (t.node_type(ast_child(values, i)) == TOK_EXPRS) list = ast_child(values, i);
    if (t.node_type(list) != TOK_EXPRS) return;
    for (int i = 0; i < t.child_count(list) && static_cast<size_t>(i) < types.size(); ++i) {
        AstNode value = ast_child(list, i);
        if (types[static_cast<size_t>(i)] == TYPE_NONE) continue;
        if (t.node_type(value) == TOK_DOT) value = ast_child(value, 1);  // a method called on an object
        if (t.node_type(value) == TOK_LPAREN) t.codegen().call_result_targets.emplace_back(value, types[static_cast<size_t>(i)]);
    }
}

// Stores value into the variable at address with an assignment operator code: reference types
// through the native named by the code, the others converted and stored (combined first for the
// compound forms).
void store_value(Types& t, ValueRecord* address, ValueRecord* value, int op) {
    if (!address || !value) return;
    int32_t target = t.element_type(address->type, 0);
    if (t.uses_native_operators(target)) {
        t.native_operator(op, TYPE_VOID, {address, value});
        return;
    }
    llvm::IRBuilder<>& b = builder_of(t);
    if (is_hook_type(t, target)) {
        // A handler another object holds may be a method of a class derived from this object's:
        // an event member takes a method by name (the assignment) or 0, never another's handler.
        if (op == OP_AS && is_hook_clear(value)) b.CreateStore(llvm::ConstantPointerNull::get(t.llvm_state().ptr), address->value);
        else t.report(LOG_ERROR, "an event is assigned a method's name or 0.");
        return;
    }
    if (op == OP_AS && t.is_record_type(target) && value->type == t.pointer_type_of(target)) {
        // A record without an assignment native of its own (vec3_track) is copied byte for byte.
        b.CreateMemCpy(address->value, llvm::MaybeAlign(), value->value, llvm::MaybeAlign(),
                       static_cast<uint64_t>(t.size_of(target)));
        return;
    }
    ValueRecord* v = t.convert_value(value, target);
    if (!v || !v->value || v->value->getType() != t.llvm_type(target)) return;  // reported by the conversion
    llvm::Value* result = v->value;
    if (op != OP_AS) {
        llvm::Value* old = b.CreateLoad(t.llvm_type(target), address->value);
        bool real = old->getType()->isFloatingPointTy();
        bool u = t.is_unsigned_int(target);
        if (!real && !old->getType()->isIntegerTy()) {
            t.report(LOG_ERROR, "illegal operation.");
            return;
        }
        switch (op) {
        case OP_PL_ASSIGN: result = real ? b.CreateFAdd(old, result) : b.CreateAdd(old, result); break;
        case OP_MI_ASSIGN: result = real ? b.CreateFSub(old, result) : b.CreateSub(old, result); break;
        case OP_ML_ASSIGN: result = real ? b.CreateFMul(old, result) : b.CreateMul(old, result); break;
        case OP_DV_ASSIGN:
            result = real ? b.CreateFDiv(old, result) : emit_integer_division(b, old, result, u, false);
            break;
        case OP_AN_ASSIGN:
        case OP_OR_ASSIGN:
            if (real) {
                t.report(LOG_ERROR, "illegal operation.");
                return;
            }
            result = op == OP_AN_ASSIGN ? b.CreateAnd(old, result) : b.CreateOr(old, result);
            break;
        default: return;
        }
    }
    b.CreateStore(result, address->value);
}

int assignment_code(int token) {
    switch (token) {
    case TOK_ASSIGN_MUL: return OP_ML_ASSIGN;
    case TOK_ASSIGN_DIV: return OP_DV_ASSIGN;
    case TOK_ASSIGN_ADD: return OP_PL_ASSIGN;
    case TOK_ASSIGN_SUB: return OP_MI_ASSIGN;
    case TOK_ASSIGN_BITWISE_OR: return OP_OR_ASSIGN;
    case TOK_ASSIGN_BITWISE_AND: return OP_AN_ASSIGN;
    default: return OP_AS;
    }
}

int easing_code(int token) {
    switch (token) {
    case TOK_UNIFORM: return 1;
    case TOK_EASE_IN: return 2;
    case TOK_EASE_OUT: return 3;
    case TOK_EASE_BOTH: return 4;
    case TOK_EASE_IN_STRONG: return 5;
    case TOK_EASE_OUT_STRONG: return 6;
    case TOK_EASE_BOTH_STRONG: return 7;
    case TOK_ELASTIC_IN: return 8;
    case TOK_ELASTIC_OUT: return 9;
    case TOK_ELASTIC_BOTH: return 10;
    case TOK_BACK_IN: return 11;
    case TOK_BACK_OUT: return 12;
    case TOK_BACK_BOTH: return 13;
    case TOK_BOUNCE_IN: return 14;
    case TOK_BOUNCE_OUT: return 15;
    case TOK_BOUNCE_BOTH: return 16;
    default: return 0;  // none, linear
    }
}

// The statements the tree walker runs one after another; kept apart from Types to keep the
// registry's interface to the operations the rest of the system calls.
struct StatementCompiler {
    Types& t;

    llvm::IRBuilder<>& b() { return builder_of(t); }

    // Works on a copy: the calls it emits go back through the generator, which owns the list.
    void emit_setters(std::vector<std::pair<ValueRecord*, ValueRecord*>> setters) {
        for (auto& [setter, object] : setters) t.emit_call(setter, {object});
    }

    void statement_list(AstNode node) {
        int n = t.child_count(node);
        for (int i = 0; i < n; ++i) {
            AstNode c = t.child(node, i);
            if (block_is_closed(t)) {
                t.report(LOG_WARN, "unreachable.");
                return;
            }
            t.compile_statement(c);
        }
    }

    void return_statement(AstNode node) {
        if (block_is_closed(t)) {
            t.report(LOG_WARN, "method already has return statement, ignoring.");
            return;
        }
        std::vector<ValueRecord*> values;
        int32_t type = t.codegen().return_type();
        note_call_targets(t, t.child(node, 0), {type == TYPE_VOID ? TYPE_NONE : type});
        t.compile_expression_list(t.child(node, 0), values, false);
        t.codegen().call_result_targets.clear();
        if (!values.empty() && values[0]) {
            if (type == TYPE_VOID) {
                t.report(LOG_WARN, "method has no return type, ignoring.");
                t.release_temporaries();
                b().CreateRetVoid();
                return;
            }
            if (t.is_record_type(type)) {
                return_record(values[0], type);
                return;
            }
            ValueRecord* v = t.convert_value(values[0], type);
            t.codegen().forget_temporary(v);  // the caller receives it
            t.release_temporaries();
            if (v && v->value && v->value->getType() == t.codegen().function()->getReturnType()) b().CreateRet(v->value);
            else return_zero(t, t.codegen().function());
            return;
        }
        if (type != TYPE_VOID) t.report(LOG_WARN, "no return value, returning zero.");
        t.release_temporaries();
        return_zero(t, t.codegen().function());
    }

    // Returns a record (vec2, quat, ...) as the function's signature carries it: copied into the
    // caller's hidden result block, or loaded as the register value that holds its bytes.
    void return_record(ValueRecord* value, int32_t type) {
        llvm::Function* f = t.codegen().function();
        ValueRecord* address = record_address(value, type);
        t.release_temporaries();
        if (!address) {
            return_zero(t, f);
            return;
        }
        llvm::Type* result = f->getReturnType();
        if (result->isVoidTy()) {
            assert(f->arg_size() > 0 && "a record result that is no register value has a hidden result pointer");
            b().CreateMemCpy(f->getArg(0), llvm::MaybeAlign(), address->value, llvm::MaybeAlign(),
                             static_cast<uint64_t>(t.size_of(type)));
            b().CreateRetVoid();
            return;
        }
        b().CreateRet(b().CreateAlignedLoad(result, address->value, llvm::Align(1)));
    }

    // The address of storage holding value as a record of the type: the value itself when it is a
    // reference to such a record, otherwise a slot the value (converted) is stored in.
    ValueRecord* record_address(ValueRecord* value, int32_t type) {
        int32_t reference = t.pointer_type_of(type);
        if (value->type != reference && value->type != type) value = t.convert_value(value, type);
        if (!value || !value->value) return nullptr;
        if (value->type == reference) return value;
        if (value->type != type || value->value->getType() != t.llvm_type(type)) return nullptr;
        llvm::Value* slot = t.stack_slot(type, "returned");
        b().CreateStore(value->value, slot);
        return t.make_value(reference, slot);
    }

    // The condition as a bool; null when the expression failed (its statement then takes the
    // false branch rather than branch on an undefined value).
    ValueRecord* condition(AstNode node) {
        ValueRecord* value = t.compile_expression(node);
        ValueRecord* c = value ? t.convert_value(value, TYPE_BOOL) : nullptr;
        t.release_temporaries();
        return c && c->value ? c : nullptr;
    }

    void if_statement(AstNode node) {
        ValueRecord* c = condition(t.child(node, 0));
        AstNode then_part = t.child(node, 1);
        AstNode else_part = t.child(node, 2);
        llvm::BasicBlock* then_block = new_block(t);
        llvm::BasicBlock* else_block = else_part ? new_block(t) : nullptr;
        llvm::BasicBlock* end = new_block(t);
        llvm::BasicBlock* otherwise = else_block ? else_block : end;
        if (c) b().CreateCondBr(c->value, then_block, otherwise);
        else b().CreateBr(otherwise);
        for (auto [block, part] : {std::pair{then_block, then_part}, std::pair{else_block, else_part}}) {
            if (!block) continue;
            b().SetInsertPoint(block);
            t.push_scope();
            t.compile_statement(part);
            t.pop_scope();
            if (block_is_closed(t)) continue;
            llvm::BasicBlock* last = b().GetInsertBlock();
            if (last != &last->getParent()->getEntryBlock() && llvm::pred_empty(last)) {
                b().CreateUnreachable();  // the end of a nested if whose parts all left
            } else {
                t.release_temporaries();
                b().CreateBr(end);
            }
        }
        b().SetInsertPoint(end);
    }

    void loop_statement(AstNode node) {
        int n = t.child_count(node);
        int body_index = -1;
        for (int i = 0; i < n && body_index < 0; ++i)
            if (t.node_type(t.child(node, i)) == TOK_STATEMENTS) body_index = i;
        if (body_index < 0) return;
        AstNode leading = body_index > 0 ? t.child(node, 0) : nullptr;
        AstNode trailing = body_index + 1 < n ? t.child(node, body_index + 1) : nullptr;
        llvm::BasicBlock* test = leading ? new_block(t) : nullptr;
        llvm::BasicBlock* body = new_block(t);
        llvm::BasicBlock* exit = new_block(t);
        llvm::BasicBlock* again = test ? test : body;
        b().CreateBr(again);
        if (test) {
            b().SetInsertPoint(test);
            ValueRecord* c = condition(leading);
            if (c) b().CreateCondBr(c->value, body, exit);
            else b().CreateBr(exit);
        }
        b().SetInsertPoint(body);
        t.push_scope();
        t.define_in_scope(kLoopExit, t.make_value(TYPE_LABEL, exit));
        t.compile_statement(t.child(node, body_index));
        if (!block_is_closed(t)) {
            if (trailing) {
                ValueRecord* c = condition(trailing);
                if (c) b().CreateCondBr(c->value, exit, again);
                else b().CreateBr(exit);
            } else {
                t.release_temporaries();
                b().CreateBr(again);
            }
        }
        t.pop_scope();
        b().SetInsertPoint(exit);
    }

    void exit_loop() {
        ValueRecord* exit = t.lookup_name(kLoopExit);
        // A method defined inside a loop sees the loop's scope, but not its blocks: those belong
        // to the enclosing function.
        auto* block = exit && exit->type == TYPE_LABEL ? llvm::dyn_cast_or_null<llvm::BasicBlock>(exit->value) : nullptr;
        if (!block || is_foreign_local(t, block)) {
            t.report(LOG_WARN, "not inside loop, ignoring.");
            return;
        }
        t.release_temporaries();
        b().CreateBr(block);
    }

    struct Case {
        std::vector<ValueRecord*> values;
        llvm::BasicBlock* block = nullptr;
    };

    void switch_statement(AstNode node) {
        ValueRecord* selector = t.compile_expression(t.child(node, 0));
        // The selector's own temporaries live until a case is chosen: each case block (and the
        // default) releases them once, so the tests may all read the selector.
        std::vector<ValueRecord*> selector_temporaries = t.codegen().take_temporaries();
        llvm::BasicBlock* dispatch = b().GetInsertBlock();
        llvm::BasicBlock* end = new_block(t);
        std::vector<Case> cases;
        llvm::BasicBlock* default_block = nullptr;
        auto open_block = [&](AstNode body) {
            llvm::BasicBlock* block = new_block(t);
            b().SetInsertPoint(block);
            for (ValueRecord* v : selector_temporaries) t.native_operator(OP_D1, TYPE_VOID, {v});
            t.push_scope();
            t.compile_statement(body);
            t.pop_scope();
            if (!block_is_closed(t)) {
                t.release_temporaries();
                b().CreateBr(end);
            }
            b().SetInsertPoint(dispatch);
            return block;
        };
        int n = t.child_count(node);
        for (int i = 1; i < n; ++i) {
            AstNode part = t.child(node, i);
            if (t.node_type(part) == TOK_ELSE) {
                default_block = open_block(t.child(part, 0));
                continue;
            }
            Case c;
            t.compile_expression_list(t.child(part, 0), c.values, false);
            dispatch = b().GetInsertBlock();
            c.block = open_block(t.child(part, 1));
            cases.push_back(c);
        }
        if (!default_block) default_block = open_block(nullptr);
        b().SetInsertPoint(dispatch);
        bool all_integers = true;
        int32_t common = selector && t.is_integer(selector->type) ? selector->type : TYPE_INT64;
        for (Case& c : cases)
            for (ValueRecord* v : c.values) {
                if (!v || !t.is_integer(v->type) || !llvm::isa<llvm::ConstantInt>(v->value)) all_integers = false;
                else if (selector && t.is_integer(selector->type)) common = t.common_type(common, v->type);
            }
        // A selector the integer conversion leaves unchanged ("needs cast.", on the selector's line:
        // an object, say) is a failed value like any other: no case is chosen.
        t.node_type(t.child(node, 0));
        ValueRecord* s = selector && all_integers ? t.convert_value(selector, common) : selector;
        if (!s || !s->value || (all_integers && !s->value->getType()->isIntegerTy())) {
            b().CreateBr(default_block);
            b().SetInsertPoint(end);
            return;
        }
        if (all_integers) {
            llvm::SwitchInst* sw = b().CreateSwitch(s->value, default_block);
            for (Case& c : cases)
                for (ValueRecord* v : c.values) {
                    auto* value = llvm::dyn_cast<llvm::ConstantInt>(t.convert_value(v, common)->value);
                    // A value that repeats an earlier one is skipped: the first case with it wins.
                    if (value && sw->findCaseValue(value) == sw->case_default()) sw->addCase(value, c.block);
                }
        } else {
            for (Case& c : cases)
                for (ValueRecord* v : c.values) {
                    ValueRecord* equal = t.compile_compare_values(selector, v, OP_EQ);
                    t.release_temporaries();
                    if (!equal || !equal->value) continue;
                    llvm::BasicBlock* next = new_block(t);
                    b().CreateCondBr(equal->value, c.block, next);
                    b().SetInsertPoint(next);
                }
            b().CreateBr(default_block);
        }
        b().SetInsertPoint(end);
    }

    void with_statement(AstNode node) {
        AstNode names = t.child(node, 0);
        std::vector<ValueRecord*> values;
        t.compile_expression_list(t.child(node, 1), values, false);
        int n = t.child_count(names);
        if (values.size() > static_cast<size_t>(n)) t.report(LOG_WARN, "one or more values on RHS discarded.");
        t.push_scope();
        for (int i = 0; i < n; ++i) t.define_in_scope(t.node_name(t.child(names, i)), value_at(values, static_cast<size_t>(i)));
        t.compile_statement(t.child(node, 2));
        t.pop_scope();
    }

    void locals(AstNode node) {
        AstNode defs = t.child(node, 0);
        std::vector<ValueRecord*> variables;
        int n = t.child_count(defs);
        for (int i = 0; i < n; ++i) {
            AstNode item = t.child(defs, i);
            std::string name = t.node_name(item);
            AstNode type_node = t.child(item, 0);
            int32_t type = t.type_from_ast(type_node);
            if (type == TYPE_UNKNOWN) {
                t.report(LOG_ERROR, "'%s' not defined.", t.node_name(type_node).c_str());
                variables.push_back(nullptr);
                continue;
            }
            ValueRecord* v = t.declare_variable(type, name);
            t.define_in_scope(name, v);
            variables.push_back(v);
        }
        AstNode values_node = t.child(node, 1);
        if (!values_node) return;
        std::vector<int32_t> stored_as;
        for (ValueRecord* v : variables) stored_as.push_back(v ? t.element_type(v->type, 0) : TYPE_NONE);
        note_call_targets(t, values_node, stored_as);
        std::vector<ValueRecord*> values;
        t.compile_expression_list(values_node, values, false);
        t.codegen().call_result_targets.clear();
        if (values.size() > variables.size()) t.report(LOG_WARN, "one or more values on RHS discarded.");
        for (size_t i = 0; i < variables.size(); ++i) store_value(t, variables[i], value_at(values, i), OP_AS);
    }

    // The types of the targets of an assignment that are plain variable names, found without
    // generating code; TYPE_NONE for any other target.
    std::vector<int32_t> named_target_types(AstNode targets) {
        std::vector<int32_t> types;
        for (int i = 0; i < t.child_count(targets); ++i) {
            AstNode target = ast_child(targets, i);
            ValueRecord* v = t.node_type(target) == IDENTIFIER ? t.lookup_name(t.node_name(target)) : nullptr;
            types.push_back(v && t.is_pointer(v->type) ? t.element_type(v->type, 0) : TYPE_NONE);
        }
        return types;
    }

    // Resolves an assignment target to an address, giving a parameter its local copy first.
    ValueRecord* target_address(ValueRecord* target) {
        if (t.is_parameter(target)) t.copy_parameter_locally(target);
        return target && t.is_pointer(target->type) && target->value ? target : nullptr;
    }

    // The values of an assignment's right side, each compiled but for a name that only functions
    // have, which names an event's handler when its target is an event member: such a value is
    // null in values and its node is in names (null for the others).
    void assigned_values(AstNode node, int op, std::vector<ValueRecord*>& values, std::vector<AstNode>& names) {
        bool named = false;
        if (op == OP_AS && t.node_type(node) == TOK_EXPRS)
            for (int i = 0; i < t.child_count(node) && !named; ++i) named = names_function_only(t, t.child(node, i));
        if (!named) {
            t.compile_expression_list(node, values, false);
            return;
        }
        for (int i = 0; i < t.child_count(node); ++i) {
            AstNode c = t.child(node, i);
            bool name = names_function_only(t, c);
            names.push_back(name ? c : nullptr);
            values.push_back(name ? nullptr : t.compile_expression(c));
        }
    }

    void assignment(AstNode node, int op) {
        t.codegen().pending_setters.clear();
        std::vector<ValueRecord*> values, targets;
        std::vector<AstNode> names;
        AstNode targets_node = t.child(node, 0);
        if (op == OP_AS) note_call_targets(t, t.child(node, 1), named_target_types(targets_node));
        assigned_values(t.child(node, 1), op, values, names);
        t.codegen().call_result_targets.clear();
        t.compile_expression_list(targets_node, targets, true);
        if (values.size() > targets.size()) t.report(LOG_WARN, "one or more values on RHS discarded.");
        for (size_t i = 0; i < targets.size(); ++i) {
            ValueRecord* value = value_at(values, i);
            AstNode name = names.empty() ? nullptr : names[std::min(i, names.size() - 1)];
            if (!targets[i] || (!value && !name)) continue;
            ValueRecord* address = target_address(targets[i]);
            if (!address) {
                t.report(LOG_ERROR, "invalid value for %s.", "assignment");
                continue;
            }
            if (name) {
                int32_t target = t.element_type(address->type, 0);
                if (is_hook_type(t, target)) {
                    if (ValueRecord* handler = hook_handler(t, target, t.node_name(name)))
                        b().CreateStore(handler->value, address->value);
                    continue;
                }
                value = t.compile_expression(name);  // any other target: the name as a value
                if (!value) continue;
            }
            if (op == OP_MI_ASSIGN) {
                int32_t wider = t.promote_unsigned(value->type);
                if (wider != value->type) value = t.convert_value(value, wider);
            }
            store_value(t, address, value, op);
        }
        emit_setters(t.codegen().pending_setters);
    }

    void increment(AstNode node, bool up) {
        AstNode operand = t.child(node, 0);
        int inner = t.node_type(operand);
        if (inner == TOK_INC || inner == TOK_DEC) {
            t.compile_statement(operand);  // x++-- : the inner change first, on the same operand
            while (inner == TOK_INC || inner == TOK_DEC) {
                operand = t.child(operand, 0);
                inner = t.node_type(operand);
            }
        }
        t.codegen().pending_setters.clear();
        ValueRecord* address = target_address(t.compile_name(operand, nullptr, true));
        const char* what = up ? "increment" : "decrement";
        int32_t target = address ? t.element_type(address->type, 0) : TYPE_UNKNOWN;
        llvm::Type* type = t.llvm_type(target);
        if (!address || (!t.uses_native_operators(target) && (!type || !(type->isIntegerTy() || type->isFloatingPointTy())))) {
            t.report(LOG_ERROR, "invalid value for %s.", what);
            return;
        }
        if (t.uses_native_operators(target)) {
            t.native_operator(up ? OP_PL_ASSIGN : OP_MI_ASSIGN, TYPE_VOID, {address, t.const_from_integer(1)});
            return;
        }
        llvm::Value* old = b().CreateLoad(type, address->value);
        llvm::Value* one = t.one_value(target);
        llvm::Value* changed = type->isFloatingPointTy() ? (up ? b().CreateFAdd(old, one) : b().CreateFSub(old, one))
                                                         : (up ? b().CreateAdd(old, one) : b().CreateSub(old, one));
        b().CreateStore(changed, address->value);
        emit_setters(t.codegen().pending_setters);
    }

    void print(AstNode node, bool line) {
        std::vector<ValueRecord*> values, kept;
        t.compile_expression_list(t.child(node, 0), values, false);
        for (ValueRecord* v : values)
            if (v) kept.push_back(v);
        if (line && kept.empty()) kept.push_back(t.const_string(""));
        if (!kept.empty()) t.emit_call_by_name(line ? "println" : "print", true, TYPE_VOID, kept);
        t.release_temporaries();
    }

    // Each operand is the address of a variable. An object reference goes to the collector's free
    // function, which deletes the object and nulls the variable; any other reference (a string, a
    // variant, a map) is only nulled, and the collector frees what nothing refers to any more. An
    // object given as a value (a parameter) is deleted through a slot of its own: the parameter
    // then reads it as deleted.
    void delete_statement(AstNode node) {
        std::vector<ValueRecord*> addresses;
        t.compile_expression_list(t.child(node, 0), addresses, true);
        int32_t bytes_ref = t.pointer_type_of(t.pointer_type_of(TYPE_INT8));
        for (ValueRecord* a : addresses) {
            if (!a || !t.is_pointer(a->type) || !a->value) continue;
            if (refers_to_script_object(t, a->type)) {
                llvm::Value* slot = t.stack_slot(a->type, "deleted");
                b().CreateStore(a->value, slot);
                t.emit_call(t.gcfree_function(), {t.make_value(bytes_ref, slot)});
                continue;
            }
            int32_t variable = t.element_type(a->type, 0);
            if (refers_to_script_object(t, variable)) {
                t.emit_call(t.gcfree_function(), {t.make_value(bytes_ref, a->value)});
            } else if (llvm::Type* held = t.llvm_type(variable); held && held->isPointerTy()) {
                b().CreateStore(llvm::ConstantPointerNull::get(t.llvm_state().ptr), a->value);
            }
        }
    }

    // One timed change: the "in" native (or a named function without easing) from start.
    void tween_call(const std::string& function, int easing, ValueRecord* address, ValueRecord* value,
                    ValueRecord* start, ValueRecord* duration) {
        int32_t target = t.element_type(address->type, 0);
        ValueRecord* v = t.convert_value(value, target);
        if (!v) return;
        std::vector<ValueRecord*> args;
        if (function.empty()) args.push_back(t.const_int32(easing));
        args.insert(args.end(), {address, v, start, duration});
        t.emit_call_by_name(function.empty() ? "in" : function, false, TYPE_VOID, args);
    }

    // Element j of a set node (its last element past the end), or the node itself.
    AstNode set_element(AstNode node, int j) {
        if (!node || t.node_type(node) != TOK_SET) return node;
        int n = t.child_count(node);
        return t.child(node, j < n ? j : n - 1);
    }

    void tween(AstNode node) {
        int n = t.child_count(node);
        AstNode assign = t.child(node, n - 1);
        AstNode methods = n > 2 ? t.child(node, 1) : nullptr;
        ValueRecord* start = t.emit_call_by_name("ticks", false, TYPE_UINT32, {});
        // The durations, with the increments hoisted out of them around the statement.
        AstNode durations = t.child(node, 0);
        AstNode postfix = nullptr;
        if (t.node_type(durations) == TOK_PREFIX_POSTFIX) {
            AstNode wrapper = durations;
            for (int i = 0; i < t.child_count(wrapper); ++i) {
                AstNode c = t.child(wrapper, i);
                if (t.node_type(c) != TOK_STATEMENTS) durations = c;
                else if (i == 0) t.compile_hoisted_statements(c);
                else postfix = c;
            }
        }
        AstNode values_node = t.child(assign, 1);
        int value_count = t.child_count(values_node);
        std::vector<ValueRecord*> targets;
        t.compile_expression_list(t.child(assign, 0), targets, true);
        if (value_count > static_cast<int>(targets.size())) t.report(LOG_WARN, "one or more values on RHS discarded.");
        int duration_count = t.child_count(durations);
        for (size_t i = 0; start && value_count > 0 && duration_count > 0 && i < targets.size(); ++i) {
            ValueRecord* address = target_address(targets[i]);
            if (!address) continue;
            int k = static_cast<int>(i);
            AstNode value_node = t.child(values_node, k < value_count ? k : value_count - 1);
            AstNode duration_node = t.child(durations, k < duration_count ? k : duration_count - 1);
            AstNode easing_node = methods && k < t.child_count(methods) ? t.child(methods, k) : nullptr;
            bool is_set = t.node_type(value_node) == TOK_SET;
            int steps = is_set ? t.child_count(value_node) : 1;
            ValueRecord* at = start;
            for (int j = 0; j < steps; ++j) {
                ValueRecord* value = t.compile_expression(is_set ? t.child(value_node, j) : value_node);
                ValueRecord* duration = t.convert_value(t.compile_expression(set_element(duration_node, j)), TYPE_UINT32);
                AstNode easing = set_element(easing_node, j);
                std::string function;
                int code = 0;  // no easing entry: linear
                if (easing && t.node_type(easing) == IDENTIFIER) function = t.node_name(easing);
                else if (easing) code = easing_code(t.node_type(easing));
                if (!value || !duration || !duration->value) continue;
                tween_call(function, code, address, value, at, duration);
                // The next change of a set starts where this one ends.
                at = t.make_value(TYPE_UINT32, b().CreateAdd(at->value, duration->value));
            }
        }
        t.release_temporaries();
        if (postfix) t.compile_hoisted_statements(postfix);
    }

    void expression_statement(AstNode node) {
        int token = t.node_type(node);
        if (token == TOK_INC || token == TOK_DEC) {
            increment(node, token == TOK_INC);
        } else if (token == TOK_LPAREN) {
            t.compile_call(node, false, nullptr);
        } else if (token == TOK_DOT && t.node_type(t.child(node, 1)) == TOK_LPAREN) {
            ValueRecord* left = t.compile_name(t.child(node, 0), nullptr, true);
            if (left) {
                ValueRecord* object = t.is_array(t.element_type(left->type, 0)) ? left : checked_live_object(t, t.dereference(left));
                t.compile_call(t.child(node, 1), false, object);
            }
        } else {
            // Reading a value and dropping it does nothing: most likely a call without its
            // parentheses or a statement left unfinished.
            bool effect = has_effect(node);
            if (t.compile_expression(node) && !effect) {
                t.node_type(node);  // on the statement's own line
                t.report_suspect("expression statement has no effect.");
            }
        }
        t.release_temporaries();
    }

    // Whether evaluating an expression can change anything: it contains a call, an increment or
    // a decrement (a hoisted one included).
    bool has_effect(AstNode node) {
        if (!node) return false;
        switch (t.node_type(node)) {
        case TOK_LPAREN: case TOK_INC: case TOK_DEC: case TOK_PREFIX_POSTFIX: case TOK_STATEMENTS: return true;
        default: break;
        }
        for (int i = 0; i < t.child_count(node); ++i)
            if (has_effect(ast_child(node, i))) return true;
        return false;
    }

    void hash_if(AstNode node) {
        ValueRecord* c = t.compile_constant_condition(t.child(node, 0));
        auto* value = c ? llvm::dyn_cast_or_null<llvm::ConstantInt>(c->value) : nullptr;
        if (!value) {
            t.report(LOG_ERROR, "expected a constant value.");
            return;
        }
        if (!value->isZero()) t.compile_statement(t.child(node, 1));
        else if (AstNode otherwise = t.child(node, 2)) t.compile_statement(otherwise);
    }
};

}  // namespace

ValueRecord* Types::compile_constant_condition(AstNode node) {
    bool saved = std::exchange(codegen_->constant_mode, true);
    ValueRecord* c = compile_expression(node);
    codegen_->constant_mode = saved;
    return convert_value(c, TYPE_BOOL);
}

void Types::compile_hoisted_statements(AstNode list) {
    // They belong to the statement they were lifted out of.
    bool saved = std::exchange(codegen_->line_markers, false);
    compile_statement(list);
    codegen_->line_markers = saved;
}

void Types::compile_hash_define(AstNode node) {
    std::string name = node_name(child(node, 0));
    AstNode value_node = child(node, 1);
    ValueRecord* value = value_node ? compile_expression(value_node) : make_value(TYPE_BOOL, one_value(TYPE_BOOL));
    define_symbol(name, value);
}

void Types::compile_hash_undefine(AstNode node) { undefine_symbol(node_name(child(node, 0))); }

void Types::compile_statement(AstNode node) {
    if (!node) return;
    int token = node_type(node);
    StatementCompiler s{*this};
    bool marked = token != TOK_STATEMENTS && token != TOK_PREFIX_POSTFIX && token != TOK_HASH_LINE_NUMBERS &&
                  token != TOK_HASH_NO_LINE_NUMBERS && token != TOK_METHOD && token != TOK_EVENT;
    // The statement's code is of its line in the line table, line numbers on or off; a method
    // defined here begins at it.
    if (token != TOK_STATEMENTS && token != TOK_PREFIX_POSTFIX) codegen_->set_position(source_file_, source_line_);
    if (codegen_->line_markers && marked && !block_is_closed(*this)) {
        std::string file = wide_to_utf8_string(source_file_);
        emit_call_by_name("source", false, TYPE_VOID, {const_string(file), const_int32(source_line_)});
    }
    switch (token) {
    case TOK_CONSTANT: compile_constant_statement(node); break;
    case TOK_DEFINE: compile_define(node); break;
    case TOK_INSTANCE: compile_instance(node); break;
    case TOK_PROPERTY: compile_property(node); release_temporaries(); break;
    case TOK_METHOD: compile_method(node); break;
    case TOK_RETURN: s.return_statement(node); break;
    case TOK_IF: s.if_statement(node); break;
    case TOK_LOOP: s.loop_statement(node); break;
    case TOK_EXITLOOP: s.exit_loop(); break;
    case TOK_SWITCH: s.switch_statement(node); break;
    case TOK_WITH: s.with_statement(node); break;
    case TOK_LOCALS: s.locals(node); release_temporaries(); break;
    case TOK_ASSIGN: case TOK_ASSIGN_MUL: case TOK_ASSIGN_DIV: case TOK_ASSIGN_ADD: case TOK_ASSIGN_SUB:
    case TOK_ASSIGN_BITWISE_OR: case TOK_ASSIGN_BITWISE_AND:
        s.assignment(node, assignment_code(token));
        release_temporaries();
        break;
    case TOK_INC: case TOK_DEC: s.increment(node, token == TOK_INC); release_temporaries(); break;
    case TOK_RAISE: compile_raise(node, false); release_temporaries(); break;
    case TOK_PRINT: s.print(node, false); break;
    case TOK_PRINTLN: s.print(node, true); break;
    case TOK_DELETE: s.delete_statement(node); break;
    case TOK_IN: s.tween(node); break;
    case TOK_EVERY:
        // A repeating assignment needs a timer the language does not have yet: refuse it loudly
        // rather than drop the statement.
        report(LOG_ERROR, "EVERY clause is not supported.");
        break;
    case TOK_VARS: {
        int n = child_count(node);
        for (int i = 0; i < n; ++i) s.expression_statement(child(node, i));
        break;
    }
    case TOK_STATEMENTS: s.statement_list(node); break;
    case TOK_PREFIX_POSTFIX: {
        int n = child_count(node);
        for (int i = 0; i < n; ++i) {
            AstNode c = child(node, i);
            if (node_type(c) == TOK_STATEMENTS) compile_hoisted_statements(c);
            else compile_statement(c);
        }
        break;
    }
    case TOK_HASH_IF: s.hash_if(node); break;
    case TOK_HASH_DEFINE: compile_hash_define(node); break;
    case TOK_HASH_UNDEFINE: compile_hash_undefine(node); break;
    case TOK_HASH_OPTIMIZE: codegen_->optimise = true; break;
    case TOK_HASH_NO_OPTIMIZE: codegen_->optimise = false; break;
    case TOK_HASH_LINE_NUMBERS: codegen_->line_markers = true; break;
    case TOK_HASH_NO_LINE_NUMBERS: codegen_->line_markers = false; break;
    default: break;  // events are declared through the parser's notes
    }
}
