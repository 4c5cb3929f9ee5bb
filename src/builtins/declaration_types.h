// The shapes of the declarative tables of the built-in library, and the reading of their type
// notations.
//
// A type notation is a script type name ("int32", "string", "var", "void*" for the void
// pointer, a class name), optionally preceded by "&" (a reference: the pointer type of the type,
// for a class its object reference; "&&" a reference to such a reference) and followed by any
// number of "[]" (the array, i.e. map, type of what precedes). An argument list is a space-separated list of notations and may end with
// "..." (a variadic tail).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/registry/native_address.h"
#include "compiler/registry/types.h"

// A function of a native group (global functions, collector functions, registration natives).
struct BuiltinFunction {
    const char* name;
    const char* result;  // type notation
    const char* args;    // argument notations; "" for none
    void* native;        // null while the native does not exist in the library
};

// One entry of a class's (or value type's) declaration, in declaration order.
struct BuiltinEntry {
    enum Kind : uint8_t { PROPERTY, ALIAS, CONSTANT, METHOD, CONSTRUCTOR, DESTRUCTOR, FOCUS_GAINED, FOCUS_LOST };
    Kind kind;
    const char* name;
    const char* type;        // member, alias or constant type; a method's result type
    const char* args;        // method arguments after the class reference; an alias's index path
    void* native;            // method, constructor, destructor or focus native; a property's setter
    ConstantInput value{};   // constants
};

// The declaration of one class or value type; the entries are made on first use.
struct ClassDeclaration {
    const char* name;                          // as written in the class table (lower case)
    int32_t id;
    const std::vector<BuiltinEntry>& (*entries)();
};

// The type id of a notation, making reference and array types on demand; -4 when unknown.
int32_t resolve_type_notation(Types& registry, const std::string& notation);
// The argument ids of a list, with -163 appended for a trailing "..." and 0 otherwise.
std::vector<int32_t> resolve_argument_notations(Types& registry, const std::string& args);
// The word of a notation in the printed declarations ("variant" for var, "void" for the void
// pointer, class names without "&", arrays as "T[]").
std::string printed_type_word(const std::string& notation);

// Declares a group of functions through Types::register_native_list.
void declare_function_group(Types& registry, const std::vector<BuiltinFunction>& functions);

