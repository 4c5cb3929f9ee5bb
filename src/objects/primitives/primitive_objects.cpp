// Construction, destruction and the setters of the generated meshes.
//
// Every setter of the kinds has one body, which marks the object dirty; the draw step regenerates.
// extrude and lathe share their layout (a count, then the path), so one construction serves both.
#include "objects/primitives/primitive_objects.h"

#include "objects/visual/visual_objects.h"

namespace {

// Each kind begins with a PRIMITIVE, which begins with a MESH_3D, then a visobj_3d, then a visobj.
// Three steps down reach the draw step and the dirty flag; two reach size and native.
visobj& vis(PRIMITIVE* self) { return self->base.base.base; }
visobj_3d& vis3d(PRIMITIVE* self) { return self->base.base; }

// The PRIMITIVE construction with the kind's draw step and size. The first draw step generates,
// as the object has no model yet.
void primitive_init(PRIMITIVE* self, VisobjRenderCallback render, vec3 size) {
    // The base is constructed before anything else is written, so the draw step and size set below
    // are the values that stay.
    C1__v__PZ7MESH_3D(&self->base);
    self->uv_scale = {1, 1, 1};
    // Read by the cone and cylinder draw steps, which pass it on as their cap switches; the other
    // kinds' draw steps ignore it.
    self->solid = true;
    vis(self).RENDER_CALLBACK = render;
    // native needs no value here: the first draw step of a generating kind finds MODEL null, marks
    // the object dirty and generates whatever native holds.
    vis3d(self).size = size;
}

// Nothing specific to a kind is released: the kinds add plain numbers and, in extrude and lathe, a
// path pointer that is left untouched.
void primitive_destroy(PRIMITIVE* self) { D1__v__PZ7MESH_3D(&self->base); }

// One body for every member setter of the kinds.
void primitive_mark_dirty(PRIMITIVE* self) { vis(self).dirty = true; }

}  // namespace

// The argument is never read, so even a null object gives 0, whereas the generating draw steps
// answer -1 for it. The dirty flag is not cleared here either.
int32_t primitive_render_as_is(object*) { return 0; }

extern "C" {

void C1__v__PZ9PRIMITIVE(PRIMITIVE* self) {
    // primitive_init does not test for null, so the check has to come before it.
    if (!self) return;
    primitive_init(self, primitive_render_as_is, {0, 0, 0});
}

void C1__v__PZ3box(box* self) {
    if (!self) return;
    // All three components are edge lengths and all are tested. If a script sets size.x from 1 to
    // 2 while native.x is 1, the next draw step rebuilds with 2 and sets native.x to 2, so the one
    // after returns early.
    primitive_init(&self->base, box_render, {1, 1, 1});
    self->nx = self->ny = self->nz = 2;
}

void C1__v__PZ4cone(cone* self) {
    if (!self) return;
    // Only y, the height, is tested and passed to the generator; the zeros in x and z have no
    // effect on the mesh, whose width comes from bottom_radius.
    primitive_init(&self->base, cone_render, {0, 1, 0});
    self->ny = 16;
    self->bottom_radius = 0.5f;
}

void C1__v__PZ8cylinder(cylinder* self) {
    if (!self) return;
    primitive_init(&self->base, cylinder_render, {0, 1, 0});
    self->ny = 16;
    self->top_radius = self->bottom_radius = 0.5f;
}

void C1__v__PZ6sphere(sphere* self) {
    if (!self) return;
    // The radii alone shape the mesh. Changing size does not trigger a rebuild, and native
    // receives the generated extent instead of these zeros.
    primitive_init(&self->base, sphere_render, {0, 0, 0});
    self->nx = self->ny = 16;
    self->x_radius = self->y_radius = self->z_radius = 0.5f;
}

void C1__v__PZ5torus(torus* self) {
    if (!self) return;
    // size is neither tested nor given to the generator, yet native copies all three components
    // after each rebuild, so it becomes (0, 0, 0) unless size was changed.
    primitive_init(&self->base, torus_render, {0, 0, 0});
    self->nx = self->ny = 16;
    self->inner_radius = 0.15f;
    self->outer_radius = 0.35f;
}

void C1__v__PZ4gear(gear* self) {
    if (!self) return;
    // x is the gear's width and the one component whose change forces a rebuild.
    primitive_init(&self->base, gear_render, {0.25f, 0, 0});
    self->inner_radius = 0.2f;
    self->outer_radius = 0.5f;
    self->tooth_depth = 0.1f;
    self->teeth = 16;
}

void C1__v__PZ5plane(plane* self) {
    if (!self) return;
    primitive_init(&self->base, primitive_render_as_is, {0, 0, 0});
    self->nx = self->ny = 2;
}

void C1__v__PZ7extrude(extrude* self) {
    if (!self) return;
    primitive_init(&self->base, primitive_render_as_is, {0, 0, 0});
    self->ny = 16;
    self->path = nullptr;
}

// The lathe constructor writes through an extrude pointer, so 16 must land in nx and null in path.
// A member added to just one of the two structs stops the build here instead of misplacing those
// writes.
static_assert(offsetof(lathe, nx) == offsetof(extrude, ny) && offsetof(lathe, path) == offsetof(extrude, path) &&
              sizeof(lathe) == sizeof(extrude));
// A null self stays null through the cast and is caught by the check in the extrude constructor.
void C1__v__PZ5lathe(lathe* self) { C1__v__PZ7extrude(reinterpret_cast<extrude*>(self)); }

// The cast relies on PRIMITIVE being the first member of each kind, which a new kind must keep.
// Taking &self->base would not work for PRIMITIVE itself, whose base is a MESH_3D.
#define QUOREL_PRIMITIVE_DESTRUCTOR(name, record) \
    void name(record* self) {                     \
        if (self) primitive_destroy(reinterpret_cast<PRIMITIVE*>(self)); \
    }
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ9PRIMITIVE, PRIMITIVE)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ3box, box)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ4cone, cone)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ8cylinder, cylinder)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ5torus, torus)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ4gear, gear)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ5plane, plane)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ7extrude, extrude)
QUOREL_PRIMITIVE_DESTRUCTOR(D1__v__PZ5lathe, lathe)
#undef QUOREL_PRIMITIVE_DESTRUCTOR

#define QUOREL_PRIMITIVE_SETTER(name, record) \
    void name(record* self) {                 \
        if (self) primitive_mark_dirty(reinterpret_cast<PRIMITIVE*>(self)); \
    }
QUOREL_PRIMITIVE_SETTER(on_set_nx__v__PZ3box, box)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ3box, box)
QUOREL_PRIMITIVE_SETTER(on_set_nz__v__PZ3box, box)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ4cone, cone)
QUOREL_PRIMITIVE_SETTER(on_set_bottom_radius__v__PZ4cone, cone)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ8cylinder, cylinder)
QUOREL_PRIMITIVE_SETTER(on_set_top_radius__v__PZ8cylinder, cylinder)
QUOREL_PRIMITIVE_SETTER(on_set_bottom_radius__v__PZ8cylinder, cylinder)
QUOREL_PRIMITIVE_SETTER(on_set_nx__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_SETTER(on_set_x_radius__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_SETTER(on_set_y_radius__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_SETTER(on_set_z_radius__v__PZ6sphere, sphere)
QUOREL_PRIMITIVE_SETTER(on_set_nx__v__PZ5torus, torus)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ5torus, torus)
QUOREL_PRIMITIVE_SETTER(on_set_inner_radius__v__PZ5torus, torus)
QUOREL_PRIMITIVE_SETTER(on_set_outer_radius__v__PZ5torus, torus)
QUOREL_PRIMITIVE_SETTER(on_set_inner_radius__v__PZ4gear, gear)
QUOREL_PRIMITIVE_SETTER(on_set_outer_radius__v__PZ4gear, gear)
QUOREL_PRIMITIVE_SETTER(on_set_tooth_depth__v__PZ4gear, gear)
QUOREL_PRIMITIVE_SETTER(on_set_teeth__v__PZ4gear, gear)
QUOREL_PRIMITIVE_SETTER(on_set_nx__v__PZ5plane, plane)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ5plane, plane)
QUOREL_PRIMITIVE_SETTER(on_set_ny__v__PZ7extrude, extrude)
QUOREL_PRIMITIVE_SETTER(on_set_path__v__PZ7extrude, extrude)
QUOREL_PRIMITIVE_SETTER(on_set_nx__v__PZ5lathe, lathe)
QUOREL_PRIMITIVE_SETTER(on_set_path__v__PZ5lathe, lathe)
#undef QUOREL_PRIMITIVE_SETTER

}  // extern "C"
