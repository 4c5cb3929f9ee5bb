// object: edits of the layer's tree, neighbours, drawing order and the queries returning arrays.
#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "support/core/error_log.h"
#include "support/core/library_globals.h"

namespace {

// Every export that starts from an object finds its layer here, in the object's own header, so the
// answer does not depend on which layer is current at the time of the call.
Layer* layer_of(const object* obj) { return obj ? obj->LAYER : nullptr; }

// The exports below answer null / do nothing for a null object or one without a layer.
object* related(object* self, object* (Layer::*relation)(object*) const) {
    // The relation is a pointer to a const member function of Layer, so these lookups cannot go
    // through a call that edits the tree; reorder takes the non-const kind.
    Layer* layer = layer_of(self);
    return layer ? (layer->*relation)(self) : nullptr;
}

void reorder(object* self, void (Layer::*move)(object*)) {
    if (Layer* layer = layer_of(self)) (layer->*move)(self);
}

// A null result has two causes that the caller cannot tell apart: the object has no layer, or the
// walk found nothing.
MAP* query(object* self, GcVector<object*> (Layer::*walk)(object*) const) {
    Layer* layer = layer_of(self);
    return layer ? object_reference_array(layer, (layer->*walk)(self)) : nullptr;
}

// The script's string is converted to UTF-16 first, because the layer's filtered walks compare
// against that form.
MAP* filtered_query(object* self, GcVector<object*> (Layer::*walk)(object*, const std::u16string&) const,
                    const string* text) {
    Layer* layer = layer_of(self);
    return layer ? object_reference_array(layer, (layer->*walk)(self, string_to_wstring(text))) : nullptr;
}

}  // namespace

MAP* object_reference_array(Layer* layer, const GcVector<object*>& objects) {
    // This test comes before the layer is used, so the layer must be non-null only when there are
    // objects to store.
    if (objects.empty()) return nullptr;
    int32_t element = layer->pointer_type_of(TYPE_OBJECT);
    // The array starts as null and is passed by address, so the first store creates it. Each
    // object's key is its list position: three objects get keys 0, 1 and 2 in walk order.
    MAP* array = nullptr;
    for (size_t i = 0; i < objects.size(); ++i) {
        void* slot = i32_ix_create__Pv__PPZ3mapii(&array, element, static_cast<int32_t>(i));
        *static_cast<object**>(slot) = objects[i];
    }
    return array;
}

extern "C" {

void Attach__v__PZ6objectPZ6object(object* parent, object* child) {
    if (Layer* layer = current_layer()) layer->tree_add(parent, child);
}

void add__v__PZ6objectPZ6object(object* self, object* child) {
    if (!child) return;
    // A null self skips this comparison and reaches tree_add as a null parent. Two objects that
    // both lack a layer compare equal here and are then dropped without a warning, because
    // layer_of(child) is null.
    if (self && self->LAYER != child->LAYER) {
        log_printf(LOG_WARN, "can only add objects to other objects created in the same layer.");
        return;
    }
    // The layer comes from the child because self may be null here.
    if (Layer* layer = layer_of(child)) layer->tree_add(self, child);
}

void set_parent__v__PZ6objectPZ6object(object* self, object* parent) {
    if (!self) return;
    if (parent && parent->LAYER != self->LAYER) {
        log_printf(LOG_WARN, "can only set parent to other objects created in the same layer.");
        return;
    }
    // The argument order flips: set_parent(a, b) ends in tree_add(b, a), the same call that add(b,
    // a) makes.
    if (Layer* layer = layer_of(self)) layer->tree_add(parent, self);
}

void remove__v__PZ6objectPZ6object(object* self, object* child) {
    if (!child) return;
    if (self && self->LAYER != child->LAYER) {
        log_printf(LOG_WARN, "can only remove objects from other objects created in the same layer.");
        return;
    }
    // As in add, a null self is passed on as the parent, and the child supplies the layer.
    if (Layer* layer = layer_of(child)) layer->tree_remove_child(self, child);
}

void remove__v__PZ6object(object* self) {
    if (Layer* layer = layer_of(self)) layer->tree_remove(self);
}

object* parent__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_parent); }

object* child_first__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_child_first); }

object* child_last__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_child_last); }

object* sibling_first__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_sibling_first); }

object* sibling_last__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_sibling_last); }

object* sibling_next__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_sibling_next); }

object* sibling_previous__PZ6object__PZ6object(object* self) { return related(self, &Layer::tree_sibling_previous); }

void bring_forward__v__PZ6object(object* self) { reorder(self, &Layer::bring_forward); }

void send_backward__v__PZ6object(object* self) { reorder(self, &Layer::send_backward); }

void bring_to_front__v__PZ6object(object* self) { reorder(self, &Layer::bring_to_front); }

void send_to_back__v__PZ6object(object* self) { reorder(self, &Layer::send_to_back); }

MAP* children__PA_PZ6object__PZ6object(object* self) { return query(self, &Layer::children); }

MAP* children_if_nameof__PA_PZ6object__PZ6objectPZ6string(object* self, string* name) {
    return filtered_query(self, &Layer::children_if_nameof, name);
}

MAP* children_if_typeof__PA_PZ6object__PZ6objectPZ6string(object* self, string* type_name) {
    return filtered_query(self, &Layer::children_if_typeof, type_name);
}

MAP* siblings__PA_PZ6object__PZ6object(object* self) { return query(self, &Layer::siblings); }

MAP* siblings_if_nameof__PA_PZ6object__PZ6objectPZ6string(object* self, string* name) {
    return filtered_query(self, &Layer::siblings_if_nameof, name);
}

MAP* siblings_if_typeof__PA_PZ6object__PZ6objectPZ6string(object* self, string* type_name) {
    return filtered_query(self, &Layer::siblings_if_typeof, type_name);
}

// A point belongs to no object, so the layer searched is the current one.
MAP* hit__PA_PZ6object__ff(float x, float y) {
    Layer* layer = current_layer();
    if (!layer) return nullptr;
    GcVector<object*> found = layer->hit(x, y);
    // The layer lists its hits back to front and scripts expect the front-most first, so the list
    // is reversed: a panel with a button over it arrives as panel, button and leaves with the
    // button at key 0 and the panel at key 1.
    return object_reference_array(layer, GcVector<object*>(found.rbegin(), found.rend()));
}

MAP* hit__PA_PZ6object__Z4vec2(const vec2* point) { return point ? hit__PA_PZ6object__ff(point->x, point->y) : nullptr; }

}  // extern "C"
