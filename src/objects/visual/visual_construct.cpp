// Construction and destruction of the visual object classes, and the class tests by registry.
#include <cstring>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"

namespace {

bool derives_from(const object* obj, int32_t class_id) {
    // The layer is checked for being live before it is dereferenced, as an object can still carry
    // the pointer of a layer that is gone.
    if (!obj || !obj->LAYER || !layer_is_live(obj->LAYER)) return false;
    return obj->LAYER->is_kind_of(class_id, obj->type);
}

// Sets every field without reading or freeing old values, so it is meant for raw storage; running
// it on an object in use would drop its component list unreleased.
void visobj_init(visobj* self) {
    object_construct(&self->base);
    self->visible = true;
    self->culled = false;
    self->tint = 0xFFFFFFFF;
    // 1 is BLEND_NORMAL.
    self->blendmode = 1;
    self->projection_matrix = self->view_matrix = self->world_matrix = mat4_identity();
    // Count 0, a null list and no ownership let visobj_destroy run on an object that never got
    // components.
    self->mesh_component_count = 0;
    self->mesh_components = nullptr;
    self->i_own_mesh_components = false;
    self->RENDER_CALLBACK = nullptr;
    self->HIT_CALLBACK = nullptr;
    self->SET_VISIBLE_CALLBACK = nullptr;
    self->material = nullptr;
    self->effect = nullptr;
    self->CALCULATED_VISIBILITY = true;
    self->CALCULATED_TINT = 0xFFFFFFFF;
    self->CALCULATED_EFFECT = nullptr;
    self->dirty = false;
    self->hit_detection_mode = HIT_RECTANGLE;
    self->materials = nullptr;
}

void visobj_2d_init(visobj_2d* self) {
    visobj_init(&self->base);
    self->size = self->native = self->position = self->origin = self->skew = {0, 0};
    self->scale = {1, 1};
    self->angle = self->margin = 0;
    self->flags = 0;
    // Until the 2D pass writes real bounds, the hit test's bounds check lets only the point (0, 0)
    // through.
    self->min_x = self->max_x = self->min_y = self->max_y = 0;
    self->color_mask = 0;
    self->query_inert = false;
    self->clip_object = nullptr;
}

void visobj_3d_init(visobj_3d* self) {
    visobj_init(&self->base);
    self->size = self->native = self->position = self->origin = self->rotation = self->velocity = {0, 0, 0};
    self->scale = {1, 1, 1};
    // The identity rotation, with w = 1.
    self->orientation = {0, 0, 0, 1};
    self->flags = 0;
    self->min_x = self->max_x = self->min_y = self->max_y = self->min_z = self->max_z = 0;
}

void camera_init(VISOBJ_CAMERA* self) {
    visobj_2d_init(&self->base);
    self->eye = {0, 0, 20};
    self->up = {0, 1, 0};
    self->look_at = {0, 0, 0};
    // All zero, unlike the identity given to 3D objects, marks an orientation not yet derived from
    // eye, look_at and up.
    self->orientation = {0, 0, 0, 0};
    self->frustum_near = 0.1f;
    self->frustum_far = 10000.0f;
    self->fov = 30.0f;
    self->world = nullptr;
    // Bits 0 to 3 set, 1 + 2 + 4 + 8 = 15, so all four channels are on. This is the camera's own
    // member; the one of the same name in its visobj_2d base stays 0.
    self->color_mask = 15;
    self->is_isometric = false;
}

}  // namespace

bool object_is_visobj_2d(const object* obj) { return derives_from(obj, TYPE_VISOBJ_2D); }
bool object_is_visobj_3d(const object* obj) { return derives_from(obj, TYPE_VISOBJ_3D); }
bool object_is_visobj_camera(const object* obj) { return derives_from(obj, TYPE_VISOBJ_CAMERA); }

extern "C" {

void C1__v__PZ6visobj(visobj* self) {
    if (self) visobj_init(self);
}

void C1__v__PZ9visobj_2d(visobj_2d* self) {
    if (self) visobj_2d_init(self);
}

void C1__v__PZ9visobj_3d(visobj_3d* self) {
    if (self) visobj_3d_init(self);
}

void C1__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self) {
    if (self) camera_init(self);
}

void C1__v__PZ20VISOBJ_CAMERA_AND_3D(VISOBJ_CAMERA_AND_3D* self) {
    if (!self) return;
    camera_init(&self->base);
    // These members hide the base members native and orientation. The camera's own orientation
    // therefore stays (0, 0, 0, 0) while the one set here is the identity.
    self->native = self->rotate = {0, 0, 0};
    self->SCALE = {1, 1, 1};
    self->orientation = {0, 0, 0, 1};
}

// Releases the components and list only; the object's own block is not freed here.
void D1__v__PZ6visobj(visobj* self) {
    if (self) visobj_destroy(self);
}

void D1__v__PZ9visobj_2d(visobj_2d* self) {
    if (self) visobj_destroy(&self->base);
}

void D1__v__PZ9visobj_3d(visobj_3d* self) {
    if (self) visobj_destroy(&self->base);
}

void D1__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self) {
    if (self) visobj_destroy(&self->base.base);
}

void D1__v__PZ20VISOBJ_CAMERA_AND_3D(VISOBJ_CAMERA_AND_3D* self) {
    // The steps go from camera to visobj_2d to visobj, the record that holds the component list.
    if (self) visobj_destroy(&self->base.base.base);
}

void on_set_visible__v__PZ6visobj(visobj* self) {
    // The call-back gets the object header, which is the first member at every level, so a
    // concrete class can cast it back to its own record.
    if (self && self->SET_VISIBLE_CALLBACK) self->SET_VISIBLE_CALLBACK(&self->base);
}

}  // extern "C"
