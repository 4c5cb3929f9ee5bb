// Method bodies, class constructors, named instances, properties, constants, and what drives one
// function body (main, the function passes, bodies for functions declared but never defined).
//
// A method is a global function named after it whose first parameter is the class's reference when
// it belongs to a class. Generating a body saves the enclosing function, insertion point, "self"
// and variable mode and restores them afterwards, so bodies nest inside class and instance
// definitions. A method whose signature matches an event member of the class in force is stored
// into that member of "self" where it is defined, which is how constructors wire event handlers.
#include <llvm/IR/CFG.h>
#include <llvm/IR/Instructions.h>

#include <algorithm>
#include <cassert>
#include <functional>
#include <unordered_set>

#include "compiler/codegen/codegen_support.h"
#include "support/core/error_log.h"
#include "support/core/event_kinds.h"
#include "support/core/runtime_switches.h"

namespace {

// Runs the constructor of the nearest base of klass that has one on the base part of self. A
// class made for a named instance has no constructor of its own, so a class derived from it
// reaches past it to the constructors below.
void construct_base(Types& t, TypeRecord* klass, ValueRecord* self) {
    llvm::IRBuilder<>& b = builder_of(t);
    std::vector<llvm::Value*> at{b.getInt32(0)};
    for (TypeRecord* level = klass->base; level; level = level->base) {
        at.push_back(b.getInt32(0));
        if (!level->constructor) continue;
        llvm::Value* part = b.CreateGEP(klass->llvm_type, self->value, at);
        t.emit_call(level->constructor, {t.make_value(t.pointer_type_of_record(level), part)});
        return;
    }
}

}  // namespace

// ---- Methods ----

void Types::declare_method(TypeRecord* klass, AstNode method) {
    std::string name = node_name(child(method, 0));
    std::vector<int32_t> args;
    if (klass) args.push_back(pointer_type_of_record(klass));
    AstNode params = child(method, 1);
    for (int i = 0; i < child_count(params); ++i) {
        AstNode item = child(params, i);
        AstNode type_node = child(item, 0);
        int32_t type = type_from_ast(type_node);
        if (type == TYPE_UNKNOWN) {
            report(LOG_ERROR, "'%s' not defined.", node_name(type_node).c_str());
            type = TYPE_VOID_POINTER;
        }
        args.push_back(is_array(type) ? pointer_type_of(type) : type);
    }
    int32_t result = TYPE_VOID;
    AstNode results = child(method, 2);
    if (child_count(results) > 0) {
        result = type_from_ast(child(results, 0));
        if (result == TYPE_UNKNOWN) {
            report(LOG_ERROR, "'%s' not defined.", node_name(child(results, 0)).c_str());
            result = TYPE_VOID;
        }
    }
    // Classes made for named instances share their type's name, so a method of such a class can
    // mangle like one of another class; it then gets an LLVM function of its own (its name made
    // unique by the module). So does a second method body of one name and signature in one class
    // or among the module's functions (handlers of one event from several included files): each
    // body is a function of its own, and delivery by name runs them all. A method and an event of
    // one class share theirs on purpose: the method's body is the event's code.
    llvm::Function* existing = module()->getFunction(mangle_function_name(name, false, result, args));
    const bool defines_body = ast_type(method) == TOK_METHOD;
    if (defines_body) report_repeated_definition(klass, name, result, args);
    bool clash = existing && defines_body && codegen_->method_bodies.count(existing) > 0;
    for (auto& [id, r] : records_)
        if (existing && r->kind == KIND_FUNCTION && r->function == existing && r->owner != klass) clash = true;
    ValueRecord* fn = declare_function(method, nullptr, name, false, result, args, nullptr);
    TypeRecord* record = type_record(fn->type);
    record->owner = klass;
    if (clash) {
        llvm::Function* own = llvm::Function::Create(existing->getFunctionType(), llvm::GlobalValue::ExternalLinkage,
                                                     existing->getName(), module());
        own->setAttributes(existing->getAttributes());
        record->function = own;
        fn = make_value(record->id, own);
    }
    if (defines_body) {
        codegen_->method_bodies.insert(record->function);
        codegen_->method_places[record->id] = {source_file_, source_line_};
    }
    codegen_->method_values[method] = fn;
}

// Which of two such definitions a direct call reaches depends on where the call stands: almost
// always one module's method taking the name another module already gave. Handlers of the
// runtime's events at module level are the exception: each module may handle an event, and
// delivery runs every handler in the order of definition. An override in a derived class has
// another owner and is not compared.
void Types::report_repeated_definition(TypeRecord* owner, const std::string& name, int32_t result,
                                       const std::vector<int32_t>& args) {
    if (!owner)
        for (uint32_t kind = 0; kind < kEventKindCount; ++kind)
            if (name == event_handler_name(kind)) return;
    auto [first, last] = function_names_.equal_range(intern_name(name));
    for (auto it = first; it != last; ++it) {
        auto place = codegen_->method_places.find(it->second);
        if (place == codegen_->method_places.end()) continue;
        const TypeRecord* earlier = type_record(it->second);
        if (!earlier || earlier->owner != owner || earlier->varargs || earlier->return_type != result ||
            earlier->args != args)
            continue;
        std::string shown = owner ? owner->name + "." + name : name;
        report_suspect("method '%s' already defined at %ls(%d).", shown.c_str(), place->second.file.c_str(),
                       place->second.line);
        return;
    }
}

ValueRecord* Types::method_value(AstNode method) const {
    auto it = codegen_->method_values.find(method);
    return it == codegen_->method_values.end() ? nullptr : it->second;
}

void Types::resolve_member_type(MemberRecord* member) {
    note_change();
    auto node = static_cast<AstNode>(const_cast<void*>(member->declared_type_node));
    int token = node_type(node);
    if (token == TOK_METHOD || token == TOK_EVENT) {
        if (ValueRecord* fn = method_value(node)) member->type = pointer_type_of(fn->type);
        member->event = token == TOK_EVENT;
    } else {
        member->type = type_from_ast(child(node, 0));
    }
    // Reported on the member's line (its declaring node set the position).
    if (member->type == TYPE_UNKNOWN) report_suspect("type of member '%s' not defined.", member->name.c_str());
}

void Types::compile_method(AstNode method) {
    ValueRecord* fn = method_value(method);
    TypeRecord* record = fn ? type_record(fn->type) : nullptr;
    if (!record || !record->function || !record->function->empty()) return;  // a second body of one signature
    llvm::Function* f = record->function;
    TypeRecord* klass = record->owner;
    std::string name = node_name(child(method, 0));

    push_scope();
    AstNode params = child(method, 1);
    std::vector<std::pair<llvm::Argument*, std::string>> named;
    size_t first = klass ? 1 : 0;
    // A record result larger than a register comes back through a hidden pointer before the
    // parameters.
    assert(f->arg_size() >= record->args.size());
    unsigned hidden = static_cast<unsigned>(f->arg_size() - record->args.size());
    ValueRecord* self = nullptr;
    if (klass) {
        llvm::Argument* a = f->getArg(hidden);
        a->setName("self");
        self = make_value(record->args[0], a);
        define_in_scope("self", self);
    }
    for (size_t i = first; i < record->args.size(); ++i) {
        llvm::Argument* a = f->getArg(static_cast<unsigned>(i) + hidden);
        std::string param = node_name(child(params, static_cast<int>(i - first)));
        a->setName(param);
        // Each parameter gets a record of its own: a local copy later turns it into a reference.
        // A record (vec2, quat, ...) arrives as a pointer to the caller's copy, which is the
        // method's own storage: the parameter is a reference to it, as a local record is.
        int32_t type = record->args[i];
        if (a->getType()->isPointerTy() && is_record_type(type)) type = pointer_type_of(type);
        ValueRecord* v = clone_value(make_value(type, a));
        define_in_scope(param, v);
        named.emplace_back(a, param);
    }
    codegen_->enter_nested_body(f, self, record->return_type);

    compile_statement(child(method, 3));
    if (!block_is_closed(*this)) {
        // An end block nothing branches to (after an if whose parts all return) is no way out.
        llvm::BasicBlock* last = codegen_->llvm.builder->GetInsertBlock();
        bool reachable = last == &f->getEntryBlock() || !llvm::pred_empty(last);
        if (record->return_type != TYPE_VOID && reachable) {
            node_type(child(method, 4));  // the warning carries the line of the method's end
            report(LOG_WARN, "no return at end of method.");
        }
        release_temporaries();
        return_zero(*this, f);
    }
    for (auto& [a, param] : named) {
        if (!a->use_empty()) continue;
        a->setName(param + "_unused");
        if (runtime_switches().all_warnings) report(LOG_WARN, "'%s' unused in method.", param.c_str());
    }

    codegen_->leave_nested_body(f);
    run_function_passes(f);
    pop_scope();
    define_in_scope(name, fn);

    // Defined inside a class or instance body: become the handler of a matching event of "self".
    ValueRecord* self_now = codegen_->self();
    if (self_now && self_now->value && !block_is_closed(*this)) {
        TypeRecord* owner = type_record(element_type(self_now->type, 0));
        if (owner && owner->kind == KIND_CLASS) {
            ValueRecord* slot = find_event_handler(owner, self_now, intern_name(name), record->varargs,
                                                   record->return_type, record->args);
            if (slot) codegen_->llvm.builder->CreateStore(f, slot->value);
        }
    }
}

// ---- Classes and objects ----

void Types::compile_define(AstNode node) {
    auto* klass = static_cast<TypeRecord*>(node->u);
    if (!klass) return;
    if (takes_builtin_name(klass)) {
        report(LOG_ERROR, "class '%s' is a built-in class; a script class cannot take its name.", klass->name.c_str());
        return;
    }
    ValueRecord* constructor = klass->constructor;
    if (!constructor)
        constructor = declare_class_native(klass, nullptr, "C1", TYPE_VOID, {pointer_type_of_record(klass), 0});
    TypeRecord* record = type_record(constructor->type);
    llvm::Function* f = record ? record->function : nullptr;
    if (!f || !f->empty()) return;

    push_scope();
    llvm::Argument* a = f->getArg(0);
    a->setName("self");
    ValueRecord* self = make_value(pointer_type_of_record(klass), a);
    define_in_scope("self", self);
    codegen_->enter_nested_body(f, self, TYPE_VOID);

    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    construct_base(*this, klass, self);
    emit_call_by_name("set_ty", false, TYPE_VOID, {self, const_int32(klass->id)});
    compile_statement(child(node, 2));
    if (!block_is_closed(*this)) {
        release_temporaries();
        b.CreateRetVoid();
    }

    codegen_->leave_nested_body(f);
    run_function_passes(f);
    pop_scope();
}

void Types::compile_instance(AstNode node) {
    auto* klass = static_cast<TypeRecord*>(node->u);
    if (!klass) return;
    if (!klass->base) {
        report_suspect("object type '%s' not defined.", klass->name.c_str());
        return;
    }
    klass->constructor = nullptr;  // the body runs here, not in a constructor
    AstNode name_node = child(node, 1);
    std::string name = node_name(name_node);
    int32_t reference = pointer_type_of_record(klass);
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;

    ValueRecord* enclosing = codegen_->self();
    ValueRecord* variable = nullptr;
    if (enclosing && enclosing->value) variable = member_address_by_name(name, enclosing, false);
    if (!variable) variable = declare_variable(reference, name);
    ValueRecord* block = emit_call(gcmalloc_, {const_int32(static_cast<int32_t>(size_of(klass->id)))});
    if (!block) return;
    ValueRecord* object = make_value(reference, block->value);
    ValueRecord* owner = enclosing && enclosing->value ? enclosing : make_value(pointer_type_of(TYPE_OBJECT), llvm::ConstantPointerNull::get(codegen_->llvm.ptr));
    emit_call_by_name("Attach", false, TYPE_VOID, {owner, object});
    b.CreateStore(object->value, variable->value);
    define_in_scope(name, variable);

    push_scope();
    ValueRecord* self = make_value(reference, b.CreateLoad(codegen_->llvm.ptr, variable->value));
    define_in_scope("self", self);
    // The instance's body runs here, in the enclosing function, with the instance as "self".
    ValueRecord* saved_self = codegen_->exchange_self(self);
    construct_base(*this, klass, self);
    emit_call_by_name("rename", false, TYPE_VOID, {self, const_string(node_text(name_node))});
    emit_call_by_name("set_ty", false, TYPE_VOID, {self, const_int32(klass->id)});
    release_temporaries();
    compile_statement(child(node, 2));
    pop_scope();
    codegen_->exchange_self(saved_self);
}

void Types::compile_property(AstNode node) {
    AstNode defs = child(node, 0);
    AstNode second = child(node, 1);
    ValueRecord* self = codegen_->self();
    if (!self || !self->value) return;
    std::vector<ValueRecord*> members;
    for (int i = 0; i < child_count(defs); ++i) members.push_back(member_address_of_node(child(defs, i), self));
    std::vector<ValueRecord*> values;
    bool has_values = second && node_type(second) == TOK_EXPRS;
    if (has_values) compile_expression_list(second, values, false);
    if (values.size() > members.size()) report(LOG_WARN, "one or more values on RHS discarded.");
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    for (size_t i = 0; i < members.size(); ++i) {
        ValueRecord* address = members[i];
        if (!address) continue;
        int32_t type = element_type(address->type, 0);
        if (values.empty()) {
            if (is_pointer(type) || type == TYPE_STRING) b.CreateStore(llvm::ConstantPointerNull::get(codegen_->llvm.ptr), address->value);
            continue;
        }
        ValueRecord* value = value_at(values, i);
        if (!value) continue;
        if (uses_native_operators(type)) {
            native_operator(OP_AS, TYPE_VOID, {address, convert_value(value, type)});
        } else if (ValueRecord* v = convert_value(value, type); v && v->value && v->value->getType() == llvm_type(type)) {
            b.CreateStore(v->value, address->value);
        }
    }
    if (second && !has_values) compile_statement(second);
}

void Types::compile_constant_statement(AstNode node) {
    AstNode defs = child(node, 0);
    std::vector<ValueRecord*> values;
    compile_expression_list(child(node, 1), values, false);
    int n = child_count(defs);
    if (values.size() > static_cast<size_t>(n)) report(LOG_WARN, "one or more values on RHS discarded.");
    for (int i = 0; i < n; ++i) {
        AstNode item = child(defs, i);
        std::string name = node_name(item);
        int32_t type = type_from_ast(child(item, 0));
        ValueRecord* value = value_at(values, static_cast<size_t>(i));
        ValueRecord* constant = nullptr;
        if (!value) {
            llvm::Value* zero = null_value(type);
            constant = zero ? make_value(type, zero) : nullptr;
        } else if (type == TYPE_STRING && value->type == TYPE_CSTR && is_constant_value(value)) {
            // Text stays a pooled literal: made into a string where it is used, as any literal.
            constant = value;
        } else {
            constant = convert_value(value, type);
        }
        if (!constant || !is_constant_value(constant)) {
            report(LOG_ERROR, "non constant value on RHS.");
            continue;
        }
        if (find_in_scope(name)) {
            report(LOG_WARN, "constant '%s' redefinition, ignored.", name.c_str());
            continue;
        }
        define_in_scope(name, constant);
    }
}

// ---- Driving one module ----

void Types::begin_function_body(llvm::Function* function) {
    declare_waiting_natives();
    codegen_->begin_body(function);
}

void Types::finish_function_body() {
    if (!block_is_closed(*this)) {
        release_temporaries();
        return_zero(*this, codegen_->function());
    }
    codegen_->end_body();
}

void Types::finish_code_lines() { codegen_->finish_lines(); }

void Types::define_missing_bodies() {
    for (auto& [id, r] : records_) {
        if (r->kind != KIND_FUNCTION || !r->function || r->native_address || r->inline_generator) continue;
        if (r->has_generated_code) continue;  // its body went to the engine with an earlier module
        if (first_own_id_ >= 0 && id < first_own_id_) continue;  // the runtime's functions
        if (!r->function->isDeclaration() || r->function->getParent() != codegen_->llvm.module.get()) continue;
        llvm::BasicBlock* entry = llvm::BasicBlock::Create(codegen_->llvm.ctx(), "entry", r->function);
        codegen_->llvm.builder->SetInsertPoint(entry);
        return_zero(*this, r->function);
    }
    codegen_->llvm.builder->ClearInsertionPoint();
}

void Types::run_function_passes(llvm::Function* function) {
    std::vector<llvm::Value*> deleted = codegen_->run_function_passes(function);
    if (deleted.empty()) return;
    std::unordered_set<llvm::Value*> gone(deleted.begin(), deleted.end());
    // Every record is looked at (a parameter's or a copied one may hold a deleted value too), but only
    // one within the deleted values' span of addresses is looked up.
    auto [low, high] = std::minmax_element(deleted.begin(), deleted.end(), std::less<llvm::Value*>());
    const std::less_equal<llvm::Value*> at_most;
    for (ValueRecord& v : value_store_)
        if (v.value && at_most(*low, v.value) && at_most(v.value, *high) && gone.count(v.value)) v.value = nullptr;
    for (llvm::Value* value : deleted) values_.erase(value);
}
