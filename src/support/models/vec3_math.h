// The few vec3 operations the model code needs on plain values (real32 throughout).
#pragma once

#include <cmath>

#include "support/geometry/vector_types.h"

inline vec3 v3_add(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 v3_sub(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 v3_scale(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float v3_dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3 v3_cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float v3_length(vec3 a) { return std::sqrt(v3_dot(a, a)); }
// a divided by its length; a itself when its squared length is 0.
inline vec3 v3_normalized(vec3 a) {
    float s = v3_dot(a, a);
    return s != 0.0f ? v3_scale(a, 1.0f / std::sqrt(s)) : a;
}
