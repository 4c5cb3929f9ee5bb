// sky_dome: a textured dome of latitude rings around the viewer, built directly into one mesh
// component that the object owns, with the picture of `filename` on a texture of its own.
//
// Invariants:
// - After a draw step the object has either one owned triangle-list component of
//   (nx + 1)(ny + 1) vertices and nx(2ny - 1) x 3 indices, or (when the counts are refused: nx or ny
//   below 1, or more vertices than 16-bit indices address) no component at all.
// - The dome's texture is held beside the object (a texture_2d record owned by this module, keyed
//   by the object) and lives until the next rebuild with another file name or the destructor; the
//   component's first texture slot is a copy of its texture record.
// - texture_amount stays in [0, 1] and sphere_amount in [0, 2] once the object was drawn.
// Every export accepts a null object and then does nothing (or answers -1). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/visual/visual_records.h"

struct sky_dome {
    visobj_3d base;
    string* filename;      // the picture, or null for an untextured dome
    int32_t nx;            // segments around
    int32_t ny;            // rings from the top
    float radius;
    float texture_amount;  // how much of the picture's height the dome shows
    float sphere_amount;   // 1: a hemisphere, 2: a full sphere
};

static_assert(offsetof(sky_dome, filename) == sizeof(visobj_3d));

// Writes the dome's vertices and indices into the component, which must hold exactly the counts
// sky_dome_mesh_counts gives; radius, segment counts and amounts as given (amounts already clamped).
void sky_dome_write_mesh(mesh_component* c, int32_t nx, int32_t ny, float radius, float texture_amount,
                         float sphere_amount);
// The vertex and index counts of a dome of nx x ny segments; false when no dome of that many
// segments can be built (nx or ny below 1, or more than 65,535 vertices).
bool sky_dome_mesh_counts(int32_t nx, int32_t ny, int32_t* vertex_count, int32_t* index_count);
// Number of textures the domes hold now (for leak tests).
size_t sky_dome_textures_held();

// The draw step: when dirty, clamps the amounts and rebuilds the component and the texture; 0 to
// draw, -1 when the dome has no mesh.
int32_t sky_dome_render(object* self);

extern "C" {
// The visobj_3d construction, then no file, 30 x 8 segments, radius 1000, both amounts 1, dirty.
void C1__v__PZ8sky_dome(sky_dome* self);
// Frees the texture and the component.
void D1__v__PZ8sky_dome(sky_dome* self);
// The setters of every member: they mark the dome dirty.
void on_set_filename__v__PZ8sky_dome(sky_dome* self);
void on_set_nx__v__PZ8sky_dome(sky_dome* self);
void on_set_ny__v__PZ8sky_dome(sky_dome* self);
void on_set_radius__v__PZ8sky_dome(sky_dome* self);
void on_set_texture_amount__v__PZ8sky_dome(sky_dome* self);
void on_set_sphere_amount__v__PZ8sky_dome(sky_dome* self);
}
