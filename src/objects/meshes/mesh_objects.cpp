// Construction, destruction and the model holder of the abstract mesh classes.
#include "objects/meshes/mesh_objects.h"

#include <cassert>
#include <unordered_map>

#include "objects/visual/visual_objects.h"
#include "support/geometry/visual_matrix.h"
#include "support/models/model.h"

namespace {

// The holders, by object. An entry exists exactly while the object's MODEL is not null.
std::unordered_map<const void*, std::shared_ptr<Model>>& holders() {
    // Both mesh classes share this table, keyed by object address. A destructor must run before
    // its object's memory is reused, because the constructors clear MODEL without looking here.
    static std::unordered_map<const void*, std::shared_ptr<Model>> table;
    return table;
}

void hold(const void* key, void** slot, std::shared_ptr<Model> model) {
    auto& table = holders();
    // Keep the old model alive until the slot no longer names it.
    std::shared_ptr<Model> old;
    if (auto it = table.find(key); it != table.end()) {
        old = std::move(it->second);
        // Erased rather than left in place, since emplace does not replace the value of an
        // existing key.
        table.erase(it);
    }
    *slot = model.get();
    // Comes after the slot is set, because the move leaves model empty. A null model gets no
    // entry.
    if (model) table.emplace(key, std::move(model));
}

std::shared_ptr<Model> held(const void* key) {
    // A find, not operator[], which would insert an empty holder and raise the count in
    // mesh_models_held.
    auto it = holders().find(key);
    return it == holders().end() ? nullptr : it->second;
}

void mesh_defaults(bool* is_smoothed, bool* need_tangents, bool* need_binormals, bool* backface_culling) {
    *is_smoothed = true;
    *need_tangents = *need_binormals = false;
    *backface_culling = true;
}

}  // namespace

void mesh_hold_model(MESH_2D* self, std::shared_ptr<Model> model) {
    if (self) hold(self, &self->MODEL, std::move(model));
}
void mesh_hold_model(MESH_3D* self, std::shared_ptr<Model> model) {
    if (self) hold(self, &self->MODEL, std::move(model));
}
std::shared_ptr<Model> mesh_held_model(const MESH_2D* self) { return self ? held(self) : nullptr; }
std::shared_ptr<Model> mesh_held_model(const MESH_3D* self) { return self ? held(self) : nullptr; }
// Counts objects, not models: two meshes sharing one cached model count as two.
size_t mesh_models_held() { return holders().size(); }

int32_t mesh_render_as_is(object*) { return 0; }

extern "C" {

void C1__v__PZ7MESH_2D(MESH_2D* self) {
    if (!self) return;
    C1__v__PZ20VISOBJ_CAMERA_AND_3D(&self->base);
    self->MODEL = nullptr;
    mesh_defaults(&self->is_smoothed, &self->need_tangents, &self->need_binormals, &self->backface_culling);
    // Set after the base constructor so that the base's defaults cannot replace it.
    self->base.base.base.base.RENDER_CALLBACK = mesh_render_as_is;
}

void C1__v__PZ7MESH_3D(MESH_3D* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->MODEL = nullptr;
    // rotate_xyz and scale_xyz multiply onto this matrix, so it must start as identity.
    self->skin = mat4_identity();
    mesh_defaults(&self->is_smoothed, &self->need_tangents, &self->need_binormals, &self->backface_culling);
    self->base.base.RENDER_CALLBACK = mesh_render_as_is;
}

void D1__v__PZ7MESH_2D(MESH_2D* self) {
    if (!self) return;
    // Goes before the model is dropped, because the component list may point at components inside
    // that model.
    visobj_destroy(&self->base.base.base.base);
    mesh_hold_model(self, nullptr);
}

void D1__v__PZ7MESH_3D(MESH_3D* self) {
    if (!self) return;
    visobj_destroy(&self->base.base);
    mesh_hold_model(self, nullptr);
}

}  // extern "C"
