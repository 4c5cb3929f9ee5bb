// Values and constants, the LLVM functions and globals of declarations, and the texts of
// constants for the dumps.
#include <llvm/IR/Constants.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/GlobalVariable.h>

#include <cinttypes>
#include <cstring>

#include "compiler/registry/constant_reading.h"
#include "compiler/registry/codegen_state.h"
#include "compiler/registry/types.h"
#include "support/core/object.h"
#include "support/core/text_format.h"

ValueRecord* Types::make_value(int32_t type, llvm::Value* value) {
    auto range = values_.equal_range(value);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->type == type) return it->second;
    ValueRecord& v = value_store_.emplace_back();
    v.type = type;
    v.value = value;
    values_.emplace(value, &v);
    return &v;
}

ValueRecord* Types::clone_value(const ValueRecord* value) {
    if (!value) return nullptr;
    ValueRecord& v = value_store_.emplace_back(*value);
    return &v;
}

llvm::Value* Types::make_int_constant(int32_t type, int64_t v) {
    llvm::Type* t = llvm_type(type);
    if (!t || !t->isIntegerTy()) t = codegen_->llvm.i64;
    return llvm::ConstantInt::get(t, static_cast<uint64_t>(v), is_signed_int(type));
}

ValueRecord* Types::const_int32(int32_t v) { return make_value(TYPE_INT32, make_int_constant(TYPE_INT32, v)); }
ValueRecord* Types::const_int64(int64_t v) { return make_value(TYPE_INT64, make_int_constant(TYPE_INT64, v)); }
ValueRecord* Types::const_uint32(uint32_t v) { return make_value(TYPE_UINT32, make_int_constant(TYPE_UINT32, v)); }
ValueRecord* Types::const_uint64(uint64_t v) {
    return make_value(TYPE_UINT64, make_int_constant(TYPE_UINT64, static_cast<int64_t>(v)));
}
ValueRecord* Types::const_bool(bool v) { return make_value(TYPE_BOOL, make_int_constant(TYPE_BOOL, v ? 1 : 0)); }
ValueRecord* Types::const_real32(float v) {
    return make_value(TYPE_REAL32, llvm::ConstantFP::get(codegen_->llvm.f32, static_cast<double>(v)));
}
ValueRecord* Types::const_real64(double v) { return make_value(TYPE_REAL64, llvm::ConstantFP::get(codegen_->llvm.f64, v)); }

ValueRecord* Types::const_pointer(const void* address, int32_t type) {
    auto* bits = llvm::ConstantInt::get(codegen_->llvm.i64, reinterpret_cast<uintptr_t>(address));
    return make_value(type, llvm::ConstantExpr::getIntToPtr(bits, codegen_->llvm.ptr));
}

ValueRecord* Types::const_cstr_pointer(const char* address) { return const_pointer(address, TYPE_CSTR); }

ValueRecord* Types::const_object_pointer(const object* obj) {
    int32_t type = obj ? pointer_type_of(obj->type) : pointer_type_of(TYPE_OBJECT);
    if (!obj) return make_value(type, llvm::ConstantPointerNull::get(codegen_->llvm.ptr));
    return const_pointer(obj, type);
}

void Types::remember_string_constant(const std::string& text, ValueRecord* value) {
    string_constants_[intern_name(text)] = value;
}

ValueRecord* Types::find_string_constant(const std::string& text) const {
    auto it = string_constants_.find(intern_name(text));
    return it == string_constants_.end() ? nullptr : it->second;
}

ValueRecord* Types::const_string(const std::string& text) {
    if (ValueRecord* known = find_string_constant(text)) return known;
    llvm::Constant* bytes = llvm::ConstantDataArray::getString(codegen_->llvm.ctx(), text, true);
    auto* global = new llvm::GlobalVariable(*codegen_->llvm.module, bytes->getType(), true, llvm::GlobalValue::PrivateLinkage,
                                            bytes, ".str");
    global->setUnnamedAddr(llvm::GlobalValue::UnnamedAddr::Global);
    ValueRecord* v = make_value(TYPE_CSTR, global);
    remember_string_constant(text, v);
    return v;
}

llvm::Value* Types::null_value(int32_t type) {
    llvm::Type* t = llvm_type(type);
    if (!t || t->isVoidTy() || t->isFunctionTy()) return nullptr;
    if (auto* st = llvm::dyn_cast<llvm::StructType>(t); st && st->isOpaque()) return nullptr;
    return llvm::Constant::getNullValue(t);
}

llvm::Value* Types::one_value(int32_t type) {
    llvm::Type* t = llvm_type(type);
    if (is_real(type) && t) return llvm::ConstantFP::get(t, 1.0);
    return make_int_constant(type, 1);
}

int32_t Types::const_int_value(const ValueRecord* value) const {
    if (!value || !is_signed_int(value->type)) return 0;
    auto* c = llvm::dyn_cast_or_null<llvm::ConstantInt>(value->value);
    return c ? static_cast<int32_t>(c->getSExtValue()) : 0;
}

namespace {

// The text held by a constant global of bytes, or null.
const llvm::ConstantDataSequential* constant_text(const llvm::Value* v) {
    auto* g = llvm::dyn_cast_or_null<llvm::GlobalVariable>(v);
    if (!g || !g->hasInitializer()) return nullptr;
    auto* data = llvm::dyn_cast<llvm::ConstantDataSequential>(g->getInitializer());
    return data && data->isString() ? data : nullptr;
}

}  // namespace

std::string Types::value_to_text(const ValueRecord* value) const {
    if (!value || !value->value) return "(unknown)";
    int32_t type = value->type;
    if (auto* c = llvm::dyn_cast<llvm::ConstantInt>(value->value)) {
        if (type == TYPE_COLOR || is_unsigned_int(type)) return format_text("%" PRIu64, c->getZExtValue());
        if (is_signed_int(type)) return format_text("%" PRId64, c->getSExtValue());
    }
    if (auto* f = llvm::dyn_cast<llvm::ConstantFP>(value->value)) {
        if (type == TYPE_REAL32) return format_text("%.7g", static_cast<double>(f->getValueAPF().convertToFloat()));
        if (type == TYPE_REAL64) return format_text("%.15g", f->getValueAPF().convertToDouble());
    }
    if (auto* text = constant_text(value->value)) {
        if (type == TYPE_STRING) return "'" + text->getAsCString().str() + "'";
        if (type == TYPE_CSTR) return text->getAsCString().str();
    }
    if (is_pointer(type)) {
        if (llvm::isa<llvm::ConstantPointerNull>(value->value)) return "(null)";
        TypeRecord* target = type_record(element_type(type, 0));
        return "(" + (target ? target->name : std::string()) + ")";
    }
    return "(unknown)";
}

ValueRecord* Types::declare_function(const void* declaring_node, void* address, const std::string& name,
                                     bool varargs, int32_t return_type, const std::vector<int32_t>& args,
                                     InlineGenerator generator) {
    // A declaration after the built-ins goes into the module after theirs, as it always has: a
    // function of the same name is then the built-in's.
    if (!natives_wait_) declare_waiting_natives();
    TypeRecord* record = new_function_record(name, varargs, return_type, args, generator);
    record->declaring_node = declaring_node;
    record->native_address = address;
    if (address) map_host_symbol(record->mangled, address);
    auto* type = llvm::cast<llvm::FunctionType>(record->llvm_type);
    llvm::Type* declared_result = llvm_type(return_type);
    bool hidden_result = type->getReturnType()->isVoidTy() && return_type != TYPE_VOID && declared_result &&
                         declared_result->isSized() && !declared_result->isVoidTy();
    if (natives_wait_) {
        ValueRecord& v = value_store_.emplace_back();
        v.type = record->id;
        waiting_natives_.push_back({record, &v, hidden_result, declared_result});
        return &v;
    }
    return make_value(record->id, declare_llvm_function(record, hidden_result, declared_result));
}

llvm::Function* Types::declare_llvm_function(TypeRecord* record, bool hidden_result, llvm::Type* declared_result) {
    auto* type = llvm::cast<llvm::FunctionType>(record->llvm_type);
    llvm::Function* fn = codegen_->llvm.module->getFunction(record->mangled);
    if (!fn) {
        fn = llvm::Function::Create(type, llvm::GlobalValue::ExternalLinkage, record->mangled, *codegen_->llvm.module);
        fn->setCallingConv(llvm::CallingConv::C);
        fn->addFnAttr(llvm::Attribute::NoUnwind);
        int32_t return_type = record->return_type;
        if (hidden_result) {
            fn->addParamAttr(0, llvm::Attribute::getWithStructRetType(codegen_->llvm.ctx(), declared_result));
        } else if (is_unsigned_int(return_type)) {
            fn->addRetAttr(llvm::Attribute::ZExt);
        } else if (return_type == TYPE_INT8 || return_type == TYPE_INT16) {
            fn->addRetAttr(llvm::Attribute::SExt);
        }
        const std::vector<int32_t>& args = record->args;
        unsigned first = (hidden_result ? 1u : 0u) + (record->varargs ? 1u : 0u);
        for (size_t i = 0; i < args.size(); ++i) {
            unsigned index = first + static_cast<unsigned>(i);
            if (is_unsigned_int(args[i]) && (args[i] != TYPE_UINT32 && args[i] != TYPE_UINT64))
                fn->addParamAttr(index, llvm::Attribute::ZExt);
            else if (args[i] == TYPE_INT8 || args[i] == TYPE_INT16)
                fn->addParamAttr(index, llvm::Attribute::SExt);
        }
    }
    record->function = fn;
    return fn;
}

void Types::declare_waiting_natives() {
    if (waiting_natives_.empty()) return;
    std::vector<WaitingNative> waiting;
    waiting.swap(waiting_natives_);
    for (const WaitingNative& w : waiting) {
        w.value->value = declare_llvm_function(w.record, w.hidden_result, w.declared_result);
        values_.emplace(w.value->value, w.value);  // make_value finds it, as if it had made it
    }
}

ValueRecord* Types::declare_named_function(const std::string& name, int32_t return_type,
                                           const std::vector<int32_t>& args) {
    return declare_function(nullptr, nullptr, name, false, return_type, args, nullptr);
}

ConstantRecord* Types::declare_constant_value(TypeRecord* klass, const std::string& name, int32_t type,
                                              llvm::Value* value) {
    ConstantRecord& c = constant_store_.emplace_back();
    c.name = name;
    c.symbol = intern_name(name);
    c.type = type;
    c.value = value ? make_value(type, value) : nullptr;
    klass->constants.push_back(&c);
    return &c;
}

ConstantRecord* Types::declare_constant(TypeRecord* klass, const std::string& name, int32_t type,
                                        ConstantInput input) {
    llvm::Value* value = nullptr;
    uint64_t bits = input.bits;
    if (input.is_real) {
        if (type == TYPE_REAL32 || type == TYPE_ANGLE32)
            value = llvm::ConstantFP::get(codegen_->llvm.f32, static_cast<double>(static_cast<float>(input.number)));
        else if (type == TYPE_REAL64)
            value = llvm::ConstantFP::get(codegen_->llvm.f64, input.number);
        else
            bits = static_cast<uint64_t>(static_cast<int64_t>(input.number));
    }
    if (!value) {
        switch (type) {
        case TYPE_STRING:
            if (bits) {
                ConstantRecord* c = declare_constant_value(klass, name, type, nullptr);
                c->value = const_string(reinterpret_cast<const char*>(static_cast<uintptr_t>(bits)));
                return c;
            }
            break;
        case TYPE_UINT8: case TYPE_INT8: case TYPE_UINT16: case TYPE_INT16: case TYPE_INT32:
        case TYPE_UINT32: case TYPE_COLOR: case TYPE_UINT64: case TYPE_INT64: case TYPE_DATETIME:
        case TYPE_TIME_UNIX:
            value = llvm::ConstantInt::get(llvm_type(type), bits, is_signed_int(type));
            break;
        case TYPE_REAL64: {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            value = llvm::ConstantFP::get(codegen_->llvm.f64, d);
            break;
        }
        case TYPE_REAL32: {
            uint32_t low = static_cast<uint32_t>(bits);
            float f;
            std::memcpy(&f, &low, sizeof f);
            value = llvm::ConstantFP::get(codegen_->llvm.f32, static_cast<double>(f));
            break;
        }
        case TYPE_BOOL:
            value = llvm::ConstantInt::get(codegen_->llvm.i1, bits != 0 ? 1 : 0);
            break;
        default:
            if (is_pointer(type)) {
                // The constant names host storage: a module global bound to the address.
                TypeRecord* target = type_record(element_type(type, 0));
                llvm::Type* t = target && target->llvm_type && target->llvm_type->isSized() ? target->llvm_type : codegen_->llvm.i8;
                std::string global_name = "K__" + klass->name + "__" + name;
                auto* g = new llvm::GlobalVariable(*codegen_->llvm.module, t, false, llvm::GlobalValue::ExternalLinkage,
                                                   nullptr, global_name);
                map_host_symbol(g->getName().str(), reinterpret_cast<void*>(static_cast<uintptr_t>(bits)));
                value = g;
            }
            break;
        }
    }
    return declare_constant_value(klass, name, type, value);
}

void Types::declare_external_global(const std::string& name, int32_t type, void* address) {
    std::string global_name = mangle_global_name(name, type);
    llvm::GlobalVariable* g = codegen_->llvm.module->getGlobalVariable(global_name);
    if (!g) {
        llvm::Type* t = llvm_type(type);
        if (!t || !t->isSized()) t = codegen_->llvm.i8;
        g = new llvm::GlobalVariable(*codegen_->llvm.module, t, false, llvm::GlobalValue::ExternalLinkage, nullptr, global_name);
    }
    ValueRecord* v = make_value(pointer_type_of(type), g);
    if (address) map_host_symbol(global_name, address);
    define_predefined_symbol(name, v);
}

ValueRecord* Types::declare_variable(int32_t type, const std::string& name) {
    int32_t ref = pointer_type_of(type);
    // Inside a method a variable is a stack slot, zeroed at method entry wherever it is declared;
    // stacks are scanned by the collector, so it needs no root.
    if (codegen_->inside_method() && codegen_->alloca_point()) return make_value(ref, stack_slot(type, name));
    ValueRecord* v = nullptr;
    ValueRecord* known = find_outer_symbol(name);
    if (known && known->type == TYPE_UNKNOWN) {
        known->type = ref;
        if (auto* g = llvm::dyn_cast_or_null<llvm::GlobalVariable>(known->value))
            if (auto* init = llvm::dyn_cast_or_null<llvm::Constant>(null_value(type))) g->setInitializer(init);
        v = known;
    } else {
        llvm::Type* t = llvm_type(type);
        if (!t || !t->isSized()) t = codegen_->llvm.i8;
        auto* init = llvm::dyn_cast_or_null<llvm::Constant>(null_value(type));
        if (!init) init = llvm::Constant::getNullValue(t);
        auto* g = new llvm::GlobalVariable(*codegen_->llvm.module, t, false, llvm::GlobalValue::ExternalLinkage, init, name);
        v = make_value(ref, g);
    }
    // A module-level variable needs no registration with the collector: the data of jitted code is
    // registered as a whole when it is linked, and a compiled program's data segment is scanned.
    return v;
}

ConstantReading read_constant(const Types& types, const ValueRecord* value) {
    ConstantReading out;
    if (!value || !value->value) return out;
    llvm::Value* v = value->value;
    if (auto* c = llvm::dyn_cast<llvm::ConstantInt>(v)) {
        out.kind = ConstantReading::INTEGER;
        out.integer = types.is_signed_int(value->type) ? c->getSExtValue() : static_cast<int64_t>(c->getZExtValue());
    } else if (auto* f = llvm::dyn_cast<llvm::ConstantFP>(v)) {
        out.kind = ConstantReading::REAL;
        const llvm::APFloat& a = f->getValueAPF();
        out.real = &a.getSemantics() == &llvm::APFloat::IEEEsingle() ? static_cast<double>(a.convertToFloat())
                                                                      : a.convertToDouble();
    } else if (auto* text = constant_text(v)) {
        out.kind = ConstantReading::TEXT;
        out.text = text->getAsCString().str();
    } else if (llvm::isa<llvm::ConstantPointerNull>(v)) {
        out.kind = ConstantReading::ADDRESS;
    } else if (auto* e = llvm::dyn_cast<llvm::ConstantExpr>(v); e && e->getOpcode() == llvm::Instruction::IntToPtr) {
        if (auto* bits = llvm::dyn_cast<llvm::ConstantInt>(e->getOperand(0))) {
            out.kind = ConstantReading::ADDRESS;
            out.address = reinterpret_cast<const void*>(static_cast<uintptr_t>(bits->getZExtValue()));
        }
    }
    return out;
}

bool function_has_body(const TypeRecord* function) {
    return function && function->function && !function->function->isDeclaration();
}
