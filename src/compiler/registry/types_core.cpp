// Construction of the registry, creation of records and their LLVM types, sizes and class layout.
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/Instruction.h>

#include <atomic>
#include <cassert>

#include "compiler/registry/code_engine.h"
#include "compiler/registry/codegen_state.h"
#include "compiler/registry/types.h"
#include "support/core/error_log.h"

// Builds type and function records, gives each an LLVM type, and manages the LLVM module that code
// is generated into. The factory methods all end in add_record(), which settles the id and takes
// ownership; the raw pointers they return stay owned by the registry. Classes start as opaque
// structs and get their bodies later from build_all_class_layouts(), so sizes and field offsets
// are only meaningful after that pass. Sizes come from one data layout, which is also set on each
// module. When code is handed to an engine, detach_module() gives the current module away and
// redirects records and values to a fresh one.
const char* const kHostDataLayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-i128:128-f80:128-n8:16:32:64-S128";

LlvmState::LlvmState()
    : context(std::make_unique<llvm::LLVMContext>()), layout(kHostDataLayout) {
    raw_context = context.getContext();
    llvm::LLVMContext& c = ctx();
    // LLVM keeps one instance of each of these types per context, so the cached pointers can be
    // compared directly and stay valid across every module that new_module() creates.
    i1 = llvm::Type::getInt1Ty(c);
    i8 = llvm::Type::getInt8Ty(c);
    i16 = llvm::Type::getInt16Ty(c);
    i32 = llvm::Type::getInt32Ty(c);
    i64 = llvm::Type::getInt64Ty(c);
    ptr = llvm::PointerType::get(c, 0);
    void_type = llvm::Type::getVoidTy(c);
    f32 = llvm::Type::getFloatTy(c);
    f64 = llvm::Type::getDoubleTy(c);
    builder = std::make_unique<llvm::IRBuilder<>>(c);
    new_module();
}

// Assigning the pointer destroys a module still held here, so detach_module() moves the old one
// out before calling this. The builder is untouched, because it belongs to the context and not to
// a module.
void LlvmState::new_module() {
    module = std::make_unique<llvm::Module>("quorel", ctx());
    // The module must use the same layout that size_of() and field_offset() consult, or offsets
    // computed by the registry would disagree with the generated code.
    module->setDataLayout(layout);
    module->setTargetTriple("x86_64-pc-linux-gnu");
}

Types::Types() : codegen_(std::make_unique<CodegenState>()) {
    // Shared by all registries and atomic, so registries created on different threads still get
    // different serials; the first one gets 1.
    static std::atomic<uint64_t> last_serial{0};
    serial_ = ++last_serial;
}

Types::~Types() {
    // Values and records refer to LLVM objects: drop them before the module and the context.
    values_.clear();
    value_store_.clear();
    records_by_id_.clear();
    records_.clear();
    codegen_->llvm.builder.reset();
    codegen_->llvm.module.reset();
}

llvm::LLVMContext& Types::llvm_context() const { return codegen_->llvm.ctx(); }
llvm::Module* Types::module() {
    // Waiting natives are declared before the module is handed out, so callers should come through
    // here and not keep an older module pointer; detach_module() replaces the module.
    declare_waiting_natives();
    return codegen_->llvm.module.get();
}
LlvmState& Types::llvm_state() const { return codegen_->llvm; }

// With fixed_id the caller has already set record->id and counter_ does not advance; otherwise the
// next counter value is used. A fixed id must therefore stay clear of the ids the counter hands
// out.
TypeRecord* Types::add_record(std::unique_ptr<TypeRecord> record, bool fixed_id) {
    if (!fixed_id) record->id = counter_++;
    record->registry = this;
    note_change();
    TypeRecord* raw = record.get();
    assert(records_.find(raw->id) == records_.end() && "a type id is given once");
    // The map owns the record. The id must be free, since assigning over an entry would destroy a
    // record that others may still point to.
    records_[raw->id] = std::move(record);
    // Small non-negative ids also get a slot in a flat table. With 3 slots and id 5 the table
    // grows to 6: slots 3 and 4 are null and slot 5 holds the record. Other ids are found only in
    // records_.
    if (raw->id >= 0 && raw->id < kIndexedIds) {
        auto at = static_cast<size_t>(raw->id);
        if (at >= records_by_id_.size()) records_by_id_.resize(at + 1, nullptr);
        records_by_id_[at] = raw;
    }
    return raw;
}

TypeRecord* Types::new_type_record(const std::string& name, const std::string& mangled, int32_t id,
                                   llvm::Type* type) {
    auto r = std::make_unique<TypeRecord>();
    r->name = name;
    r->mangled = mangled;
    r->symbol = intern_name(name);
    r->id = id;
    r->llvm_type = type;
    r->kind = KIND_BASIC;
    return add_record(std::move(r), true);
}

// The record keeps the target's plain name, so only the mangled name and symbol tell them apart:
// "Z4Node" becomes "PZ4Node". Each call makes a new record and overwrites target->pointer, so look
// there first for an existing one.
TypeRecord* Types::new_pointer_type(TypeRecord* target) {
    auto r = std::make_unique<TypeRecord>();
    r->name = target->name;
    r->mangled = "P" + target->mangled;
    r->symbol = intern_name(r->mangled);
    r->elements.push_back(target);
    r->declaring_node = target->declaring_node;
    r->llvm_type = codegen_->llvm.ptr;
    r->kind = KIND_POINTER;
    TypeRecord* raw = add_record(std::move(r), false);
    target->pointer = raw;
    return raw;
}

TypeRecord* Types::new_map_type(TypeRecord* element) {
    auto r = std::make_unique<TypeRecord>();
    r->name = element->name + "[]";
    r->mangled = "PA_" + element->mangled;
    r->symbol = intern_name(r->mangled);
    r->elements.push_back(element);
    r->llvm_type = codegen_->llvm.ptr;
    r->kind = KIND_MAP;
    TypeRecord* raw = add_record(std::move(r), false);
    element->map = raw;
    return raw;
}

// For a class Node and a count of 3 the name is "Node[3]" and the mangled name "A3_Z4Node". The
// count must not be negative, as it is converted to unsigned for LLVM. An element can have many
// array records, one per call, so they are kept in a list.
TypeRecord* Types::new_array_type(TypeRecord* element, int32_t count) {
    auto r = std::make_unique<TypeRecord>();
    r->name = element->name + "[" + std::to_string(count) + "]";
    r->mangled = "A" + std::to_string(count) + "_" + element->mangled;
    r->symbol = intern_name(r->mangled);
    r->elements.push_back(element);
    r->count = count;
    // An element without an LLVM type is laid out as single bytes, because ArrayType::get needs a
    // real element type.
    llvm::Type* element_type = element->llvm_type ? element->llvm_type : codegen_->llvm.i8;
    r->llvm_type = llvm::ArrayType::get(element_type, static_cast<uint64_t>(count));
    r->kind = KIND_ARRAY;
    TypeRecord* raw = add_record(std::move(r), false);
    element->arrays.push_back(raw);
    return raw;
}

namespace {

// Aggregates (value types, embedded classes, fixed arrays) travel as pointers to a caller-owned
// copy; a by-value result larger than 8 bytes comes back through a hidden result pointer.
bool is_aggregate(llvm::Type* t) { return t && (t->isStructTy() || t->isArrayTy()); }

}  // namespace

// Derives the LLVM signature from the language signature. Parameters go in a fixed order: hidden
// result pointer if needed, then an i32 for varargs, then the declared arguments. A varargs
// function with a 12-byte struct result and one float argument becomes void (ptr, i32, float,
// ...). Code that emits calls or bodies has to follow the same order.
TypeRecord* Types::new_function_record(const std::string& name, bool varargs, int32_t return_type,
                                       const std::vector<int32_t>& args, InlineGenerator generator) {
    auto r = std::make_unique<TypeRecord>();
    r->name = name;
    r->varargs = varargs;
    r->return_type = return_type;
    r->args = args;
    r->inline_generator = generator;
    r->mangled = mangle_function_name(name, varargs, return_type, args);
    r->symbol = intern_name(r->mangled);
    r->kind = KIND_FUNCTION;

    std::vector<llvm::Type*> params;
    llvm::Type* result = llvm_type(return_type);
    if (!result || return_type == TYPE_VOID) result = codegen_->llvm.void_type;
    // This test comes first because an opaque struct has no size, and the size query below needs
    // one. Both branches leave a non-aggregate result, so the aggregate block is then skipped.
    if (auto* s = llvm::dyn_cast<llvm::StructType>(result); s && s->isOpaque()) {
        // A class whose layout is not built yet: a record (quat, bone, ...) comes back through the
        // hidden result pointer whatever its size, any other class as a pointer.
        if (is_record_type(return_type)) {
            params.push_back(codegen_->llvm.ptr);
            result = codegen_->llvm.void_type;
        } else {
            result = codegen_->llvm.ptr;
        }
    }
    if (is_aggregate(result)) {
        uint64_t size = codegen_->llvm.layout.getTypeAllocSize(result);
        if (size > 8) {
            params.push_back(codegen_->llvm.ptr);  // hidden result pointer
            result = codegen_->llvm.void_type;
        } else if (result->isStructTy() && result->getStructNumElements() == 2 &&
                   result->getStructElementType(0)->isFloatTy() && result->getStructElementType(1)->isFloatTy()) {
            result = llvm::FixedVectorType::get(codegen_->llvm.f32, 2);  // two floats come back in one register
        } else {
            // Other small aggregates come back as an integer of their allocated size: a struct of
            // i32 and i8 takes 8 bytes with padding and becomes i64, a struct of one i16 becomes
            // i16.
            result = llvm::Type::getIntNTy(codegen_->llvm.ctx(), static_cast<unsigned>(size * 8));
        }
    }
    if (varargs) params.push_back(codegen_->llvm.i32);
    for (int32_t a : args) {
        llvm::Type* t = llvm_type(a);
        // Opaque structs count as aggregates too, so a class argument becomes a pointer whether or
        // not its layout has been built, and the signature does not change afterwards.
        if (!t || t->isVoidTy() || is_aggregate(t) || t->isFunctionTy()) t = codegen_->llvm.ptr;
        params.push_back(t);
    }
    r->llvm_type = llvm::FunctionType::get(result, params, varargs);
    TypeRecord* raw = add_record(std::move(r), false);
    // This table is keyed by the plain name, while the record's own symbol comes from the mangled
    // one.
    function_names_.emplace(intern_name(name), raw->id);
    return raw;
}

int32_t Types::new_function_id(const std::string& name, bool varargs, int32_t return_type,
                               const std::vector<int32_t>& args, InlineGenerator generator) {
    return new_function_record(name, varargs, return_type, args, generator)->id;
}

namespace {

// The mangled name carries the length of the name, so Node gives "Z4Node". The struct is created
// without a body, which lets other records refer to the class before its members are known.
std::unique_ptr<TypeRecord> class_record(const std::string& name, TypeRecord* base, llvm::LLVMContext& c) {
    auto r = std::make_unique<TypeRecord>();
    r->name = name;
    r->mangled = "Z" + std::to_string(name.size()) + name;
    r->symbol = intern_name(name);
    r->base = base;
    r->kind = KIND_CLASS;
    r->llvm_type = llvm::StructType::create(c, name);
    return r;
}

}  // namespace

TypeRecord* Types::new_class_record_with_id(int32_t id, const std::string& name, TypeRecord* base) {
    auto r = class_record(name, base, codegen_->llvm.ctx());
    r->id = id;
    TypeRecord* raw = add_record(std::move(r), true);
    // Assignment, not insertion: a later class with the same name takes over the lookup, while the
    // earlier record stays reachable by its id.
    class_names_[raw->symbol] = raw->id;
    return raw;
}

TypeRecord* Types::new_class_record(const std::string& name, TypeRecord* base) {
    TypeRecord* raw = add_record(class_record(name, base, codegen_->llvm.ctx()), false);
    class_names_[raw->symbol] = raw->id;
    return raw;
}

llvm::Type* Types::llvm_type(int32_t id) const {
    TypeRecord* r = type_record(id);
    return r ? r->llvm_type : nullptr;
}

// The allocated size includes tail padding, so it is the distance between array elements: a struct
// of i32 and i8 gives 8, not 5. Null, void, function and still opaque types give 0.
int64_t Types::alloc_size_of_llvm_type(llvm::Type* type) const {
    if (!type || !type->isSized()) return 0;
    return static_cast<int64_t>(codegen_->llvm.layout.getTypeAllocSize(type));
}

int64_t Types::size_of(int32_t id) const { return alloc_size_of_llvm_type(llvm_type(id)); }

// The field number is the LLVM element number, so in a derived class 0 is the embedded base. For a
// struct of i8 and i32, field 1 is at offset 4. The result is -1 for an unknown id, a type that is
// not a struct, a class without a body or a number out of range.
int64_t Types::field_offset(int32_t class_id, int32_t field) const {
    TypeRecord* r = type_record(class_id);
    if (!r || !r->llvm_type) return -1;
    auto* st = llvm::dyn_cast<llvm::StructType>(r->llvm_type);
    if (!st || st->isOpaque() || field < 0 || static_cast<unsigned>(field) >= st->getNumElements()) return -1;
    return static_cast<int64_t>(codegen_->llvm.layout.getStructLayout(st)->getElementOffset(static_cast<unsigned>(field)));
}

// Returns 0 once the struct has its body, or -1 when the base or a member embedded by value has
// none yet. The body is set only at the end, so after -1 the struct is still opaque and the call
// can be repeated.
int Types::build_class_layout(TypeRecord* record, bool name_flag) {
    auto* st = llvm::cast<llvm::StructType>(record->llvm_type);
    std::vector<llvm::Type*> fields;
    if (record->base) {
        auto* base_type = llvm::cast<llvm::StructType>(record->base->llvm_type);
        if (base_type->isOpaque()) return -1;
        // The base is embedded whole as element 0, so a pointer to the object is also a pointer to
        // its base part, and own members start at element 1.
        fields.push_back(base_type);
    }
    for (MemberRecord* m : record->members) {
        // Members declared by the parser resolve their declared-type node here (reported there
        // when unknown). A member still of unknown type takes a placeholder byte.
        if (m->type == TYPE_UNKNOWN && m->declared_type_node) resolve_member_type(m);
        llvm::Type* t = llvm_type(m->type);
        if (m->type == TYPE_UNKNOWN || !t) {
            // A placeholder byte keeps the field numbers equal to the member numbers.
            if (!m->declared_type_node) log_printf(LOG_WARN, "Unknown type");
            fields.push_back(codegen_->llvm.i8);
            continue;
        }
        // A class embedded by value needs its size first. A pointer has a known size whatever it
        // points to, so a class may hold a pointer to itself or to a class built later.
        if (!is_pointer(m->type) && !is_map(m->type) && !is_array(m->type)) {
            if (auto* s = llvm::dyn_cast<llvm::StructType>(t); s && s->isOpaque()) return -1;
        }
        // Functions and void cannot be struct elements, so such members are stored as pointers.
        if (t->isFunctionTy() || t->isVoidTy()) t = codegen_->llvm.ptr;
        fields.push_back(t);
    }
    st->setBody(fields);
    (void)name_flag;  // LLVM keeps type names unique by itself; the class's structure keeps its name.
    return 0;
}

void Types::build_all_class_layouts(bool name_flag) {
    std::vector<TypeRecord*> pending;
    for (auto& [id, r] : records_) {
        if (r->kind != KIND_CLASS) continue;
        auto* st = llvm::cast<llvm::StructType>(r->llvm_type);
        if (st->isOpaque()) pending.push_back(r.get());
    }
    bool progress = true;
    // Ends when all classes are built or a full pass builds none. Two classes that embed each
    // other by value never make progress and stay opaque, so their size_of() remains 0.
    while (progress && !pending.empty()) {
        progress = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            auto* st = llvm::cast<llvm::StructType>(pending[i]->llvm_type);
            if (!st->isOpaque() || build_class_layout(pending[i], name_flag) == 0) {
                pending.erase(pending.begin() + static_cast<long>(i));
                progress = true;
                // Erasing shifts the indexes, so the scan restarts from the front, which also
                // retries classes that had to wait. With Derived before Base, Derived gives -1,
                // Base is built, and the next pass builds Derived.
                break;
            }
        }
    }
}

void Types::attach_engine(CodeEngine* engine) {
    engine_ = engine;
    note_change();
    // A null engine only detaches. The symbols stay in host_symbols_, so the next engine attached
    // receives all of them.
    if (!engine_) return;
    for (auto& [name, address] : host_symbols_) engine_->map_symbol(name, address);
}

// Works before or after an engine is attached: the pair is remembered for attach_engine() to
// replay, and passed on at once if an engine is already there.
void Types::map_host_symbol(const std::string& name, void* address) {
    host_symbols_.emplace_back(name, address);
    if (engine_) engine_->map_symbol(name, address);
}

// Hands the current module to the caller, who then owns it, and leaves an empty module for further
// code. The old module stays alive in a local through both loops, because they still read its
// functions, globals and instructions.
std::unique_ptr<llvm::Module> Types::detach_module() {
    note_change();  // the functions of the module get their code from the engine
    codegen_->finish_lines();  // when not done yet: the engine gets complete line information
    std::unique_ptr<llvm::Module> old = std::move(codegen_->llvm.module);
    codegen_->llvm.new_module();
    llvm::Module& fresh = *codegen_->llvm.module;
    std::map<llvm::Value*, llvm::Value*> moved;
    for (auto& [id, r] : records_) {
        if (!r->function || r->function->getParent() != old.get()) continue;
        llvm::Function* before = r->function;
        // Noted before the switch, since the new function is a bare declaration and no longer
        // shows that a body exists. The flag is never cleared here, so it survives repeated
        // detaching.
        r->has_generated_code = r->has_generated_code || !before->isDeclaration();
        // Several records can name the same function; the first creates the declaration and the
        // others find it. Creating it again would make LLVM rename the second one, and it would no
        // longer match the symbol.
        llvm::Function* after = fresh.getFunction(before->getName());
        if (!after) {
            after = llvm::Function::Create(before->getFunctionType(), llvm::GlobalValue::ExternalLinkage,
                                           before->getName(), fresh);
            after->setCallingConv(before->getCallingConv());
            after->setAttributes(before->getAttributes());
        }
        moved[before] = after;
        r->function = after;
    }
    // Values naming a moved function follow it, and so do values naming a global variable that is
    // reachable by name (script globals, host globals): the fresh module declares it again, without
    // initialiser, so later code binds to the storage the engine already placed. Every other value
    // of the old module (instructions, private constants) is dropped.
    values_.clear();
    for (ValueRecord& v : value_store_) {
        if (!v.value) continue;
        auto hit = moved.find(v.value);
        if (hit == moved.end())
            if (auto* g = llvm::dyn_cast<llvm::GlobalVariable>(v.value);
                g && g->getParent() == old.get() && !g->hasLocalLinkage() && g->hasName()) {
                llvm::GlobalVariable* after = fresh.getGlobalVariable(g->getName(), true);
                if (!after)
                    after = new llvm::GlobalVariable(fresh, g->getValueType(), g->isConstant(),
                                                     llvm::GlobalValue::ExternalLinkage, nullptr, g->getName());
                // Added to the map so that further values naming the same global find the new
                // declaration directly.
                hit = moved.emplace(g, after).first;
            }
        // Values left over from the old module are set to null, but their records stay in
        // value_store_. Values that are none of these kinds, such as integer constants, belong to
        // the context and are kept as they are.
        if (hit != moved.end()) {
            v.value = hit->second;
        } else if (auto* inst = llvm::dyn_cast<llvm::Instruction>(v.value); inst) {
            v.value = nullptr;
        } else if (auto* g = llvm::dyn_cast<llvm::GlobalValue>(v.value); g && g->getParent() == old.get()) {
            v.value = nullptr;
        } else if (auto* arg = llvm::dyn_cast<llvm::Argument>(v.value); arg) {
            v.value = nullptr;
        } else if (auto* block = llvm::dyn_cast<llvm::BasicBlock>(v.value); block) {
            v.value = nullptr;
        }
        // The lookup was emptied above and is rebuilt with the new addresses, so a search by an
        // old pointer finds nothing.
        if (v.value) values_.emplace(v.value, &v);
    }
    string_constants_.clear();
    // The insertion point may still be a block of the old module, so a new one must be set before
    // more instructions are emitted.
    codegen_->llvm.builder->ClearInsertionPoint();
    return old;
}
