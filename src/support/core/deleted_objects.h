// Deleted objects: what `delete` leaves of a script object while references to it remain.
//
// Deleting never frees an object's memory at once: another reference may still hold it, and memory
// freed under a reference would be read (or handed to a new object) through it. Instead the object's
// type becomes TYPE_DELETED_OBJECT, an id no class, basic type or registry id ever has, so every
// lookup by class (typeof, event handlers, focus natives, hit tests, conversions) finds nothing, and
// generated code faults when a member is used through a reference to it. The collector frees it
// once nothing refers to it; a class finaliser of its own still runs then, as the class it was made
// as, which a table keeps until then.
//
// Invariant: an object marked with its class kept has an entry in the table until its collector
// finaliser ran; the table holds addresses only (plain memory), so it never keeps an object alive.
// Any thread.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "support/core/object.h"

// The type of an object after delete.
constexpr int32_t TYPE_DELETED_OBJECT = INT32_MIN;

// Whether the object was deleted (false for null).
inline bool object_is_deleted(const object* obj) { return obj && obj->type == TYPE_DELETED_OBJECT; }

// Marks the object deleted, keeping its class id for the collector's finaliser when keep_class is
// set; a second call changes nothing.
void object_mark_deleted(object* obj, bool keep_class);

// The id of the class the object was made as, deleted or not.
int32_t object_class_id(const object* obj);

// Drops the class kept for a deleted object, as the collector reclaims it; nothing for any other.
void object_forget_deleted(const object* obj);

// The number of deleted objects whose class id is kept until the collector reclaims them.
size_t deleted_object_count();

// Whether reclaiming the object has to run a finaliser of its class (the shared empty destructor of
// the classes that need none does not count). The runtime's wiring installs the answer; until then,
// and for a null query, every object is taken to need one.
using ClassFinalizerQuery = bool (*)(const object* obj);
void set_class_finalizer_query(ClassFinalizerQuery query);
ClassFinalizerQuery class_finalizer_query();
bool object_needs_class_finalizer(const object* obj);
