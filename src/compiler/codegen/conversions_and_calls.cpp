// Conversions between value types, call emission, statement temporaries and the local copies of
// parameters.
//
// A call's arguments are converted to the callee's parameter types; a variadic callee gets the
// number of arguments first and its tail promoted as C promotes it. Strings and variants returned
// by natives belong to the statement that made them and are released at its end.
#include <llvm/IR/Instructions.h>

#include <algorithm>
#include <cassert>

#include "compiler/codegen/codegen_support.h"
#include "compiler/registry/operator_names.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"

// ---- Conversions ----

namespace {

// The type a variant must hold when it converts to target, checked at run time (var_as): the class
// of a class reference, or the map type itself; TYPE_NONE for every other target.
int32_t variant_check_type(const Types& t, int32_t target) {
    if (target == TYPE_MAP) return target;
    const TypeRecord* r = t.type_record(target);
    if (!r) return TYPE_NONE;
    if (r->kind == KIND_MAP) return target;
    if (r->kind != KIND_POINTER || r->elements.empty()) return TYPE_NONE;
    const TypeRecord* e = r->elements[0];
    return e->kind == KIND_CLASS ? e->id : TYPE_NONE;
}

// The variable type behind a reference to a map or fixed-array variable; TYPE_NONE for other targets.
int32_t referenced_container(const Types& t, int32_t target) {
    const TypeRecord* r = t.type_record(target);
    if (!r || r->kind != KIND_POINTER || r->elements.empty()) return TYPE_NONE;
    const TypeRecord* e = r->elements[0];
    return e->kind == KIND_MAP || e->kind == KIND_ARRAY || e->id == TYPE_MAP ? e->id : TYPE_NONE;
}

}  // namespace

ValueRecord* Types::convert_value(ValueRecord* value, int32_t target) {
    if (target == TYPE_UNKNOWN) {
        report(LOG_ERROR, "casting to unknown type.");
        return nullptr;
    }
    llvm::Type* to = llvm_type(target);
    if (!value || !value->value) {
        if (!to || to->isVoidTy() || to->isFunctionTy()) return nullptr;
        return make_value(target, llvm::UndefValue::get(to));
    }
    int32_t from = value->type;
    if (from == target || (from == TYPE_STRING && target == TYPE_CSTR)) return value;
    if (is_pointer(from) && element_type(from, 0) == TYPE_COLOR && !is_pointer(target)) {
        // A colour variable is handed around as a reference to its word (its channels are written
        // in place): where a value is wanted, the word is loaded and converted as a colour, so
        // that a variant or text made from it is the colour's and not the reference's.
        llvm::Type* word = llvm_type(TYPE_COLOR);
        ValueRecord* colour = make_value(TYPE_COLOR, codegen_->llvm.builder->CreateLoad(word, value->value));
        return target == TYPE_COLOR ? colour : convert_value(colour, target);
    }
    if (is_constant_value(value) && !is_pointer(from)) {
        if (target == TYPE_BOOL && is_real(from)) {
            auto* c = llvm::dyn_cast<llvm::ConstantFP>(value->value);
            if (c) return const_bool(!c->isZero());
        }
        if (target == TYPE_CSTR) return const_string(constant_fold_text(*this, value));
        if (target == TYPE_STRING && from == TYPE_CSTR) return native_operator(OP_TO, TYPE_STRING, {value});
        if (target == TYPE_STRING)
            return native_operator(OP_TO, TYPE_STRING, {const_string(constant_fold_text(*this, value))});
    }
    if (int32_t checked = from == TYPE_VAR ? variant_check_type(*this, target) : TYPE_NONE; checked != TYPE_NONE) {
        // A variant holding anything else converts to null, and the callee's null rule applies.
        ValueRecord* as = find_function("var_as", false, TYPE_VOID_POINTER, {value, const_int32(checked)}, false);
        ValueRecord* held = as ? emit_call(as, {value, const_int32(checked)}) : nullptr;
        if (held && held->value) return make_value(target, held->value);
        return make_value(target, llvm::ConstantPointerNull::get(codegen_->llvm.ptr));
    }
    if (int32_t container = from == TYPE_VAR ? referenced_container(*this, target) : TYPE_NONE; container != TYPE_NONE) {
        // A variant holds no map or fixed array: a reference to a fresh empty one (all zero) stands in.
        llvm::Value* empty = stack_slot(container, "empty");
        codegen_->llvm.builder->CreateMemSet(empty, codegen_->llvm.builder->getInt8(0),
                                             static_cast<uint64_t>(size_of(container)), llvm::MaybeAlign());
        return make_value(target, empty);
    }
    if (uses_native_operators(from) || uses_native_operators(target)) {
        // The "to" native chosen may itself take its argument through a conversion; one that leads
        // back to the conversion being made would recurse without end, so it is refused as a cast.
        std::pair<int32_t, int32_t> pair{from, target};
        if (std::find(native_conversions_.begin(), native_conversions_.end(), pair) != native_conversions_.end()) {
            report(LOG_INFO, "needs cast.");
            return value;
        }
        native_conversions_.push_back(pair);
        const int32_t outer_target = codegen_->conversion_target;
        if (outer_target == TYPE_NONE) codegen_->conversion_target = target;
        ValueRecord* converted = native_operator(OP_TO, target, {value});
        codegen_->conversion_target = outer_target;
        native_conversions_.pop_back();
        return converted;
    }

    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Value* v = value->value;
    llvm::Type* vt = v->getType();
    bool from_int = vt->isIntegerTy(), from_real = vt->isFloatingPointTy();
    if (target == TYPE_BOOL) {
        if (from_real) return make_value(target, b.CreateFCmpUNE(v, llvm::ConstantFP::get(vt, 0.0)));
        if (vt->isPointerTy()) return make_value(target, b.CreateIsNotNull(v));
        if (from_int) return make_value(target, b.CreateICmpNE(v, llvm::ConstantInt::get(vt, 0)));
    } else if (is_signed_int(target) && to) {
        if (from_int && is_signed_int(from)) return make_value(target, b.CreateSExtOrTrunc(v, to));
        if (from_int) return make_value(target, b.CreateZExtOrTrunc(v, to));
        if (from_real) return make_value(target, b.CreateFPToSI(v, to));
    } else if (is_unsigned_int(target) && to) {
        if (from_int) return make_value(target, b.CreateZExtOrTrunc(v, to));
        if (from_real) return make_value(target, b.CreateFPToUI(v, to));
    } else if (is_real(target) && to) {
        if (from_int && is_signed_int(from)) return make_value(target, b.CreateSIToFP(v, to));
        if (from_int) return make_value(target, b.CreateUIToFP(v, to));
        if (from_real) return make_value(target, b.CreateFPCast(v, to));
    } else if (is_pointer(target)) {
        if (vt->isPointerTy()) return make_value(target, v);
        if (auto* c = llvm::dyn_cast<llvm::ConstantInt>(v); c && c->isZero())
            return make_value(target, llvm::ConstantPointerNull::get(codegen_->llvm.ptr));
    } else if (is_map(target) && from == TYPE_MAP) {
        return make_value(target, v);
    }
    report(LOG_INFO, "needs cast.");
    return value;
}

// ---- Calls ----

namespace {

// The function record a callee value names: a function id, or a pointer to a function type.
TypeRecord* callee_record(Types& t, const ValueRecord* callee, bool* indirect) {
    TypeRecord* r = t.type_record(callee->type);
    *indirect = false;
    if (r && r->kind == KIND_POINTER && !r->elements.empty()) {
        r = r->elements[0];
        *indirect = true;
    }
    return r && r->kind == KIND_FUNCTION ? r : nullptr;
}

bool is_aggregate(llvm::Type* t) { return t && (t->isStructTy() || t->isArrayTy()); }

// Locals larger than this live in a block of the collected heap instead of the method's frame, so
// that a frame stays small: recursion and the threads' stacks are not used up by one local array.
constexpr int64_t kLargestStackSlot = 16 * 1024;

// Whether values of the type hold pointers, which the collector must see.
bool holds_pointers(llvm::Type* t) {
    if (t->isPointerTy()) return true;
    if (auto* array = llvm::dyn_cast<llvm::ArrayType>(t)) return holds_pointers(array->getElementType());
    if (auto* record = llvm::dyn_cast<llvm::StructType>(t))
        return std::any_of(record->element_begin(), record->element_end(), holds_pointers);
    return false;
}

}  // namespace

llvm::Value* Types::stack_slot(int32_t type, const std::string& name) {
    llvm::Type* t = llvm_type(type);
    if (!t || !t->isSized()) t = codegen_->llvm.i8;
    llvm::Instruction* point = codegen_->alloca_point();
    llvm::Instruction* code_point = codegen_->slot_code_point();
    assert(point && code_point && "a function body is being generated");
    int64_t size = alloc_size_of_llvm_type(t);
    if (size > kLargestStackSlot) {
        // Made (zeroed) at each entry of the method, where the slot would have been zeroed.
        llvm::IRBuilder<>& b = *codegen_->llvm.builder;
        llvm::IRBuilderBase::InsertPointGuard keep(b);
        b.SetInsertPoint(code_point);
        ValueRecord* block = emit_call(holds_pointers(t) ? local_block_ : local_data_block_, {const_int64(size)});
        assert(block && block->value && "the local block natives are registered with the built-ins");
        block->value->setName(name);
        return block->value;
    }
    llvm::AllocaInst* slot = llvm::IRBuilder<>(point).CreateAlloca(t, nullptr, name);
    llvm::IRBuilder<> zero(code_point);
    // An aggregate is zeroed by a memory-set: the code generator splits a store of its null constant
    // into a store per element, which takes seconds (and its own stack) for a large array.
    if (is_aggregate(t)) zero.CreateMemSet(slot, zero.getInt8(0), static_cast<uint64_t>(size), slot->getAlign());
    else zero.CreateStore(llvm::Constant::getNullValue(t), slot);
    return slot;
}

namespace {

// Whether the call runs script code (a method or a handler of a program), which may assign the
// variables its caller reads; a native of the runtime never does.
bool calls_script_code(const TypeRecord* f, bool indirect) {
    return indirect || f->has_generated_code || !f->native_address;
}

// Whether a value was read from storage the callee can reach too: a global variable, an object's
// member or an array's element. A local variable (a slot of this frame) is the caller's alone.
bool reads_shared_storage(const llvm::Value* v) {
    const auto* load = llvm::dyn_cast<llvm::LoadInst>(v);
    return load && !llvm::isa<llvm::AllocaInst>(load->getPointerOperand()->stripPointerCasts());
}

}  // namespace

// A text argument read from a variable the callee may assign is passed as a copy of its own: the
// callee only borrows its arguments, and assigning the variable gives the old text back to the
// pool while the callee still reads it. The copy is left to the collector, not given back at the
// end of the statement, since the callee may return it (a method returning its parameter) and the
// caller go on using what it returned.
llvm::Value* Types::borrowed_text_copy(ValueRecord* argument) {
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    llvm::Type* text = llvm_type(TYPE_STRING);
    llvm::Value* slot = stack_slot(TYPE_STRING, "argcopy");
    // Emptied at every pass, so that the assignment gives back nothing: in a loop the slot still
    // names the copy of the last pass, which may still be in use.
    b.CreateStore(llvm::Constant::getNullValue(text), slot);
    native_operator(OP_AS, TYPE_VOID, {make_value(pointer_type_of(TYPE_STRING), slot), argument});
    return b.CreateLoad(text, slot);
}

ValueRecord* Types::emit_call(ValueRecord* callee, const std::vector<ValueRecord*>& args) {
    if (!callee) return nullptr;
    bool indirect = false;
    TypeRecord* f = callee_record(*this, callee, &indirect);
    if (!f) return nullptr;
    if (f->inline_generator && !indirect) return f->inline_generator(args);
    llvm::IRBuilder<>& b = *codegen_->llvm.builder;
    bool timing = runtime_switches().show_timing && f->name != "profile_enter" && f->name != "profile_leave";
    if (timing) emit_call_by_name("profile_enter", false, TYPE_VOID, {const_string(f->mangled)});

    auto* fn_type = llvm::cast<llvm::FunctionType>(f->llvm_type);
    std::vector<llvm::Value*> call_args;
    llvm::Value* result_slot = nullptr;
    llvm::Type* declared_result = llvm_type(f->return_type);
    if (fn_type->getReturnType()->isVoidTy() && f->return_type != TYPE_VOID && declared_result &&
        declared_result->isSized()) {
        result_slot = stack_slot(f->return_type, "result");  // a large record comes back through memory
        call_args.push_back(result_slot);
    }
    if (f->varargs) call_args.push_back(b.getInt32(static_cast<uint32_t>(args.size())));
    size_t fixed = f->args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        ValueRecord* a = args[i];
        int32_t param = i < fixed ? f->args[i] : (fixed > 0 ? f->args[fixed - 1] : TYPE_NONE);
        llvm::Value* v = nullptr;
        if (a && param != TYPE_NONE && is_aggregate(llvm_type(param)) && a->type == pointer_type_of(param)) {
            // A record passed by value travels as a pointer to a copy of its own.
            v = stack_slot(param, "arg");
            b.CreateMemCpy(v, llvm::MaybeAlign(), a->value, llvm::MaybeAlign(), static_cast<uint64_t>(size_of(param)));
        } else {
            if (param != TYPE_NONE) a = convert_value(a, param);
            if (!a || !a->value) return nullptr;
            if (param != TYPE_NONE && a->type != param && !(a->type == TYPE_STRING && param == TYPE_CSTR)) {
                // No conversion reached the parameter's type: a value of another type would be
                // taken for one of this type by the callee.
                const TypeRecord* given = type_record(a->type);
                const TypeRecord* wanted = type_record(param);
                const char* given_name = given ? given->name.c_str() : "?";
                const char* wanted_name = wanted ? wanted->name.c_str() : "?";
                const int32_t asked = codegen_->conversion_target;
                const TypeRecord* made = type_record(asked != TYPE_NONE ? asked : f->return_type);
                if (f->name == "to")
                    report(LOG_ERROR, "%s cannot be converted to %s.", given_name, made ? made->name.c_str() : "?");
                else if (const char* symbol = operator_symbol(f->name))
                    report(LOG_ERROR, "operand %d of '%s' is %s where %s is expected.", static_cast<int>(i + 1), symbol,
                           given_name, wanted_name);
                else
                    report(LOG_ERROR, "argument %d of '%s' is %s where %s is expected.", static_cast<int>(i + 1),
                           f->name.c_str(), given_name, wanted_name);
                return nullptr;
            }
            v = a->value;
            if (param == TYPE_STRING && calls_script_code(f, indirect) && reads_shared_storage(v))
                v = borrowed_text_copy(a);
            if (is_aggregate(v->getType())) {
                llvm::Value* copy = stack_slot(a->type, "arg");
                b.CreateStore(v, copy);
                v = copy;
            }
        }
        if (i >= fixed) {
            // The variadic tail is promoted as C does.
            llvm::Type* vt = v->getType();
            if (vt->isFloatTy()) v = b.CreateFPExt(v, codegen_->llvm.f64);
            else if (vt->isIntegerTy() && vt->getIntegerBitWidth() < 32)
                v = is_signed_int(a->type) ? b.CreateSExt(v, codegen_->llvm.i32) : b.CreateZExt(v, codegen_->llvm.i32);
        }
        if (call_args.size() < fn_type->getNumParams() &&
            fn_type->getParamType(static_cast<unsigned>(call_args.size())) != v->getType()) {
            // A value the conversion left unchanged ("needs cast."): no call rather than bad code.
            return nullptr;
        }
        call_args.push_back(v);
    }
    if (call_args.size() < fn_type->getNumParams()) return nullptr;
    llvm::Value* target = indirect ? callee->value : static_cast<llvm::Value*>(f->function);
    if (!target) return nullptr;
    llvm::CallInst* call = b.CreateCall(fn_type, target, call_args);
    call->setDoesNotThrow();
    ValueRecord* result;
    if (result_slot) {
        result = make_value(pointer_type_of(f->return_type), result_slot);
    } else if (declared_result && is_aggregate(declared_result)) {
        // A small record comes back in registers: keep it in a slot and hand out a reference.
        llvm::Value* slot = stack_slot(f->return_type, "result");
        b.CreateStore(call, slot);
        result = make_value(pointer_type_of(f->return_type), slot);
    } else {
        result = make_value(f->return_type, call);
    }
    if (f->native_address && (f->return_type == TYPE_STRING || f->return_type == TYPE_VAR))
        codegen_->add_temporary(result);
    if (timing) emit_call_by_name("profile_leave", false, TYPE_VOID, {const_string(f->mangled)});
    return result;
}

ValueRecord* Types::emit_call_by_name(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                                      const std::vector<ValueRecord*>& args) {
    for (ValueRecord* a : args)
        if (!a) return nullptr;  // a failed argument was reported where it failed
    ValueRecord* fn = find_function(name, varargs_allowed, wanted_return, args, true);
    if (!fn) return nullptr;
    return emit_call(fn, args);
}

void Types::release_temporaries() {
    std::vector<ValueRecord*> list = codegen_->take_temporaries();
    if (block_is_closed(*this)) return;
    for (ValueRecord* t : list) emit_call_by_name(kOperatorNames[OP_D1], false, TYPE_VOID, {t});
    codegen_->take_temporaries();
}

// ---- Parameters ----

bool Types::is_parameter(const ValueRecord* value) const {
    if (!value || !value->value || !llvm::isa<llvm::Argument>(value->value)) return false;
    if (!is_pointer(value->type)) return true;
    // An object reference is a value too, which the method may point elsewhere; other pointers
    // (fixed-size arrays, records passed by address) are storage the method writes in place.
    const TypeRecord* target = type_record(element_type(value->type, 0));
    return target && target->kind == KIND_CLASS && !is_record_type(target->id);
}


void Types::copy_parameter_locally(ValueRecord* parameter) {
    llvm::Instruction* point = codegen_->alloca_point();
    llvm::Instruction* code_point = codegen_->slot_code_point();
    if (!is_parameter(parameter) || !point || !code_point) return;
    auto* arg = llvm::cast<llvm::Argument>(parameter->value);
    int32_t type = parameter->type;
    llvm::Type* t = llvm_type(type);
    if (!t || t != arg->getType()) return;  // records passed by pointer are not copied
    auto* slot = new llvm::AllocaInst(t, 0, arg->getName() + ".copy", point->getIterator());
    std::vector<llvm::Use*> uses;
    for (llvm::Use& u : arg->uses()) uses.push_back(&u);
    llvm::Instruction* copy_in = nullptr;
    if (uses_native_operators(type)) {
        new llvm::StoreInst(llvm::Constant::getNullValue(t), slot, code_point->getIterator());
        llvm::IRBuilder<>& b = *codegen_->llvm.builder;
        llvm::IRBuilderBase::InsertPointGuard keep(b);
        b.SetInsertPoint(code_point);
        ValueRecord* done = native_operator(OP_AS, TYPE_VOID, {make_value(pointer_type_of(type), slot), clone_value(parameter)});
        copy_in = done ? llvm::dyn_cast_or_null<llvm::Instruction>(done->value) : nullptr;
    } else {
        copy_in = new llvm::StoreInst(arg, slot, code_point->getIterator());
    }
    // Every earlier read of the parameter reads the slot instead.
    for (llvm::Use* u : uses) {
        auto* user = llvm::dyn_cast<llvm::Instruction>(u->getUser());
        if (!user || user == copy_in) continue;
        auto* load = new llvm::LoadInst(t, slot, arg->getName(), user->getIterator());
        u->set(load);
    }
    parameter->type = pointer_type_of(type);
    parameter->value = slot;
}
