// audio_blocker_3d: an invisible box that stands in the way of 3D sound. On its first draw it builds
// the box from (0, 0, 0) to its size as six double-sided quads of the audio kit's occlusion geometry,
// with the occlusion values it has then; every draw moves that geometry to where the object stands in
// the world. The kit keeps the polygons and their place (it does not attenuate by them yet).
//
// Invariants: GEOMETRY is null until a draw built it, then the kit's geometry for the rest of the
// audio system's life (the kit frees it when it closes); size and occlusion are read only while it
// is built. MODEL is kept for compiled programs and never used. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/visual/visual_records.h"

struct audio_blocker_3d {
    visobj_3d base;
    float direct_occlusion;
    float reverb_occlusion;
    void* GEOMETRY;  // audiokit::Geometry
    void* MODEL;
};

static_assert(offsetof(audio_blocker_3d, direct_occlusion) == sizeof(visobj_3d));

// The draw step: builds the geometry when there is none (logging "FMOD_System_CreateGeometry failed,
// res=%d" or "FMOD_Geometry_AddPolygon failed, res=%d" at WARN and answering -1 on failure; the
// quads added so far stay), then sets its position to the object's local (0, 0, 0) in the world
// (logging "FMOD_Geometry_SetPosition failed, res=%d" and answering -1 on failure). Answers 0 when
// all went well; the object has nothing to draw either way.
int32_t audio_blocker_3d_draw_step(object* self);

extern "C" {
// visobj_3d construction, both occlusions 1.0, no geometry, and the draw step above.
void C1__v__PZ16audio_blocker_3d(audio_blocker_3d* self);
// The visual object's destruction; the geometry stays with the kit.
void D1__v__PZ16audio_blocker_3d(audio_blocker_3d* self);
}
