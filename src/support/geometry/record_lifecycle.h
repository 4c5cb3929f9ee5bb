// The constructors and destructors of the skeleton, key-frame and mesh records that need no work,
// and the type name of the mesh component record.
//
// These records hold no resources of their own (what they point to belongs to the model or motion
// that made them), so their constructors and destructors are empty. The mesh component is declared
// here only by address: its record (which embeds a material) belongs to the scene code.
#pragma once

#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

extern "C" {
// Do nothing: the records are zeroed by their allocation and own nothing.
void C1__v__PZ4bone(bone* a);
void D1__v__PZ4bone(bone* a);
void C1__v__PZ11bone_weight(bone_weight* a);
void D1__v__PZ11bone_weight(bone_weight* a);
void D1__v__PZ10vec3_track(vec3_track* a);
void D1__v__PZ10quat_track(quat_track* a);
void D1__v__PZ14mesh_component(void* component);
// "mesh_component".
string* typeof__PZ6string__PZ14mesh_component(const void* component);
}
