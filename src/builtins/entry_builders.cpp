// Builders of class declaration entries.
#include "builtins/entry_builders.h"

BuiltinEntry entry_property(const char* name, const char* type, void* setter) {
    return {BuiltinEntry::PROPERTY, name, type, nullptr, setter, {}};
}

BuiltinEntry entry_alias(const char* name, const char* type, const char* index_path) {
    return {BuiltinEntry::ALIAS, name, type, index_path, nullptr, {}};
}

BuiltinEntry entry_int_constant(const char* name, int64_t value) {
    return {BuiltinEntry::CONSTANT, name, "int32", nullptr, nullptr, ConstantInput::integer(value)};
}

BuiltinEntry entry_method(const char* name, const char* result, const char* args, void* native) {
    return {BuiltinEntry::METHOD, name, result, args, native, {}};
}

BuiltinEntry entry_constructor(void* native) { return {BuiltinEntry::CONSTRUCTOR, "C1", "void", nullptr, native, {}}; }

BuiltinEntry entry_destructor(void* native) { return {BuiltinEntry::DESTRUCTOR, "D1", "void", nullptr, native, {}}; }
BuiltinEntry entry_focus_gained(void* native) { return {BuiltinEntry::FOCUS_GAINED, "sF", "void", nullptr, native, {}}; }
BuiltinEntry entry_focus_lost(void* native) { return {BuiltinEntry::FOCUS_LOST, "cF", "void", nullptr, native, {}}; }
