// The process-wide objects built when the library is loaded, before any exported function runs.
//
// build_library_globals() builds them in one fixed order on the loading thread;
// destroy_library_globals() destroys them in the reverse order when the library is unloaded.
// Nothing here relies on the order of static initialisation across source files.
#pragma once

class Layers;

struct LibraryGlobals {
    int current_layer_slot = -1;   // per-thread slot of the layer scripts run for
    int building_layer_slot = -1;  // per-thread slot of the layer being registered or loaded
    Layers* layers = nullptr;      // the registry of layers
};

const LibraryGlobals& library_globals();
void build_library_globals();
void destroy_library_globals();

// The two per-thread layer slots of the calling thread (null when never set or never attached).
class Layer;
Layer* current_layer();
void set_current_layer(Layer* layer);
Layer* building_layer();
void set_building_layer(Layer* layer);
