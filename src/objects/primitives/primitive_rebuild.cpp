// The draw steps of the generating kinds: regenerate the model when the object is dirty or the
// tested size component moved away from native, hand its components to the object and set their
// drawing switches.
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "objects/primitives/primitive_objects.h"
#include "objects/visual/visual_objects.h"
#include "support/models/model.h"

namespace {

// Which size components decide a regeneration and follow into native.
enum SizeAxes : uint32_t { AXIS_NONE = 0, AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4, AXIS_ALL = 7 };

bool size_moved(const visobj_3d& v, uint32_t axes) {
    return ((axes & AXIS_X) && v.size.x != v.native.x) || ((axes & AXIS_Y) && v.size.y != v.native.y) ||
           ((axes & AXIS_Z) && v.size.z != v.native.z);
}

void follow_size(visobj_3d& v, uint32_t axes) {
    if (axes & AXIS_X) v.native.x = v.size.x;
    if (axes & AXIS_Y) v.native.y = v.size.y;
    if (axes & AXIS_Z) v.native.z = v.size.z;
}

// The regeneration frame shared by the kinds. generate fills the (cleared) model from the object's
// parameters; `tested` are the size components that force a regeneration, `followed` those that native
// takes afterwards; with `native_from_extent` native becomes the extent of the generated vertices.
template <typename Generate>
int32_t regenerate(object* obj, uint32_t tested, uint32_t followed, bool native_from_extent, Generate generate) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<PRIMITIVE*>(obj);
    MESH_3D& mesh = self->base;
    visobj_3d& v3 = mesh.base;
    visobj& v = v3.base;
    if (!mesh.MODEL) {
        mesh_hold_model(&mesh, std::make_shared<Model>());
        v.dirty = true;
    }
    if (size_moved(v3, tested)) v.dirty = true;
    if (!v.dirty) return 0;
    v.dirty = false;

    auto* model = static_cast<Model*>(mesh.MODEL);
    assert(model && mesh_held_model(&mesh).get() == model);
    generate(*model, v3);
    model->update_extent();
    std::vector<mesh_component*> components;
    for (const auto& c : model->mesh_components) components.push_back(c.get());
    visobj_use_model_components(&v, static_cast<int32_t>(components.size()), components.data());

    for (mesh_component* c : components) {
        material& m = c->material;
        m.gouraud_shading = mesh.is_smoothed;
        m.lighting = true;
        m.zbuffer = true;
        m.zwrite_enable = true;
        m.backface_culling = mesh.backface_culling;
        m.normalize_normals = true;
    }
    if (native_from_extent)
        v3.native = model->extent;
    else
        follow_size(v3, followed);
    return 0;
}

}  // namespace

int32_t box_render(object* obj) {
    return regenerate(obj, AXIS_ALL, AXIS_ALL, false, [obj](Model& model, const visobj_3d& v) {
        const auto* self = reinterpret_cast<const box*>(obj);
        model.build_box(v.size.x, v.size.y, v.size.z, self->nx, self->ny, self->nz);
    });
}

int32_t cone_render(object* obj) {
    return regenerate(obj, AXIS_Y, AXIS_Y, false, [obj](Model& model, const visobj_3d& v) {
        const auto* self = reinterpret_cast<const cone*>(obj);
        model.build_cone(v.size.y, self->bottom_radius, self->ny, true, self->base.solid);
    });
}

// Both ends take bottom_radius; top_radius stays a stored value.
int32_t cylinder_render(object* obj) {
    return regenerate(obj, AXIS_Y, AXIS_Y, false, [obj](Model& model, const visobj_3d& v) {
        const auto* self = reinterpret_cast<const cylinder*>(obj);
        model.build_cylinder(v.size.y, self->bottom_radius, self->ny, true, self->base.solid, self->base.solid);
    });
}

int32_t sphere_render(object* obj) {
    return regenerate(obj, AXIS_NONE, AXIS_NONE, true, [obj](Model& model, const visobj_3d&) {
        const auto* self = reinterpret_cast<const sphere*>(obj);
        model.build_sphere(self->x_radius, self->y_radius, self->z_radius, self->nx, self->ny);
    });
}

int32_t torus_render(object* obj) {
    return regenerate(obj, AXIS_NONE, AXIS_ALL, false, [obj](Model& model, const visobj_3d&) {
        const auto* self = reinterpret_cast<const torus*>(obj);
        model.build_torus(self->inner_radius, self->outer_radius, self->nx, self->ny);
    });
}

int32_t gear_render(object* obj) {
    return regenerate(obj, AXIS_X, AXIS_X, false, [obj](Model& model, const visobj_3d& v) {
        const auto* self = reinterpret_cast<const gear*>(obj);
        model.build_gear(self->inner_radius, self->outer_radius, v.size.x, self->tooth_depth, self->teeth);
    });
}
