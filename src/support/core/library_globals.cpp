/*
 * Holds the core's process-wide state: the counter pointers, the registry of layers and the two
 * slots behind the current and the building layer. build_core_globals must run before the layer
 * accessors, which use the slots it allocates, and before layers() can return a registry.
 * destroy_core_globals takes down the registry alone and leaves the slot handles as they are.
 */
#include "support/core/library_globals.h"

#include "support/core/thread_slots.h"
#include "support/core/counters.h"
#include "support/core/global_slot.h"
#include "support/core/layers.h"
#include "support/core/stat_counters.h"

namespace counters {
// These pointers have static storage and no initialiser, so each is null until it is assigned.
StatCounter* NumAllocatedEvents;
StatCounter* NumFreedEvents;
StatCounter* NumLeakedEvents;
StatCounter* NumAllocatedObjects;
StatCounter* NumFreedObjects;
StatCounter* NumFinalizedObjects;
StatCounter* BytesAllocatedObjects;
StatCounter* BytesFreedObjects;
StatCounter* BytesLeakedObjects;
StatCounter* NumAllocatedStrings;
StatCounter* NumFinalizedStrings;
StatCounter* NumRecycledStrings;
StatCounter* NumAllocatedTweens;
StatCounter* NumFreedTweens;
StatCounter* NumLeakedTweens;
StatCounter* NumAllocatedVars;
StatCounter* NumFreedVars;
StatCounter* NumFinalizedVars;
StatCounter* NumRecycledVars;
}  // namespace counters

namespace {

LibraryGlobals g_globals;

GlobalSlot<Layers> g_layers;

}  // namespace

const LibraryGlobals& library_globals() { return g_globals; }

void build_core_globals() {
    g_globals.current_layer_slot = thread_slot_allocate();
    g_globals.building_layer_slot = thread_slot_allocate();
    g_globals.layers = g_layers.build();
}

void destroy_core_globals() {
    g_layers.destroy();
    // g_globals keeps its own copy of the slot's pointer; without this line layers() would go on
    // returning the destroyed registry.
    g_globals.layers = nullptr;
}

Layer* current_layer() { return static_cast<Layer*>(thread_slot_get(g_globals.current_layer_slot)); }
void set_current_layer(Layer* layer) { thread_slot_set(g_globals.current_layer_slot, layer); }
Layer* building_layer() { return static_cast<Layer*>(thread_slot_get(g_globals.building_layer_slot)); }
void set_building_layer(Layer* layer) { thread_slot_set(g_globals.building_layer_slot, layer); }
