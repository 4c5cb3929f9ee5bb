// The registration function typesInit: the calls through which a compiled program rebuilds its own
// records in the registry of the layer it starts in.
//
// Invariant: the calls follow the registry's id order, and each call makes exactly the records the
// compiler made at that point (a map or array brings its members and pointer type with it, which
// therefore are not emitted), so that the replay gives every record the id the code was compiled
// with. Calls go through the ordinary call emitter: natives are reached by their mangled names and
// no host address enters the module.
#include "compiler/codegen/codegen_support.h"

#include <llvm/IR/GlobalVariable.h>

namespace {

// A null void pointer: the code of a function declared without body.
ValueRecord* null_code(Types& t) {
    return t.make_value(TYPE_VOID_POINTER, llvm::ConstantPointerNull::get(t.llvm_state().ptr));
}

// A function's code as a void pointer; null while the function has no body in this module.
ValueRecord* code_of(Types& t, llvm::Function* function) {
    if (!function || function->isDeclaration()) return null_code(t);
    return t.make_value(TYPE_VOID_POINTER, function);
}

void call(Types& t, const char* name, const std::vector<ValueRecord*>& args) {
    t.emit_call_by_name(name, false, TYPE_VOID, args);
}

}  // namespace

ValueRecord* Types::const_int32_array(const std::vector<int32_t>& values) {
    std::vector<uint32_t> words(values.begin(), values.end());
    llvm::Constant* data = words.empty()
                               ? llvm::ConstantArray::get(llvm::ArrayType::get(codegen_->llvm.i32, 0), {})
                               : llvm::ConstantDataArray::get(codegen_->llvm.ctx(), words);
    auto* global = new llvm::GlobalVariable(*codegen_->llvm.module, data->getType(), true, llvm::GlobalValue::InternalLinkage,
                                            data, ".arr");
    return make_value(pointer_type_of(TYPE_INT32), global);
}

void Types::emit_add_pointer(TypeRecord* record) {
    TypeRecord* target = record->elements.empty() ? nullptr : record->elements[0];
    if (!target) return;
    call(*this, "AddPointer", {const_int32(record->id), const_string(target->name), const_int32(target->id)});
}

void Types::emit_add_array(TypeRecord* record) {
    TypeRecord* element = record->elements.empty() ? nullptr : record->elements[0];
    if (!element) return;
    call(*this, "AddArray",
         {const_int32(record->id), const_string(record->name), const_int32(element->id), const_int32(record->count)});
}

void Types::emit_add_map(TypeRecord* record) {
    TypeRecord* element = record->elements.empty() ? nullptr : record->elements[0];
    if (!element) return;
    call(*this, "AddMap", {const_int32(record->id), const_string(record->name), const_int32(element->id)});
}

void Types::emit_add_functor(TypeRecord* record) {
    if (record->inline_generator) return;  // a member of a map or array: made with its container
    call(*this, "AddFunctor",
         {const_int32(record->id), const_string(record->name), const_bool(record->varargs),
          const_int32(record->return_type), const_int32(static_cast<int32_t>(record->args.size())),
          const_int32_array(record->args), code_of(*this, record->function)});
}

void Types::emit_add_object(TypeRecord* record) {
    int32_t base = record->base ? record->base->id : 0;
    ValueRecord* constructor = record->constructor;
    if (!constructor || !constructor->value) {
        call(*this, "AddObjectNoC1", {const_int32(record->id), const_string(record->name), const_int32(base)});
        return;
    }
    call(*this, "AddObject",
         {const_int32(record->id), const_string(record->name), const_int32(base), const_int32(constructor->type),
          code_of(*this, llvm::dyn_cast<llvm::Function>(constructor->value))});
}

void Types::emit_type_registration(TypeRecord* record) {
    switch (record->kind) {
    case KIND_POINTER: emit_add_pointer(record); break;
    case KIND_ARRAY: emit_add_array(record); break;
    case KIND_MAP: emit_add_map(record); break;
    case KIND_FUNCTION: emit_add_functor(record); break;
    case KIND_CLASS: emit_add_object(record); break;
    default: break;
    }
}

void Types::emit_add_property(TypeRecord* klass, MemberRecord* member) {
    ValueRecord* setter = member->setter;
    auto* setter_function = setter ? llvm::dyn_cast_or_null<llvm::Function>(setter->value) : nullptr;
    if (!setter_function) {
        call(*this, "AddProperty", {const_int32(klass->id), const_string(member->name), const_int32(member->type)});
        return;
    }
    call(*this, "AddPropertyOnSet",
         {const_int32(klass->id), const_string(member->name), const_int32(member->type), const_int32(setter->type),
          make_value(TYPE_VOID_POINTER, setter_function)});
}

void Types::emit_add_mock_property(TypeRecord* klass, MemberRecord* alias) {
    call(*this, "AddMockProperty",
         {const_int32(klass->id), const_string(alias->name), const_int32(alias->type),
          const_int32_array(alias->index_path)});
}

void Types::emit_class_members(TypeRecord* klass) {
    for (MemberRecord* member : klass->members) emit_add_property(klass, member);
    for (MemberRecord* alias : klass->aliases) emit_add_mock_property(klass, alias);
}

void Types::emit_registration() {
    auto* function = llvm::cast<llvm::Function>(types_init_->value);
    begin_function_body(function);
    // Emitting may itself make records (a pointer type of an argument list, say); they are taken
    // up by the walk, which sees them after every record made before them.
    std::vector<TypeRecord*> classes;
    for (auto it = records_.lower_bound(first_own_id_); it != records_.end(); ++it) {
        emit_type_registration(it->second.get());
        if (it->second->kind == KIND_CLASS) classes.push_back(it->second.get());
    }
    for (TypeRecord* klass : classes) emit_class_members(klass);
    finish_function_body();
}
