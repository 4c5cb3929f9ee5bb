// The static model classes: loading a model file through the model cache and the draw step that
// sets the component material flags.
#include "objects/meshes/model_objects.h"

#include "host/assets/model_cache.h"
#include "objects/visual/visual_objects.h"
#include "support/models/model.h"

namespace {

// The cached model of the file, loaded at once on this thread, held through a pointer that keeps
// the cache entry alive; null when the file gives no model.
std::shared_ptr<Model> load_cached_model(const string* filename) {
    std::shared_ptr<ModelCacheEntry> entry = model_cache_acquire(string_to_wstring(filename));
    if (!entry) return nullptr;
    // load() decodes on this thread at once, whatever the cache's loader thread is doing.
    if (!entry->load() || !entry->model()) return nullptr;
    // The cache's model is shared read-only; the pointer shares the entry's life.
    return std::shared_ptr<Model>(entry, const_cast<Model*>(entry->model()));
}

// The components of the model as the object's (borrowed) component list.
void use_components(visobj* visual, const Model& model, bool mark_static) {
    std::vector<mesh_component*> components;
    for (size_t i = 0; i < model.component_count(); ++i) {
        mesh_component* c = model.component(i);
        if (mark_static) c->is_static = true;
        components.push_back(c);
    }
    visobj_use_model_components(visual, static_cast<int32_t>(components.size()), components.data());
}

}  // namespace

void model_set_component_flags(visobj* visual, bool backface_culling, bool is_smoothed) {
    for (int32_t i = 0; i < visual->mesh_component_count; ++i) {
        mesh_component* c = visual->mesh_components[i];
        if (!c) continue;
        material& m = c->material;
        m.normalize_normals = m.zwrite_enable = m.zbuffer = m.lighting = true;
        m.backface_culling = backface_culling;
        m.gouraud_shading = is_smoothed;
    }
}

int32_t model_static_2d_render(object* obj) {
    auto* self = reinterpret_cast<MESH_2D*>(obj);
    if (!self || !self->MODEL) return -1;
    model_set_component_flags(&self->base.base.base.base, self->backface_culling, self->is_smoothed);
    return 0;
}

int32_t model_static_3d_render(object* obj) {
    auto* self = reinterpret_cast<MESH_3D*>(obj);
    if (!self || !self->MODEL) return -1;
    model_set_component_flags(&self->base.base, self->backface_culling, self->is_smoothed);
    return 0;
}

extern "C" {

void C1__v__PZ15model_static_2d(model_static_2d* self) {
    if (!self) return;
    C1__v__PZ7MESH_2D(&self->base);
    self->filename = nullptr;
    self->base.base.base.base.base.RENDER_CALLBACK = model_static_2d_render;
}

void C1__v__PZ15model_static_3d(model_static_3d* self) {
    if (!self) return;
    C1__v__PZ7MESH_3D(&self->base);
    self->filename = nullptr;
    self->base.base.base.RENDER_CALLBACK = model_static_3d_render;
}

void on_set_filename__v__PZ15model_static_2d(model_static_2d* self) {
    if (!self) return;
    VISOBJ_CAMERA_AND_3D& camera = self->base.base;
    visobj_2d& v2 = camera.base.base;
    visobj_destroy(&v2.base);
    mesh_hold_model(&self->base, nullptr);
    camera.native = vec3{0, 0, 0};
    v2.native = vec2{0, 0};
    if (self->filename && !self->filename->empty()) {
        if (std::shared_ptr<Model> model = load_cached_model(self->filename)) {
            use_components(&v2.base, *model, false);
            camera.native = model->extent;
            v2.native = vec2{model->extent.x, model->extent.y};
            mesh_hold_model(&self->base, std::move(model));
        }
    }
    visobj_2d_size_default_to_native(&v2);
}

void on_set_filename__v__PZ15model_static_3d(model_static_3d* self) {
    if (!self) return;
    visobj_3d& v3 = self->base.base;
    visobj_destroy(&v3.base);
    mesh_hold_model(&self->base, nullptr);
    v3.native = vec3{0, 0, 0};
    if (self->filename && !self->filename->empty()) {
        if (std::shared_ptr<Model> model = load_cached_model(self->filename)) {
            use_components(&v3.base, *model, true);
            v3.native = model->extent;
            mesh_hold_model(&self->base, std::move(model));
        }
    }
    visobj_3d_size_default_to_native(&v3);
}

void D1__v__PZ15model_static_2d(model_static_2d* self) {
    if (self) D1__v__PZ7MESH_2D(&self->base);
}

void D1__v__PZ15model_static_3d(model_static_3d* self) {
    if (self) D1__v__PZ7MESH_3D(&self->base);
}

}  // extern "C"
