// The records of the type registry: types, members, constants and values.
//
// Every record is owned by one registry (Types) for the registry's whole life and never removed, so
// raw pointers between records stay valid as long as the registry lives. Type ids are signed 32-bit
// numbers: negative ids are fixed (built-in types and classes), positive ids come from the
// registry's counter in creation order, 0 means none and -4 an unknown type.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/core/type_queries.h"

namespace llvm {
class Type;
class Value;
class Function;
}  // namespace llvm

class Types;
struct TypeRecord;

// Ids beyond the built-in type and class ids the value code knows (type_queries.h).
enum RegistryTypeId : int32_t {
    TYPE_ANY_RETURN = -1,       // a wanted return type that accepts any return
    TYPE_ANY_BUT_VOID = -2,     // a wanted return type that accepts anything but void
    TYPE_LABEL = -3,            // a value holding a basic block
    TYPE_VOID_POINTER = -177,
    TYPE_VEC2 = -164,
    TYPE_VEC3 = -165,
    TYPE_VEC4 = -167,
    TYPE_MAT3 = -98,
    TYPE_MAT4 = -99,
    TYPE_VERTEX = -168,
    TYPE_VEC3_TRACK = -166,
};

enum TypeKind : uint8_t {
    KIND_BASIC = 0,
    KIND_POINTER = 1,
    KIND_ARRAY = 2,
    KIND_MAP = 3,
    KIND_FUNCTION = 4,
    KIND_CLASS = 5,
};

// A type id with an LLVM value: the unit every code-generation operation passes around.
struct ValueRecord {
    int32_t type = TYPE_UNKNOWN;
    llvm::Value* value = nullptr;
};

// Code generators stored in records. They find the registry through building_types().
// An inline generator replaces a call: it gets the argument values and yields the call's value.
using InlineGenerator = ValueRecord* (*)(const std::vector<ValueRecord*>& args);
// A member generator gets the value of the object (or a reference to it) and yields the member.
using MemberGenerator = ValueRecord* (*)(ValueRecord* object);

struct MemberRecord {
    std::string name;
    int32_t symbol = 0;               // interned name
    int32_t type = TYPE_UNKNOWN;      // for a method: the pointer type of its function type
    MemberGenerator address_generator = nullptr;  // alias members of built-in types
    MemberGenerator value_generator = nullptr;
    ValueRecord* setter = nullptr;    // the native on_set_<name>
    ValueRecord* getter = nullptr;    // the native on_get_<name>
    std::vector<int32_t> index_path;  // alias members declared with a path
    bool pointer_member = false;
    bool event = false;               // an event rather than a method
    const void* declared_type_node = nullptr;  // members declared by the parser
};

struct ConstantRecord {
    std::string name;
    int32_t symbol = 0;
    int32_t type = TYPE_UNKNOWN;
    ValueRecord* value = nullptr;  // null when the type has no constant form
};

struct TypeRecord {
    std::string name;     // script-level name ("int32", "style", "int32[4]", "style[]")
    std::string mangled;  // runtime mangling ("i", "Z5style", "A4_i", "PA_PZ5style")
    int32_t symbol = 0;   // interned name (basic and class), interned mangled name (others)
    std::vector<ConstantRecord*> constants;
    std::vector<MemberRecord*> members;
    std::vector<MemberRecord*> aliases;  // members without storage of their own
    int32_t id = TYPE_NONE;
    TypeRecord* pointer = nullptr;       // cache: the pointer type of this type
    TypeRecord* map = nullptr;           // cache: the map type whose element is this type
    std::vector<TypeRecord*> arrays;     // fixed-array types whose element is this type
    std::vector<TypeRecord*> elements;   // pointer target, array/map element, cstr/string unit
    llvm::Type* llvm_type = nullptr;     // a named struct keeps its identity when its body is set
    TypeKind kind = KIND_BASIC;
    const void* declaring_node = nullptr;
    std::map<int32_t, bool> derivation_cache;  // type id -> is or derives from this class
    Types* registry = nullptr;
    bool printed = false;

    // Fixed array.
    int32_t count = 0;

    // Function.
    bool varargs = false;
    int32_t return_type = TYPE_VOID;
    std::vector<int32_t> args;
    llvm::Function* function = nullptr;  // the declared LLVM function, once declared
    void* native_address = nullptr;      // code to call at run time (a native or a program's code)
    bool has_generated_code = false;     // the LLVM function has a body made by this registry
    InlineGenerator inline_generator = nullptr;
    TypeRecord* owner = nullptr;         // the class of a class native

    // Class.
    TypeRecord* base = nullptr;
    ValueRecord* constructor = nullptr;  // C1
    ValueRecord* destructor = nullptr;   // D1
    void* finalizer_native = nullptr;
    void* focus_gained_native = nullptr;  // sF
    void* focus_lost_native = nullptr;    // cF
};

// The same sets as Types::is_unsigned_int and Types::is_integer, for code without a registry.
bool is_unsigned_type_id(int32_t id);
bool is_integer_type_id(int32_t id);
