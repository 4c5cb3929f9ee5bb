// The layer object's exports: loading a module into a contained layer and forwarding the object's
// flags, requests, evaluations and queries to it.
#include "objects/visual/layer_object.h"

#include "host/layer/object_text.h"
#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "platform/ipc/service_manager.h"
#include "support/core/fault_guard.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"

namespace {

LayerObjectHooks g_hooks;

// Puts the calling thread's current layer back when the scope ends: loading, running and evaluating
// the contained module make the contained layer current, while the caller's code goes on in its own.
class KeepCurrentLayer {
public:
    KeepCurrentLayer() : saved_(current_layer()) {}
    ~KeepCurrentLayer() { set_current_layer(saved_); }
    KeepCurrentLayer(const KeepCurrentLayer&) = delete;
    KeepCurrentLayer& operator=(const KeepCurrentLayer&) = delete;

private:
    Layer* saved_;
};

Layer* contained(const layer* self) { return self ? self->CONTAINED_LAYER : nullptr; }

// Runs the module's on_init and main so that a fault in either ends only that call.
void run_module(Layer* target) {
    if (g_hooks.run_on_init) {
        void (*on_init)(Layer*) = g_hooks.run_on_init;
        run_guarded("on_init", [on_init, target] { on_init(target); });
    }
    if (g_hooks.run_main) {
        int32_t (*run_main)(Layer*) = g_hooks.run_main;
        run_guarded("main", [run_main, target] { run_main(target); });
    }
}

// Gives a freshly loaded layer the object's name, the frame rate, inter-process texts, its on_load
// and the object's flags and requested state, then registers it.
void start_loaded_layer(layer* self, Layer* target) {
    target->module_name = object_name_text(&self->base.base.base);
    if (g_hooks.target_fps) target->set_target_fps(g_hooks.target_fps());
    layer_enable_ipc_delivery(target->service_manager().get());
    target->post_load(nullptr);
    target->active = self->active ? 1 : 0;
    target->visible = self->base.base.visible ? 1 : 0;
    if (self->state == LAYER_OBJECT_PLAYING) target->resume();
    if (Layers* registry = layers()) registry->add(target);
}

// A query of the contained layer as an array typed by the object's own layer (whose script receives
// it); null without a contained layer.
MAP* query(layer* self, GcVector<object*> (Layer::*walk)(object*) const) {
    Layer* target = contained(self);
    if (!target) return nullptr;
    Layer* receiver = self->base.base.base.LAYER ? self->base.base.base.LAYER : target;
    return object_reference_array(receiver, (target->*walk)(nullptr));
}

MAP* filtered_query(layer* self, GcVector<object*> (Layer::*walk)(object*, const std::u16string&) const,
                    const string* text) {
    Layer* target = contained(self);
    if (!target) return nullptr;
    Layer* receiver = self->base.base.base.LAYER ? self->base.base.base.LAYER : target;
    return object_reference_array(receiver, (target->*walk)(nullptr, string_to_wstring(text)));
}

}  // namespace

void set_layer_object_hooks(const LayerObjectHooks& hooks) { g_hooks = hooks; }
const LayerObjectHooks& layer_object_hooks() { return g_hooks; }

int32_t layer_object_forward_visible(layer* self) {
    Layer* target = contained(self);
    if (!target) return -1;
    target->visible = self->base.base.visible ? 1 : 0;
    return 0;
}

extern "C" {

void C1__v__PZ5layer(layer* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->filename = nullptr;
    self->state = 0;
    self->active = true;
    self->async = true;
    self->CONTAINED_LAYER = nullptr;
    if (g_hooks.main_window_size) self->base.size = self->base.native = g_hooks.main_window_size();
    self->base.base.SET_VISIBLE_CALLBACK = layer_object_on_visible;
}

void D1__v__PZ5layer(layer* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base);
}

void on_set_filename__v__PZ5layer(layer* self) {
    if (!self) return;
    // The registry and the loaded code keep the layer; like the layers a program starts with it lives
    // until shutdown takes the registered layers out.
    Layer* target = new Layer();
    self->CONTAINED_LAYER = target;
    if (g_hooks.load_script) {
        KeepCurrentLayer keep;
        if (g_hooks.load_script(target, string_to_wstring(self->filename))) {
            run_module(target);
            start_loaded_layer(self, target);
        }
    }
    target->active = self->active ? 1 : 0;
}

void on_set_active__v__PZ5layer(layer* self) {
    if (Layer* target = contained(self)) target->active = self->active ? 1 : 0;
}

void layer_object_on_visible(object* self) { layer_object_forward_visible(reinterpret_cast<layer*>(self)); }

void play__v__PZ5layer(layer* self) {
    if (!self) return;
    self->state = LAYER_OBJECT_PLAYING;
    if (Layer* target = contained(self)) target->resume();
}

void stop__v__PZ5layer(layer* self) {
    if (!self) return;
    self->state = LAYER_OBJECT_STOPPED;
    if (Layer* target = contained(self)) target->pause();
}

int32_t eval__i__PZ5layerPZ6string(layer* self, string* text) {
    Layer* target = contained(self);
    if (!target || !g_hooks.eval) return -1;
    KeepCurrentLayer keep;
    return g_hooks.eval(target, string_to_utf8(text) + "\n");
}

MAP* children__PA_PZ6object__PZ5layer(layer* self) { return query(self, &Layer::children); }
MAP* children_if_nameof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* name) {
    return filtered_query(self, &Layer::children_if_nameof, name);
}
MAP* children_if_typeof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* type_name) {
    return filtered_query(self, &Layer::children_if_typeof, type_name);
}
MAP* siblings__PA_PZ6object__PZ5layer(layer* self) { return query(self, &Layer::siblings); }
MAP* siblings_if_nameof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* name) {
    return filtered_query(self, &Layer::siblings_if_nameof, name);
}
MAP* siblings_if_typeof__PA_PZ6object__PZ5layerPZ6string(layer* self, string* type_name) {
    return filtered_query(self, &Layer::siblings_if_typeof, type_name);
}

MAP* hit__PA_PZ6object__PZ5layerff(layer* self, float x, float y) {
    Layer* target = contained(self);
    if (!target) return nullptr;
    GcVector<object*> found = target->hit(x, y);
    Layer* receiver = self->base.base.base.LAYER ? self->base.base.base.LAYER : target;
    return object_reference_array(receiver, GcVector<object*>(found.rbegin(), found.rend()));
}

MAP* hit__PA_PZ6object__PZ5layerZ4vec2(layer* self, const vec2* point) {
    return point ? hit__PA_PZ6object__PZ5layerff(self, point->x, point->y) : nullptr;
}

}  // extern "C"
