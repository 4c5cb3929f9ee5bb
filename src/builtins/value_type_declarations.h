// The declarations of the value-like types: the skeleton records bone and bone_weight, the mesh
// component, the rotation types quat and quat_track, and the operators, conversions and constants
// of the value types color, datetime, time_unix, mat4, vec2, vec3, vec4 and vec3_track.
//
// Each entry list is in declaration order, which fixes both the record layout of the classes and
// the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per type above, in no particular order (the class table's declaration order
// decides when each runs).
std::vector<ClassDeclaration> value_type_declarations();

// Makes the colour text parser ask the current layer's registry for named colour constants.
void install_color_constant_lookup();
