// The natives of the key-frame, vertex and skeleton records: type names, constructors and copies.
//
// Copies are whole-record copies (a bone copy includes both matrices with their identity flags and
// shares the tracks, curves, links and strings it points to). Arguments must not be null.
#pragma once

#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

extern "C" {
// "vec3_track", "quat_track", "vertex", "bone", "bone_weight".
string* typeof__PZ6string__PZ10vec3_track(const vec3_track* a);
string* typeof__PZ6string__PZ10quat_track(const quat_track* a);
string* typeof__PZ6string__PZ6vertex(const vertex* a);
string* typeof__PZ6string__PZ4bone(const bone* a);
string* typeof__PZ6string__PZ11bone_weight(const bone_weight* a);

// Frame 0; the value is left as it is.
void C1__v__PZ10vec3_track(vec3_track* a);
// Frame 0 and the identity rotation.
void C1__v__PZ10quat_track(quat_track* a);
// Clears the colour (the record's last word).
void C1__v__PZ6vertex(vertex* a);

// a = b.
void aS__v__PZ10vec3_trackPZ10vec3_track(vec3_track* a, const vec3_track* b);
void aS__v__PZ10quat_trackPZ10quat_track(quat_track* a, const quat_track* b);
void aS__v__PZ6vertexPZ6vertex(vertex* a, const vertex* b);
void aS__v__PZ11bone_weightPZ11bone_weight(bone_weight* a, const bone_weight* b);
void aS__v__PZ4bonePZ4bone(bone* a, const bone* b);
}
