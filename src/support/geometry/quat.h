// Quaternion helpers and the natives of the script class `quat` (x, y, z, w; w the scalar part).
//
// Products, normalisation and conversions run in extended precision and store real32 components.
// Natives take their operands by address; new values come from the collector (null when allocation
// fails); arguments must not be null except for !.
#pragma once

#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

// out = q ⊗ p, the Hamilton product with q on the left. out may be the same storage as p or q.
quat* quat_multiply(const quat* p, quat* out, const quat* q);
// In place: s = x² + y² + z² + w² rounded to real32; unchanged when s is 0, else every component
// times 1/√s (rounded to real32).
void quat_normalize(quat* q);
// The rotation about x, then y, then z by the angles in radians, normalised.
void quat_from_euler(quat* q, float ax, float ay, float az);
// The angles (radians) about x, y and z that quat_from_euler turns back into q (ZYX order):
// x = atan2(2(yz + xw), w² − x² − y² + z²), y = asin(2(wy − xz)) for q scaled to unit length (as an
// arc tangent, exact at ±90°), z = atan2(2(xy + zw), w² + x² − y² − z²).
vec3 quat_to_euler(const quat* q);
// Spherical interpolation from a to b by t (the shorter way round), not normalised; linear weights
// when the two are within 1e-6 of parallel. out may be the same storage as a or b.
void quat_slerp(quat* out, const quat* a, const quat* b, float t);
// The rotation matrix of q (row vectors), translation 0, identity flag 0.
void quat_to_mat4(const quat* q, mat4* out);
// The normalised rotation of the upper 3×3 part of m (trace method), read as a column-vector rotation:
// for a matrix made by quat_to_mat4 (row vectors) the result is the conjugate of its quaternion.
quat quat_from_matrix(const mat4* m);

extern "C" {
// "quat".
string* typeof__PZ6string__PZ4quat(const quat* a);
// All four components equal / not.
bool eq__b__PZ4quatPZ4quat(const quat* a, const quat* b);
bool ne__b__PZ4quatPZ4quat(const quat* a, const quat* b);
// New a + b, a − b (a + (−b)), −a, per component.
quat* pl__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b);
quat* mi__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b);
quat* ng__PZ4quat__PZ4quat(const quat* a);
// a += b, a −= b per component; a = b.
void pL__v__PZ4quatPZ4quat(quat* a, const quat* b);
void mI__v__PZ4quatPZ4quat(quat* a, const quat* b);
void aS__v__PZ4quatPZ4quat(quat* a, const quat* b);
// a × b is the new quaternion b ⊗ a; a ×= b stores a ⊗ b into a (the opposite order).
quat* ml__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b);
void mL__v__PZ4quatPZ4quat(quat* a, const quat* b);
// True when a is null.
bool nt__b__PZ4quat(const quat* a);
// quat_normalize.
void normalize__v__PZ4quat(quat* a);
// In place: the conjugate (x, y, z negated); the inverse of a unit quaternion.
void inverse__v__PZ4quat(quat* a);
// a = quat_from_euler of the three angles (radians) held in b.
void aS__v__PZ4quatPZ4vec3(quat* a, const vec3* b);
// a = quat_from_matrix (b).
void aS__v__PZ4quatPZ4mat4(quat* a, const mat4* b);
}
