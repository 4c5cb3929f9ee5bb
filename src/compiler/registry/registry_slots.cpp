// The registries of the calling thread's layer slots.
#include "compiler/registry/types.h"
#include "support/core/library_globals.h"

Types* building_types() { return types_of(building_layer()); }
Types* current_types() { return types_of(current_layer()); }
