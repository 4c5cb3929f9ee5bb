// The core's process-wide objects: the per-thread layer slots and the registry of layers.
//
// They are built with every other subsystem's process-wide objects when the library is loaded,
// before any exported function runs, in one fixed order on the loading thread, and destroyed in the
// reverse order when it is unloaded (host/startup/library_globals_build.h). Nothing here relies on
// the order of static initialisation across source files.
#pragma once

class Layers;

struct LibraryGlobals {
    int current_layer_slot = -1;   // per-thread slot of the layer scripts run for
    int building_layer_slot = -1;  // per-thread slot of the layer being registered or loaded
    Layers* layers = nullptr;      // the registry of layers
};

const LibraryGlobals& library_globals();
// This file's own objects: the two per-thread layer slots and the registry of layers. Built last and
// destroyed first by build_library_globals/destroy_library_globals (host/startup/library_globals_build.h).
void build_core_globals();
void destroy_core_globals();

// The two per-thread layer slots of the calling thread (null when never set or never attached).
class Layer;
Layer* current_layer();
void set_current_layer(Layer* layer);
Layer* building_layer();
void set_building_layer(Layer* layer);
