// Empty constructors and destructors of plain records, and the mesh component's type name.
#include "support/geometry/record_lifecycle.h"

extern "C" {

void C1__v__PZ4bone(bone*) {}
void D1__v__PZ4bone(bone*) {}
void C1__v__PZ11bone_weight(bone_weight*) {}
void D1__v__PZ11bone_weight(bone_weight*) {}
void D1__v__PZ10vec3_track(vec3_track*) {}
void D1__v__PZ10quat_track(quat_track*) {}
void D1__v__PZ14mesh_component(void*) {}

string* typeof__PZ6string__PZ14mesh_component(const void*) { return string_from_utf8("mesh_component"); }

}  // extern "C"
