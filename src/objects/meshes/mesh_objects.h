// The abstract mesh classes MESH_2D (a mesh shown as a 2D object through its own camera) and
// MESH_3D (a mesh in a 3D world), and the holder of the model each of them draws.
//
// Invariant: MODEL is null or the model the object's holder keeps alive. A mesh never frees MODEL
// by hand: mesh_hold_model replaces it (a model the object made is then freed, a model shared with
// the model cache only loses this holder) and the destructors drop it. Main thread only.
#pragma once

#include <memory>

#include "objects/visual/visual_records.h"

class Model;

struct MESH_2D {
    VISOBJ_CAMERA_AND_3D base;
    void* MODEL;  // the Model drawn, kept by mesh_hold_model
    bool is_smoothed;
    bool need_tangents;
    bool need_binormals;
    bool backface_culling;  // alias cull_backfaces
};

struct MESH_3D {
    visobj_3d base;
    void* MODEL;  // the Model drawn, kept by mesh_hold_model
    mat4 skin;    // base matrix of the pose
    bool is_smoothed;
    bool need_tangents;
    bool need_binormals;
    bool backface_culling;  // alias cull_backfaces
};

static_assert(std::is_standard_layout_v<MESH_2D> && std::is_standard_layout_v<MESH_3D>);
static_assert(offsetof(MESH_2D, MODEL) == sizeof(VISOBJ_CAMERA_AND_3D) &&
              offsetof(MESH_3D, MODEL) == sizeof(visobj_3d));

// MODEL := model.get(); the object keeps the model alive through `model` (a model made for the
// object alone is handed over as its only owner; a cached model as a pointer that shares the
// cache entry's life). The model held before is released. A null model clears MODEL.
void mesh_hold_model(MESH_2D* self, std::shared_ptr<Model> model);
void mesh_hold_model(MESH_3D* self, std::shared_ptr<Model> model);
// The holder behind MODEL (empty when MODEL is null), for code that must keep the model past a
// replacement.
std::shared_ptr<Model> mesh_held_model(const MESH_2D* self);
std::shared_ptr<Model> mesh_held_model(const MESH_3D* self);
// Number of objects that hold a model now (for leak tests).
size_t mesh_models_held();

// Draw step of the abstract meshes: the components are drawn as they are.
int32_t mesh_render_as_is(object* self);

extern "C" {
// The base defaults, then MODEL null, skin identity, is_smoothed true, need_tangents and
// need_binormals false, backface_culling true, RENDER_CALLBACK = mesh_render_as_is.
void C1__v__PZ7MESH_2D(MESH_2D* self);
void C1__v__PZ7MESH_3D(MESH_3D* self);
// visobj_destroy (borrowed component lists are freed, owned components destroyed), then the model
// is dropped. Null does nothing.
void D1__v__PZ7MESH_2D(MESH_2D* self);
void D1__v__PZ7MESH_3D(MESH_3D* self);
}
