// Short builders for the entries of a class declaration, so that an entry table reads as the list
// of members, constants and methods it declares.
//
// A null native leaves a method declared but unbound (its native does not exist yet); a null setter
// makes a plain member that is assigned by a store.
#pragma once

#include <cstdint>

#include "builtins/declaration_types.h"

// A member; the setter is the native called after the member was assigned, or null.
BuiltinEntry entry_property(const char* name, const char* type, void* setter = nullptr);
// A second name for a part of a member: the index path is the member's position among the class's
// own members, then the component (e.g. "3 1" is component 1 of member 3).
BuiltinEntry entry_alias(const char* name, const char* type, const char* index_path);
// An int32 constant.
BuiltinEntry entry_int_constant(const char* name, int64_t value);
// A method; args are the notations after the object itself.
BuiltinEntry entry_method(const char* name, const char* result, const char* args, void* native);
BuiltinEntry entry_constructor(void* native);
BuiltinEntry entry_destructor(void* native);
// The natives run when an object of the class gains and loses the keyboard focus.
BuiltinEntry entry_focus_gained(void* native);
BuiltinEntry entry_focus_lost(void* native);
