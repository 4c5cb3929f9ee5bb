// The layer object: a 2D object that loads a second script module into a layer of its own, runs it
// beside the main module and forwards its visible and active flags, its play and stop requests, its
// evaluations and its tree queries to that layer. It draws nothing itself: the contained layer is
// registered with the process's layers, which draw, update and feed it like every other layer.
//
// Invariants:
// - CONTAINED_LAYER is null until filename is first assigned; afterwards it is the layer made by the
//   last assignment (registered when its module loaded, left unregistered and unrun when it did not).
//   An earlier contained layer stays registered and running; only the reference to it is dropped.
// - state is 0, playing (1) or stopped (2): the last request, which a later load starts in. A new
//   contained layer is paused unless state is playing.
// - The loader, the frame rate and the main window's size are reached through hooks the runtime
//   installs at start-up; without them nothing is loaded and the size stays (0, 0).
// - Every export accepts a null object. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "objects/visual/visual_objects.h"
#include "support/values/string_utils.h"

class Layer;
struct MAP;

struct layer {
    visobj_2d base;
    string* filename;
    int32_t state;
    bool active;
    bool async;
    Layer* CONTAINED_LAYER;
};

static_assert(offsetof(layer, filename) == sizeof(visobj_2d) && offsetof(layer, CONTAINED_LAYER) == 440 &&
              sizeof(layer) == 448);

// layer state values.
enum LayerObjectState : int32_t { LAYER_OBJECT_PLAYING = 1, LAYER_OBJECT_STOPPED = 2 };

// What the layer object needs of the parts above it: the script loader, the runtime's frame-rate
// option and the main window's recorded size. Any member may be null (that part is then missing).
struct LayerObjectHooks {
    // Loads and compiles the script file into the layer; false, after logging why, on failure.
    bool (*load_script)(Layer* layer, const std::u16string& path) = nullptr;
    // Runs the loaded module's on_init (when it has one) / its main.
    void (*run_on_init)(Layer* layer) = nullptr;
    int32_t (*run_main)(Layer* layer) = nullptr;
    // Compiles and runs the text in the layer: 0 when it ran, -1 when it could not.
    int32_t (*eval)(Layer* layer, const std::string& text) = nullptr;
    // The frame rate a new layer is paced at.
    int32_t (*target_fps)() = nullptr;
    // The main window's width and height as the runtime records them.
    vec2 (*main_window_size)() = nullptr;
};
// Installs the hooks (a default-constructed set removes them).
void set_layer_object_hooks(const LayerObjectHooks& hooks);
// The installed hooks.
const LayerObjectHooks& layer_object_hooks();

// The contained layer's visible flag follows the object's `visible`: 0 when there is a contained
// layer, -1 when there is none.
int32_t layer_object_forward_visible(layer* self);

extern "C" {
// visobj_2d defaults, then filename null, state 0, active and async true, no contained layer; size
// and native become the main window's size.
void C1__v__PZ5layer(layer* self);
// The mesh components go; the contained layer stays registered (the registry owns it).
void D1__v__PZ5layer(layer* self);
// Makes a new contained layer and loads filename into it; on success runs the module's on_init and
// main, names the layer after the object, paces it, lets it receive inter-process texts, posts its
// on_load, sets its flags from the object, resumes it when state is playing and registers it.
void on_set_filename__v__PZ5layer(layer* self);
// The contained layer's active flag becomes `active`.
void on_set_active__v__PZ5layer(layer* self);
// The SET_VISIBLE_CALLBACK of the class: layer_object_forward_visible.
void layer_object_on_visible(object* self);
// state := playing / stopped, and the contained layer resumes / pauses.
void play__v__PZ5layer(layer* self);
void stop__v__PZ5layer(layer* self);
// -1 for a null object or no contained layer; else the text plus "\n" evaluated in the contained
// layer, with its result.
int32_t eval__i__PZ5layerPZ6string(layer* self, string* text);
// The contained layer's objects as script arrays (null when empty or without a contained layer):
// every object in pre-order, the top-level ones in sibling order, each filtered by name or class
// name; hit lists the objects under the point front-most first.
MAP* children__PA_PZ6object__PZ5layer(layer* self);
MAP* children_if_nameof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* name);
MAP* children_if_typeof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* type_name);
MAP* siblings__PA_PZ6object__PZ5layer(layer* self);
MAP* siblings_if_nameof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* name);
MAP* siblings_if_typeof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* type_name);
MAP* hit__PA_PZ6object__PZ5layerZ4vec2(layer* self, const vec2* point);
MAP* hit__PA_PZ6object__PZ5layerff(layer* self, float x, float y);
}
