// The model classes: model_static_2d and model_static_3d show a model file loaded through the model
// cache; model_3d poses a skinned model by a motion, fading from one motion to the next over
// blend_duration; animation holds a motion from the motion cache, and animation_mixer mixes up to
// four animations by amount.
//
// Invariants: MODEL of a static model is null or the cached model of `filename` (shared with every
// object naming that file, never changed) or, after a normal calculation, the object's own copy;
// POSED_MODEL of a model_3d is null or the object's own copy of LAST_MODEL, which the object keeps
// alive with the motions named by LAST_MOTION and TRANSITION_MOTION; MOTION of an animation is null
// or a motion the object keeps alive (the cache entry of its file, or the mixer's own motion). Main
// thread only.
#pragma once

#include "objects/meshes/mesh_objects.h"

class Motion;

struct animation {
    object base;
    string* filename;
    void* MOTION;  // the Motion loaded from filename (or mixed), or null
};

struct animation_mixer {
    struct animation base;
    struct animation* animation0;
    struct animation* animation1;
    struct animation* animation2;
    struct animation* animation3;
    float amount0;
    float amount1;
    float amount2;
    float amount3;
    bool DIRTY;  // amounts or animations changed since the last mix
};

struct model_static_2d {
    MESH_2D base;
    string* filename;
};

struct model_static_3d {
    MESH_3D base;
    string* filename;
};

struct model_3d {
    model_static_3d base;
    struct animation* animation;
    void* LAST_MODEL;   // the MODEL POSED_MODEL was copied from
    void* POSED_MODEL;  // the object's posed copy of MODEL
    float time;
    float LAST_TIME;    // time of the last pose; -1 before the first
    float blend_duration;
    bool looping;
    void* LAST_MOTION;        // the motion posed last without blending
    void* TRANSITION_MOTION;  // the motion being faded in
    float TRANSITION_START_TIME;
};

static_assert(std::is_standard_layout_v<animation_mixer> && std::is_standard_layout_v<model_3d> &&
              std::is_standard_layout_v<model_static_2d>);

// Every component's material gets normalize_normals, zwrite_enable, zbuffer and lighting on,
// backface_culling and gouraud_shading (is_smoothed) from the object.
void model_set_component_flags(visobj* visual, bool backface_culling, bool is_smoothed);
// Draw steps: -1 without MODEL; else the component material flags (and for model_3d the pose
// first), 0.
int32_t model_static_2d_render(object* self);
int32_t model_static_3d_render(object* self);
int32_t model_3d_render(object* self);
// The motion cache's motion of the file, loaded at once on this thread, held through a pointer that
// keeps the cache entry alive; null when the file gives no motion.
std::shared_ptr<Motion> load_cached_motion(const string* filename);
// A pointer that keeps the animation's MOTION alive (empty when MOTION is null).
std::shared_ptr<Motion> animation_held_motion(const struct animation* self);
// For a mixer: MOTION := its mix of the four animations at the time (flag: loop); for a plain
// animation nothing. The animation's motion afterwards.
Motion* animation_motion_at(struct animation* self, float time, bool loop);

extern "C" {
void C1__v__PZ15model_static_2d(model_static_2d* self);
void C1__v__PZ15model_static_3d(model_static_3d* self);
void C1__v__PZ8model_3d(model_3d* self);
// Loads filename through the model cache at once (nothing loaded leaves MODEL null, native 0).
void on_set_filename__v__PZ15model_static_2d(model_static_2d* self);
void on_set_filename__v__PZ15model_static_3d(model_static_3d* self);
void D1__v__PZ15model_static_2d(model_static_2d* self);
void D1__v__PZ15model_static_3d(model_static_3d* self);
// Also drops the posed copy and the motions it kept.
void D1__v__PZ8model_3d(model_3d* self);

// Mesh methods: normals on the object's own copy of the model, saving the model, the skin matrix.
void calc_normals__v__PZ7MESH_2D(MESH_2D* self);
void calc_normals__v__PZ7MESH_3D(MESH_3D* self);
void calc_face_normals__v__PZ7MESH_3D(MESH_3D* self);
void save_as__v__PZ7MESH_2DPZ6string(MESH_2D* self, const string* name);
void save_as__v__PZ7MESH_3DPZ6string(MESH_3D* self, const string* name);
// skin := skin then the rotation by the angles (degrees) about x, then y, then z.
void rotate_xyz__v__PZ7MESH_3Dfff(MESH_3D* self, float x, float y, float z);
// skin := skin then the scale (x, y, z).
void scale_xyz__v__PZ7MESH_3Dfff(MESH_3D* self, float x, float y, float z);

void C1__v__PZ9animation(struct animation* self);
void D1__v__PZ9animation(struct animation* self);
// MOTION := the motion of filename from the motion cache, loaded at once, or null.
void on_set_filename__v__PZ9animation(struct animation* self);
// 0 without a motion, else the motion's length truncated.
uint32_t length__j__PZ9animation(struct animation* self);
void save_as__v__PZ9animationPZ6string(struct animation* self, const string* name);
void C1__v__PZ15animation_mixer(animation_mixer* self);
void D1__v__PZ15animation_mixer(animation_mixer* self);
// DIRTY := true (bound as the setter of every amount and animation member).
void on_set_amount0__v__PZ15animation_mixer(animation_mixer* self);
// The same under the setter names of amount1 to amount3 and animation0 to animation3.
void on_set_amount1__v__PZ15animation_mixer(animation_mixer* self);
void on_set_amount2__v__PZ15animation_mixer(animation_mixer* self);
void on_set_amount3__v__PZ15animation_mixer(animation_mixer* self);
void on_set_animation0__v__PZ15animation_mixer(animation_mixer* self);
void on_set_animation1__v__PZ15animation_mixer(animation_mixer* self);
void on_set_animation2__v__PZ15animation_mixer(animation_mixer* self);
void on_set_animation3__v__PZ15animation_mixer(animation_mixer* self);
}
