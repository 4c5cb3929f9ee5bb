// Finding records, the records made on demand (pointer, map and fixed-array types) and the type
// predicates.
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Type.h>

#include "compiler/registry/member_generators.h"
#include "compiler/registry/types.h"
#include "support/core/symbol_names.h"

int32_t intern_name(const std::string& name) {
    // Run-time calls by name (raise, events) intern the same name call after call: the last one of
    // each thread is answered without the symbol table's lock. An id never changes once given.
    thread_local std::string last_name;
    thread_local int32_t last_id = 0;
    if (last_id != 0 && name == last_name) return last_id;
    int32_t id = symbol_id(name.c_str());
    last_name = name;
    last_id = id;
    return id;
}

bool is_unsigned_type_id(int32_t id) {
    return id == TYPE_UINT8 || id == TYPE_UINT16 || id == TYPE_UINT32 || id == TYPE_UINT64 || id == TYPE_BOOL;
}

bool is_integer_type_id(int32_t id) {
    return is_unsigned_type_id(id) || id == TYPE_INT8 || id == TYPE_INT16 || id == TYPE_INT32 ||
           id == TYPE_INT64 || id == TYPE_DATETIME;
}

TypeRecord* Types::type_record(int32_t id) const {
    if (id == TYPE_NONE || id == TYPE_LABEL || id == TYPE_UNKNOWN) return nullptr;
    if (id >= 0 && static_cast<size_t>(id) < records_by_id_.size()) return records_by_id_[static_cast<size_t>(id)];
    if (id >= 0 && id < kIndexedIds) return nullptr;
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

int32_t Types::pointer_type_of_record(TypeRecord* record) {
    if (!record) return TYPE_UNKNOWN;
    if (!record->pointer) new_pointer_type(record);
    return record->pointer->id;
}

int32_t Types::pointer_type_of(int32_t id) { return pointer_type_of_record(type_record(id)); }

int32_t Types::map_type_of(int32_t element) {
    TypeRecord* e = type_record(element);
    if (!e) return TYPE_UNKNOWN;
    if (e->map) return e->map->id;
    TypeRecord* m = new_map_type(e);
    add_map_members(m);
    return m->id;
}

// The members every map type carries, in the order that fixes their ids.
void Types::add_map_members(TypeRecord* m) {
    TypeRecord* e = m->elements[0];
    new_function_record("length", false, TYPE_INT32, {m->id}, generate_map_length);
    new_function_record("clear", false, TYPE_VOID, {m->id}, generate_map_clear);
    new_function_record("keys", false, map_type_of(TYPE_STRING), {m->id}, generate_map_keys);
    new_function_record("values", false, map_type_of(TYPE_STRING), {m->id}, generate_map_values);
    int32_t map_ref = pointer_type_of_record(m);
    // A fixed-array element is reached through a pointer to its block.
    int32_t item = e->kind == KIND_ARRAY ? pointer_type_of_record(e) : e->id;
    new_function_record("ix", false, item, {map_ref, TYPE_INT32}, generate_map_int_read);
    int32_t item_ref = pointer_type_of(item);
    new_function_record("ix", false, item_ref, {map_ref, TYPE_INT32}, generate_map_int_create);
    new_function_record("ix", false, item, {map_ref, TYPE_STRING}, generate_map_string_read);
    new_function_record("ix", false, item_ref, {map_ref, TYPE_STRING}, generate_map_string_create);
}

int32_t Types::array_type_of(int32_t element, int32_t count) {
    if (count == 0) return map_type_of(element);
    TypeRecord* e = type_record(element);
    if (!e || count < 0) return TYPE_UNKNOWN;
    for (TypeRecord* a : e->arrays)
        if (a->count == count) return a->id;
    TypeRecord* a = new_array_type(e, count);
    add_array_members(a);
    return a->id;
}

void Types::add_array_members(TypeRecord* a) {
    int32_t ref = pointer_type_of_record(a);
    new_function_record("clear", false, TYPE_VOID, {ref}, generate_array_clear);
    new_function_record("length", false, TYPE_INT32, {ref}, generate_array_length);
}

int32_t Types::untyped_map_as_typed() const {
    const TypeRecord* text = type_record(TYPE_STRING);
    return text && text->map ? text->map->id : TYPE_UNKNOWN;
}

int32_t Types::element_type(int32_t id, int32_t index) const {
    TypeRecord* r = type_record(id);
    if (!r || index < 0 || static_cast<size_t>(index) >= r->elements.size()) return TYPE_UNKNOWN;
    return r->elements[static_cast<size_t>(index)]->id;
}

int32_t Types::type_id_by_symbol(int32_t symbol) const {
    auto it = class_names_.find(symbol);
    return it == class_names_.end() ? TYPE_UNKNOWN : it->second;
}

int32_t Types::type_id_by_name(const std::string& name) const {
    return type_id_by_symbol(intern_name(name));
}

TypeRecord* Types::class_record_by_name(const std::string& name) const {
    int32_t id = type_id_by_name(name);
    return id == TYPE_UNKNOWN ? nullptr : type_record(id);
}

std::vector<int32_t> Types::functions_named(const std::string& name) const {
    std::vector<int32_t> ids;
    auto range = function_names_.equal_range(intern_name(name));
    for (auto it = range.first; it != range.second; ++it) ids.push_back(it->second);
    return ids;
}

bool Types::is_signed_int(int32_t id) const {
    return id == TYPE_INT8 || id == TYPE_INT16 || id == TYPE_INT32 || id == TYPE_INT64 || id == TYPE_DATETIME;
}
bool Types::is_unsigned_int(int32_t id) const { return is_unsigned_type_id(id); }
bool Types::is_integer(int32_t id) const { return is_integer_type_id(id); }
bool Types::is_real(int32_t id) const { return id == TYPE_REAL32 || id == TYPE_REAL64 || id == TYPE_ANGLE32; }

bool Types::is_map(int32_t id) const {
    TypeRecord* r = type_record(id);
    return r && r->kind == KIND_MAP;
}
bool Types::is_array(int32_t id) const {
    TypeRecord* r = type_record(id);
    return r && r->kind == KIND_ARRAY;
}
bool Types::is_not_array(int32_t id) const { return !is_array(id); }
bool Types::is_record(int32_t id) const {
    TypeRecord* r = type_record(id);
    return r && r->kind == KIND_BASIC && r->llvm_type && r->llvm_type->isStructTy();
}
bool Types::is_pointer(int32_t id) const {
    if (id == TYPE_VOID_POINTER) return true;
    TypeRecord* r = type_record(id);
    return r && r->kind == KIND_POINTER;
}

namespace {

bool is_native_operated_value(int32_t id) {
    switch (id) {
    case TYPE_VEC2: case TYPE_VEC3: case TYPE_VEC4: case TYPE_QUAT: case TYPE_MAT3: case TYPE_MAT4:
    case TYPE_VERTEX: case TYPE_MESH_COMPONENT:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool Types::uses_native_operators(int32_t id) const {
    if (id == TYPE_STRING || id == TYPE_VAR || id == TYPE_COLOR || id == TYPE_TIME_UNIX) return true;
    if (is_native_operated_value(id)) return true;
    TypeRecord* r = type_record(id);
    if (!r) return false;
    if (r->kind == KIND_CLASS) return true;
    return r->kind == KIND_POINTER && !r->elements.empty() && is_native_operated_value(r->elements[0]->id);
}

bool Types::is_record_type(int32_t id) const {
    const TypeRecord* r = type_record(id);
    if (!r || !r->llvm_type || !r->llvm_type->isStructTy()) return false;
    if (r->kind == KIND_BASIC) return true;
    // A class laid out as a plain record (quat, bone, ...) rather than an object with its header.
    return r->kind == KIND_CLASS && !class_derives_from(id, TYPE_OBJECT);
}

bool Types::record_derives_from(const TypeRecord* record, int32_t class_id) const {
    for (const TypeRecord* r = record; r; r = r->base)
        if (r->id == class_id) return true;
    return false;
}

bool Types::class_derives_from(int32_t type_id, int32_t class_id) const {
    TypeRecord* r = type_record(type_id);
    return r && r->kind == KIND_CLASS && record_derives_from(r, class_id);
}

bool Types::is_kind_of(int32_t class_id, int32_t type_id) {
    TypeRecord* klass = type_record(class_id);
    if (!klass) return false;
    auto hit = klass->derivation_cache.find(type_id);
    if (hit != klass->derivation_cache.end()) return hit->second;
    bool answer = class_derives_from(type_id, class_id);
    // An id without record may still get one: only settled answers are kept.
    if (type_record(type_id)) klass->derivation_cache[type_id] = answer;
    return answer;
}
