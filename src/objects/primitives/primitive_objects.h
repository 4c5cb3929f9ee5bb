// The generated meshes: the abstract PRIMITIVE and its kinds box, cone, cylinder, sphere, torus, gear,
// plane, extrude and lathe. Each kind keeps the parameters of one generator of the model code and
// regenerates its model in its draw step when a parameter or the tested size component changed.
//
// Invariants:
// - MODEL is null until the first draw step of a generating kind; from then on it is a model made for
//   this object alone and kept by mesh_hold_model, and the object's mesh component list borrows that
//   model's components. The list and the model are replaced together, so the list never names
//   components of a freed model.
// - After a draw step of a generating kind, dirty is false and native holds the size components the
//   model was generated for (box, torus: all three; cone, cylinder: y; gear: x; sphere: the extent
//   of the generated vertices).
// - plane, extrude and lathe generate nothing: they keep the draw step of PRIMITIVE.
// Every export accepts a null object and then does nothing (or answers -1). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "objects/meshes/mesh_objects.h"

struct PRIMITIVE {
    MESH_3D base;
    vec3 uv_scale;
    bool solid;  // cones and cylinders get their caps
};

struct box {
    PRIMITIVE base;
    int32_t nx, ny, nz;  // segments along x, y and z
};

struct cone {
    PRIMITIVE base;
    int32_t ny;  // segments around
    float bottom_radius;
};

struct cylinder {
    PRIMITIVE base;
    int32_t ny;        // segments around
    float top_radius;  // kept for scripts; both ends are drawn with bottom_radius
    float bottom_radius;
};

struct sphere {
    PRIMITIVE base;
    int32_t nx, ny;
    float x_radius, y_radius, z_radius;
};

struct torus {
    PRIMITIVE base;
    int32_t nx, ny;
    float inner_radius, outer_radius;
};

struct gear {
    PRIMITIVE base;
    float inner_radius, outer_radius, tooth_depth;
    int32_t teeth;
};

struct plane {
    PRIMITIVE base;
    int32_t nx, ny;
};

struct extrude {
    PRIMITIVE base;
    int32_t ny;
    object* path;  // a path_2d or null
};

struct lathe {
    PRIMITIVE base;
    int32_t nx;
    object* path;  // a path_2d or null
};

static_assert(std::is_standard_layout_v<PRIMITIVE> && std::is_standard_layout_v<box> &&
              std::is_standard_layout_v<extrude>);
static_assert(offsetof(PRIMITIVE, uv_scale) == sizeof(MESH_3D) && offsetof(box, nx) == sizeof(PRIMITIVE) &&
              offsetof(extrude, path) % alignof(object*) == 0);

// Draw steps installed as RENDER_CALLBACK; 0 (the components are drawn).
// PRIMITIVE, plane, extrude, lathe: nothing to bring up to date.
int32_t primitive_render_as_is(object* self);
// The generating kinds: regenerate MODEL when needed (see the invariants) and draw its components.
int32_t box_render(object* self);
int32_t cone_render(object* self);
int32_t cylinder_render(object* self);
int32_t sphere_render(object* self);
int32_t torus_render(object* self);
int32_t gear_render(object* self);

extern "C" {
// The mesh_3d construction, uv_scale (1, 1, 1), solid true, then the kind's defaults (box: 2 x 2 x 2
// segments, size (1, 1, 1); cone: 16 segments, bottom radius 0.5, height 1; cylinder: 16 segments,
// radii 0.5, height 1; sphere: 16 x 16, radii 0.5; torus: 16 x 16, radii 0.15 and 0.35; gear: radii
// 0.2 and 0.5, tooth depth 0.1, 16 teeth, width 0.25; plane: 2 x 2; extrude, lathe: 16, no path) and
// its draw step.
void C1__v__PZ9PRIMITIVE(PRIMITIVE* self);
void C1__v__PZ3box(box* self);
void C1__v__PZ4cone(cone* self);
void C1__v__PZ8cylinder(cylinder* self);
void C1__v__PZ6sphere(sphere* self);
void C1__v__PZ5torus(torus* self);
void C1__v__PZ4gear(gear* self);
void C1__v__PZ5plane(plane* self);
void C1__v__PZ7extrude(extrude* self);
void C1__v__PZ5lathe(lathe* self);
// Release the mesh component list, then drop the model (the mesh_3d destruction).
void D1__v__PZ9PRIMITIVE(PRIMITIVE* self);
void D1__v__PZ3box(box* self);
void D1__v__PZ4cone(cone* self);
void D1__v__PZ8cylinder(cylinder* self);
void D1__v__PZ6sphere(sphere* self);
void D1__v__PZ5torus(torus* self);
void D1__v__PZ4gear(gear* self);
void D1__v__PZ5plane(plane* self);
void D1__v__PZ7extrude(extrude* self);
void D1__v__PZ5lathe(lathe* self);
// The members' setters: each marks the object dirty, so the next draw step regenerates.
void on_set_nx__v__PZ3box(box* self);
void on_set_ny__v__PZ3box(box* self);
void on_set_nz__v__PZ3box(box* self);
void on_set_ny__v__PZ4cone(cone* self);
void on_set_bottom_radius__v__PZ4cone(cone* self);
void on_set_ny__v__PZ8cylinder(cylinder* self);
void on_set_top_radius__v__PZ8cylinder(cylinder* self);
void on_set_bottom_radius__v__PZ8cylinder(cylinder* self);
void on_set_nx__v__PZ6sphere(sphere* self);
void on_set_ny__v__PZ6sphere(sphere* self);
void on_set_x_radius__v__PZ6sphere(sphere* self);
void on_set_y_radius__v__PZ6sphere(sphere* self);
void on_set_z_radius__v__PZ6sphere(sphere* self);
void on_set_nx__v__PZ5torus(torus* self);
void on_set_ny__v__PZ5torus(torus* self);
void on_set_inner_radius__v__PZ5torus(torus* self);
void on_set_outer_radius__v__PZ5torus(torus* self);
void on_set_inner_radius__v__PZ4gear(gear* self);
void on_set_outer_radius__v__PZ4gear(gear* self);
void on_set_tooth_depth__v__PZ4gear(gear* self);
void on_set_teeth__v__PZ4gear(gear* self);
void on_set_nx__v__PZ5plane(plane* self);
void on_set_ny__v__PZ5plane(plane* self);
void on_set_ny__v__PZ7extrude(extrude* self);
void on_set_path__v__PZ7extrude(extrude* self);
void on_set_nx__v__PZ5lathe(lathe* self);
void on_set_path__v__PZ5lathe(lathe* self);
}
