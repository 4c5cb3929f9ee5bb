// Names, member accesses, indexing and calls in expressions.
//
// A name resolves to a value or, when the caller wants one, to an address: a value of the pointer
// type of the variable's type. Members of objects are found by name in the object's class, its
// aliases and then its bases; the element indexes collected on the way become one address
// computation from the object.
#include <algorithm>

#include "compiler/codegen/codegen_support.h"
#include "support/core/error_log.h"

// ---- Members ----

ValueRecord* Types::member_address_in(TypeRecord* klass, int32_t name, ValueRecord* object,
                                      std::vector<int32_t>& indices, bool want_setter, bool events_only) {
    if (!klass || !object) return nullptr;
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    auto address = [&](int32_t member_type) -> ValueRecord* {
        std::vector<llvm::Value*> at;
        for (int32_t i : indices) at.push_back(b.getInt32(static_cast<uint32_t>(i)));
        TypeRecord* top = type_record(element_type(object->type, 0));
        if (!top || !object->value) return nullptr;
        llvm::Value* p = b.CreateGEP(top->llvm_type, object->value, at);
        return make_value(pointer_type_of(member_type), p);
    };
    auto queue_setter = [&](MemberRecord* m) {
        if (!want_setter || !m || !m->setter) return;
        for (auto& [setter, target] : codegen_->pending_setters)
            if (setter == m->setter && target == object) return;
        codegen_->pending_setters.emplace_back(m->setter, object);
    };
    int32_t first = first_member_field(klass);
    for (size_t i = klass->members.size(); i-- > 0;) {
        MemberRecord* m = klass->members[i];
        if (m->symbol != name || m->event != events_only) continue;
        // A method's own member holds nothing (handlers live in event members): a data member's
        // name means a data member, and past them an event of that name (see compile_name).
        if (!events_only && is_hook_type(*this, m->type)) continue;
        indices.push_back(first + static_cast<int32_t>(i));
        queue_setter(m);
        return address(m->type);
    }
    if (!events_only) {
        for (size_t i = klass->aliases.size(); i-- > 0;) {
            MemberRecord* a = klass->aliases[i];
            if (a->symbol != name) continue;
            if (a->address_generator || a->value_generator) {
                bool reference = is_pointer(object->type);
                MemberGenerator g = reference ? a->address_generator : a->value_generator;
                return g ? g(object) : nullptr;
            }
            if (a->index_path.empty()) continue;
            indices.push_back(a->index_path[0] + first);
            for (size_t k = 1; k < a->index_path.size(); ++k) indices.push_back(a->index_path[k]);
            size_t owner = static_cast<size_t>(a->index_path[0]);
            if (owner < klass->members.size()) queue_setter(klass->members[owner]);
            return address(a->type);
        }
    }
    if (klass->base) {
        indices.push_back(0);
        if (ValueRecord* found = member_address_in(klass->base, name, object, indices, want_setter, events_only))
            return found;
        indices.pop_back();
    }
    return nullptr;
}

namespace {

// The class an object value (a reference to an object, or a colour or value type) is searched in.
TypeRecord* searched_class(Types& t, ValueRecord* object) {
    TypeRecord* r = t.type_record(object->type);
    if (r && r->kind == KIND_POINTER && !r->elements.empty()) return r->elements[0];
    return r;
}

}  // namespace

ValueRecord* Types::member_address(int32_t name, ValueRecord* object, bool want_setter) {
    if (!object) return nullptr;
    TypeRecord* klass = searched_class(*this, object);
    if (!klass || klass->kind == KIND_POINTER) return nullptr;
    std::vector<int32_t> indices{0};
    return member_address_in(klass, name, object, indices, want_setter, false);
}

ValueRecord* Types::member_address_by_name(const std::string& name, ValueRecord* object, bool want_setter) {
    return member_address(intern_name(name), object, want_setter);
}

ValueRecord* Types::event_member_address(int32_t name, ValueRecord* object) {
    if (!object) return nullptr;
    TypeRecord* klass = searched_class(*this, object);
    if (!klass || klass->kind != KIND_CLASS) return nullptr;
    std::vector<int32_t> indices{0};
    return member_address_in(klass, name, object, indices, false, true);
}

ValueRecord* Types::event_member_address_by_name(const std::string& name, ValueRecord* object) {
    return event_member_address(intern_name(name), object);
}

ValueRecord* Types::member_address_at(TypeRecord* top, TypeRecord* klass, size_t index, ValueRecord* object) {
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    std::vector<llvm::Value*> at{b.getInt32(0)};
    for (TypeRecord* level = top; level && level != klass; level = level->base) at.push_back(b.getInt32(0));
    at.push_back(b.getInt32(static_cast<uint32_t>(first_member_field(klass) + static_cast<int32_t>(index))));
    llvm::Value* p = b.CreateGEP(top->llvm_type, object->value, at);
    return make_value(pointer_type_of(klass->members[index]->type), p);
}

ValueRecord* Types::member_address_of_node(const void* declaring_node, ValueRecord* object) {
    if (!object) return nullptr;
    TypeRecord* klass = searched_class(*this, object);
    if (!klass || klass->kind != KIND_CLASS) return nullptr;
    for (size_t i = 0; i < klass->members.size(); ++i)
        if (klass->members[i]->declared_type_node == declaring_node)
            return member_address_at(klass, klass, i, object);
    return nullptr;
}

ValueRecord* Types::find_constant(int32_t name, ValueRecord* base) {
    if (!base) return nullptr;
    TypeRecord* r = type_record(base->type);
    if (r && r->constants.empty() && !r->elements.empty()) r = r->elements[0];
    // A class's constants are reachable through every class derived from it (the timers' states
    // are declared on their hidden base).
    for (; r; r = r->kind == KIND_CLASS ? r->base : nullptr)
        for (ConstantRecord* c : r->constants)
            if (c->symbol == name) return c->value;
    return nullptr;
}

ValueRecord* Types::find_constant_by_name(const std::string& name, ValueRecord* base) {
    return find_constant(intern_name(name), base);
}

ValueRecord* Types::find_event_handler(TypeRecord* klass, ValueRecord* object, int32_t name, bool varargs,
                                       int32_t return_type, const std::vector<int32_t>& arg_types) {
    for (TypeRecord* level = klass; level; level = level->base) {
        for (MemberRecord* m : level->members) {
            if (m->symbol != name || !m->event) continue;
            TypeRecord* f = type_record(element_type(m->type, 0));
            if (!f || f->kind != KIND_FUNCTION || f->varargs != varargs || f->return_type != return_type ||
                f->args.size() != arg_types.size())
                continue;
            bool same = true;
            for (size_t i = 1; i < arg_types.size() && same; ++i) same = f->args[i] == arg_types[i];
            if (same) return event_member_address(name, dereference(object));
        }
    }
    return nullptr;
}

MemberRecord* Types::find_event_handlers(TypeRecord* klass, int32_t name, bool varargs_allowed, int32_t wanted_return,
                                         const std::vector<ValueRecord*>& args, TypeRecord** function,
                                         TypeRecord** owner) {
    for (TypeRecord* level = klass; level; level = level->base) {
        MemberRecord* best = nullptr;
        int32_t best_score = -1;
        for (MemberRecord* m : level->members) {
            if (m->symbol != name || !m->event) continue;
            TypeRecord* f = type_record(element_type(m->type, 0));
            int32_t score = match_score_values(f, varargs_allowed, wanted_return, args);
            if (score >= 0 && (best_score < 0 || score < best_score)) {
                best = m;
                best_score = score;
                *function = f;
            }
        }
        if (best) {
            *owner = level;
            return best;
        }
    }
    return nullptr;
}

MemberRecord* Types::find_event_handlers_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                                 int32_t wanted_return, const std::vector<ValueRecord*>& args,
                                                 TypeRecord** function, TypeRecord** owner) {
    return find_event_handlers(klass, intern_name(name), varargs_allowed, wanted_return, args, function, owner);
}

// ---- Names ----

namespace {

int32_t keyword_type(int token) {
    switch (token) {
    case TOK_BOOL: return TYPE_BOOL;
    case TOK_INT8: return TYPE_INT8;
    case TOK_INT16: return TYPE_INT16;
    case TOK_INT32: case TOK_INT: return TYPE_INT32;
    case TOK_INT64: return TYPE_INT64;
    case TOK_UINT8: return TYPE_UINT8;
    case TOK_UINT16: return TYPE_UINT16;
    case TOK_UINT32: case TOK_UINT: return TYPE_UINT32;
    case TOK_UINT64: return TYPE_UINT64;
    case TOK_REAL32: case TOK_REAL: case TOK_FLOAT: return TYPE_REAL32;
    case TOK_REAL64: case TOK_DOUBLE: return TYPE_REAL64;
    case TOK_STRING: return TYPE_STRING;
    case TOK_VAR: case TOK_VARIANT: return TYPE_VAR;
    case TOK_VEC2: return TYPE_VEC2;
    case TOK_VEC3: return TYPE_VEC3;
    case TOK_VEC4: return TYPE_VEC4;
    case TOK_QUAT: return TYPE_QUAT;
    case TOK_MAT3: return TYPE_MAT3;
    case TOK_MAT4: return TYPE_MAT4;
    case TOK_COLOR: case TOK_COLOUR: return TYPE_COLOR;
    case TOK_DATETIME64: return TYPE_DATETIME;
    case TOK_TIME_UNIX: return TYPE_TIME_UNIX;
    case TOK_VERTEX: return TYPE_VERTEX;
    case TOK_MESH_COMPONENT: return TYPE_MESH_COMPONENT;
    case TOK_ANGLE32: return TYPE_ANGLE32;
    case TOK_BONE: return TYPE_BONE;
    case TOK_VEC3_TRACK: return TYPE_VEC3_TRACK;
    case TOK_QUAT_TRACK: return TYPE_QUAT_TRACK;
    default: return TYPE_NONE;
    }
}

}  // namespace

int32_t Types::fixed_array_count(int64_t count, int64_t element_size) {
    // A larger array could never be made: elements are indexed and arrays measured in int32.
    if (count >= 0 && count <= kLargestFixedArray / std::max<int64_t>(element_size, 1))
        return static_cast<int32_t>(count);
    if (count < 0) report(LOG_ERROR, "array size %lld is negative.", static_cast<long long>(count));
    else report(LOG_ERROR, "array of %lld elements of %lld bytes is too large.", static_cast<long long>(count),
                static_cast<long long>(element_size));
    return 1;  // the error stops the load; code generation goes on with an array that can be made
}

int32_t Types::type_from_ast(AstNode node) {
    if (!node) return TYPE_UNKNOWN;
    int32_t type = keyword_type(node_type(node));
    if (type == TYPE_NONE) {
        int32_t klass = type_id_by_name(node_name(node));
        if (klass == TYPE_UNKNOWN) return TYPE_UNKNOWN;
        type = pointer_type_of(klass);
    }
    for (int i = child_count(node); i-- > 0;) {
        AstNode dim = child(node, i);
        AstNode size = child(dim, 0);
        int32_t count = 0;
        if (size) {
            ValueRecord* v = compile_expression(size);
            if (v) v = convert_value(v, TYPE_INT64);
            if (!v) {
                report(LOG_WARN, "array size unknown, assuming unlimited size.");
            } else if (auto* c = llvm::dyn_cast_or_null<llvm::ConstantInt>(v->value)) {
                count = fixed_array_count(c->getSExtValue(), size_of(type));
            } else {
                report(LOG_WARN, "non constant array size, assuming unlimited size.");
            }
        }
        type = array_type_of(type, count);
    }
    return type;
}

ValueRecord* Types::compile_name(AstNode node, ValueRecord* context, bool want_address) {
    if (!node) return nullptr;
    int token = node_type(node);
    switch (token) {
    case TOK_LPAREN: {
        ValueRecord* object = nullptr;
        if (context) object = is_array(element_type(context->type, 0)) ? context : checked_live_object(*this, dereference(context));
        return compile_call(node, true, object);
    }
    case TOK_LSQUARE: {
        AstNode operand_node = child(node, 0);
        ValueRecord* operand = compile_name(operand_node, context, true);
        ValueRecord* index = compile_expression(child(node, 1));
        if (!operand || !index) return nullptr;
        bool reference = is_pointer(operand->type);
        int32_t inner = reference ? element_type(operand->type, 0) : operand->type;
        if (inner == TYPE_STRING) {
            if (want_address && is_parameter(operand)) {
                copy_parameter_locally(operand);
                reference = true;
            }
            ValueRecord* text = reference ? dereference(operand) : operand;
            ValueRecord* at = native_operator(OP_IX, pointer_type_of(TYPE_UINT16), {text, convert_value(index, TYPE_INT32)});
            return want_address ? at : dereference(at);
        }
        if (is_array(inner) && reference) {
            ValueRecord* at = checked_array_element(*this, inner, operand, index);
            if (!at) return nullptr;
            return want_address ? at : dereference(at);
        }
        if (inner == TYPE_MAP && !reference && untyped_map_as_typed() != TYPE_UNKNOWN) {
            // The untyped map keys and values give is indexed as the string array it is.
            inner = untyped_map_as_typed();
            operand = convert_value(operand, inner);
        }
        if (is_map(inner)) {
            ValueRecord* map_address = operand;
            if (!reference) {
                // A map value (a parameter or a call's result) is indexed through a slot holding it.
                llvm::Value* slot = stack_slot(inner, "map");
                codegen_->llvm.builder->CreateStore(operand->value, slot);
                map_address = make_value(pointer_type_of(inner), slot);
            }
            ValueRecord* key = index->type == TYPE_STRING ? index : convert_value(index, index->type == TYPE_CSTR ? TYPE_STRING : TYPE_INT32);
            int32_t element = element_type(inner, 0);
            int32_t item = is_array(element) ? pointer_type_of(element) : element;
            ValueRecord* v = emit_call_by_name("ix", false, want_address ? pointer_type_of(item) : item, {map_address, key});
            return v;
        }
        report(LOG_WARN, "can't dereference '%s'.", node_name(operand_node).c_str());
        return nullptr;
    }
    case TOK_DOT: {
        ValueRecord* left = compile_name(child(node, 0), context, true);
        if (!left) return nullptr;
        // A member written through a parameter held as a value (a colour's channel) is written
        // into the parameter's local copy.
        if (want_address && !is_pointer(left->type) && is_parameter(left)) copy_parameter_locally(left);
        return compile_name(child(node, 1), left, want_address);
    }
    case TOK_SELF: return lookup_name("self");
    case TOK_SET:
        // A set of values has a meaning only as the value of a tween, which reads it itself.
        report(LOG_ERROR, "a set of values is only allowed as the value of a tween.");
        return nullptr;
    default: break;
    }
    int32_t keyword = keyword_type(token);
    if (keyword != TYPE_NONE) return make_value(keyword, nullptr);

    std::string name = node_name(node);
    if (context) {
        int32_t symbol = intern_name(name);
        if (ValueRecord* c = find_constant(symbol, context)) return c;
        for (ValueRecord* object = context; object && object->value;) {
            object = checked_live_object(*this, object);
            if (ValueRecord* m = member_address(symbol, object, want_address)) return want_address ? m : dereference(m);
            // An event member read is its handler (null while none is set); written, it is
            // assigned a method by name (see the assignment).
            if (ValueRecord* h = event_member_address(symbol, object)) return want_address ? h : dereference(h);
            // A reference to an object reference: load it and search again.
            TypeRecord* r = type_record(object->type);
            TypeRecord* target = r && r->kind == KIND_POINTER && !r->elements.empty() ? r->elements[0] : nullptr;
            if (!target || target->kind != KIND_POINTER || !object->value) break;
            object = dereference(object);
        }
        report_suspect("'%s' not defined.", name.c_str());
        return nullptr;
    }
    ValueRecord* v = lookup_name(name);
    // A nested method sees the names of the body around it, but not that body's locals.
    if (v && is_foreign_local(*this, v->value)) v = nullptr;
    // A top-level instance that is made further down is its module variable, not its class (whose
    // methods would otherwise be called on the method's own object).
    if (!v || v->type == TYPE_UNKNOWN)
        if (ValueRecord* early = codegen_->constant_mode ? nullptr : early_instance_variable(name)) v = early;
    if (!v) {
        if (codegen_->constant_mode) return const_from_integer(0);
        int32_t klass = type_id_by_name(name);
        if (klass != TYPE_UNKNOWN) return make_value(klass, nullptr);
        report_suspect("'%s' not defined.", name.c_str());
        return nullptr;
    }
    // A parameter read as a value is handed out as a record of its own, so that a later local
    // copy of the parameter (which turns its record into a reference) leaves this one a value.
    if (is_parameter(v) && !want_address) return clone_value(v);
    return want_address ? v : dereference(v);
}

void Types::compile_expression_list(AstNode node, std::vector<ValueRecord*>& out, bool as_addresses) {
    out.clear();
    if (!node) return;
    int token = node_type(node);
    if (token == TOK_PREFIX_POSTFIX) {
        int n = child_count(node);
        std::vector<ValueRecord*> main;
        for (int i = 0; i < n; ++i) {
            AstNode c = child(node, i);
            if (node_type(c) == TOK_STATEMENTS) compile_hoisted_statements(c);
            else compile_expression_list(c, main, as_addresses);
        }
        out = main;
        return;
    }
    if (token == TOK_EXPRS || token == TOK_VARS || token == TOK_IDS) {
        int n = child_count(node);
        for (int i = 0; i < n; ++i) {
            AstNode c = child(node, i);
            out.push_back(as_addresses ? compile_name(c, nullptr, true) : compile_expression(c));
        }
        return;
    }
    out.push_back(as_addresses ? compile_name(node, nullptr, true) : compile_expression(node));
}

ValueRecord* Types::compile_call(AstNode node, bool result_wanted, ValueRecord* object) {
    // The type the statement stores this call's result as, taken before the arguments (calls
    // themselves) are generated.
    int32_t result_target = TYPE_NONE;
    auto& targets = codegen_->call_result_targets;
    for (auto it = targets.begin(); it != targets.end(); ++it)
        if (it->first == node) {
            result_target = it->second;
            targets.erase(it);
            break;
        }
    AstNode callee = child(node, 0);
    std::string name = node_name(callee);
    std::vector<ValueRecord*> args;
    if (object) args.push_back(object);
    if (AstNode list = child(node, 1)) {
        std::vector<ValueRecord*> values;
        compile_expression_list(list, values, false);
        for (ValueRecord* v : values) {
            if (!v) return nullptr;
            args.push_back(v);
        }
    }
    if (node_type(callee) != IDENTIFIER) {
        report_suspect("'%s' not defined.", name.c_str());
        return nullptr;
    }
    // Resolved with the result's target in force (it only settles a tie), then emitted without it:
    // the arguments' own conversions resolve on their own.
    codegen_->resolving_result_target = result_target;
    ValueRecord* fn = find_function(name, true, result_wanted ? TYPE_ANY_BUT_VOID : TYPE_ANY_RETURN, args, true);
    codegen_->resolving_result_target = TYPE_NONE;
    return fn ? emit_call(fn, args) : nullptr;
}
