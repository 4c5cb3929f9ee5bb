// The registration exports: how a compiled program rebuilds its own records in the registry of the
// layer being built.
//
// The program's registration function calls them once per own record in increasing id order. The
// ids they are given are never read: every record takes the registry's next id, so replaying the
// compiler's creation order gives the same ids. Records made as a side effect of an earlier call (a
// map's members and pointer type, an array's pointer type and members) are found again, not made
// twice. With no layer being built, or given an id that names no record where one is needed, an
// export does nothing.
#pragma once

#include <cstdint>

extern "C" {
// A class record named class_name whose base is the record of base_id (none when it names none). A
// base_id above the class's own id names a class registered later: the base is set when it is made.
void AddObjectNoC1__v__iPKci(int32_t id, const char* class_name, int32_t base_id);
// As AddObjectNoC1; the constructor's id and address are not read (compiled code calls it directly).
void AddObject__v__iPKciiPv(int32_t id, const char* class_name, int32_t base_id, int32_t constructor_id,
                            void* constructor);
// The pointer type of the target, made only when it has none.
void AddPointer__v__iPKci(int32_t id, const char* target_name, int32_t target_id);
// The fixed-array type of the element and count (count 0: the map type), made only when missing.
void AddArray__v__iPKcii(int32_t id, const char* name, int32_t element_id, int32_t count);
// The map type of the element with its built-in members, made only when missing.
void AddMap__v__iPKci(int32_t id, const char* name, int32_t element_id);
// A function record with the program's code address (null: declared without a body); the argument
// ids are read only when count is above 0.
void AddFunctor__v__iPKcbiiPiPv(int32_t id, const char* name, bool varargs, int32_t return_type, int32_t count,
                                const int32_t* argument_ids, void* code);
// A member of the class (no setter, no getter); takes no id.
void AddProperty__v__iPKci(int32_t class_id, const char* name, int32_t type_id);
// Accepted; changes nothing.
void AddPropertyOnSet__v__iPKciiPv(int32_t class_id, const char* name, int32_t type_id, int32_t setter_id,
                                   void* setter);
// Accepted; changes nothing.
void AddMockProperty__v__iPKciPi(int32_t class_id, const char* name, int32_t type_id, const int32_t* path);
}
