// The mesh methods: normals calculated on the object's own copy of its model, saving the model, and
// the skin matrix's rotation and scale.
#include <cmath>

#include "objects/meshes/model_objects.h"
#include "objects/visual/visual_objects.h"
#include "support/geometry/visual_matrix.h"
#include "support/models/model.h"
#include "support/models/model_files.h"

namespace {

// The object's components become those of a deep copy of its model, each index with its own vertex,
// flat normals and (smooth) the normals of shared positions averaged. Nothing without a model, or
// when the copy cannot be made.
template <typename Mesh>
void recalculate_normals(Mesh* self, visobj* visual, vec3* native, bool smooth) {
    if (!self || !self->MODEL) return;
    std::unique_ptr<Model> copy = static_cast<const Model*>(self->MODEL)->clone();
    if (!copy) return;
    visobj_destroy(visual);
    copy->unweld_vertices();
    copy->calc_face_normals();
    if (smooth) copy->calc_smooth_normals();
    std::vector<mesh_component*> components;
    for (size_t i = 0; i < copy->component_count(); ++i) components.push_back(copy->component(i));
    *native = copy->extent;
    // The copy is the object's alone: the holder frees it when it is replaced or the object goes.
    mesh_hold_model(self, std::shared_ptr<Model>(std::move(copy)));
    visobj_use_model_components(visual, static_cast<int32_t>(components.size()), components.data());
}

template <typename Mesh>
void save_model(const Mesh* self, const string* name) {
    if (!self || !self->MODEL || !name || name->empty()) return;
    mesh_save_as(string_to_wstring(name), *static_cast<const Model*>(self->MODEL));
}

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

}  // namespace

extern "C" {

void calc_normals__v__PZ7MESH_2D(MESH_2D* self) {
    if (!self) return;
    visobj_2d& v2 = self->base.base.base;
    recalculate_normals(self, &v2.base, &self->base.native, true);
    // A mesh shown as a 2D object also has the 2D native size.
    if (self->MODEL) v2.native = vec2{self->base.native.x, self->base.native.y};
}

void calc_normals__v__PZ7MESH_3D(MESH_3D* self) {
    if (self) recalculate_normals(self, &self->base.base, &self->base.native, true);
}

void calc_face_normals__v__PZ7MESH_3D(MESH_3D* self) {
    if (self) recalculate_normals(self, &self->base.base, &self->base.native, false);
}

void save_as__v__PZ7MESH_2DPZ6string(MESH_2D* self, const string* name) { save_model(self, name); }
void save_as__v__PZ7MESH_3DPZ6string(MESH_3D* self, const string* name) { save_model(self, name); }

void rotate_xyz__v__PZ7MESH_3Dfff(MESH_3D* self, float x, float y, float z) {
    if (!self) return;
    mat4 rotation = mat4_then(mat4_then(mat4_rotation_x(x * kRadiansPerDegree), mat4_rotation_y(y * kRadiansPerDegree)),
                              mat4_rotation_z(z * kRadiansPerDegree));
    self->skin = mat4_then(self->skin, rotation);
}

void scale_xyz__v__PZ7MESH_3Dfff(MESH_3D* self, float x, float y, float z) {
    if (self) self->skin = mat4_then(self->skin, mat4_scaling(x, y, z));
}

}  // extern "C"
