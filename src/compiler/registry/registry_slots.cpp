// The registries of the calling thread's layer slots.
#include "compiler/registry/types.h"
#include "support/core/library_globals.h"

// Layer has Types as its first base and Types is polymorphic, so the Types subobject sits at
// offset 0 of every Layer and the slot's pointer is the registry's address.
Types* building_types() { return reinterpret_cast<Types*>(building_layer()); }
Types* current_types() { return reinterpret_cast<Types*>(current_layer()); }
