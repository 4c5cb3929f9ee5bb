// The matrix operations of the visual objects and their draw passes.
//
// Matrices are the runtime's mat4: element m[4i + j] is row i, column j; points are row vectors
// (p' = p · M) and the translation lies in m[12..14]. "a then b" below means the product in which a
// applies first to a point, which is mat4_product (b, out, a). Every builder clears the identity
// flag unless it writes the identity itself.
#pragma once

#include "support/geometry/vector_types.h"

// The cross product a × b and the dot product a · b, in single precision.
vec3 vec3_cross(const vec3& a, const vec3& b);
float vec3_dot(const vec3& a, const vec3& b);

// The identity, flagged.
mat4 mat4_identity();
// A translation by (x, y, z).
mat4 mat4_translation(float x, float y, float z);
// A scale by (x, y, z).
mat4 mat4_scaling(float x, float y, float z);
// Rotations by the angle in radians about x, y and z (a positive z angle turns +x towards +y).
mat4 mat4_rotation_x(float radians);
mat4 mat4_rotation_y(float radians);
mat4 mat4_rotation_z(float radians);
// The matrix of "a then b".
mat4 mat4_then(const mat4& a, const mat4& b);

// p := p · M with translation (w taken as 1, no divide); returns p.
vec3* mat4_transform_point(const mat4* m, vec3* p);
// v := v · M without translation.
void mat4_rotate_vector(const mat4* m, vec3* v);
// The four-component product (x, y, z, 1) · M.
vec4 mat4_transform_vec4(const mat4& m, const vec3& p);
// out := the inverse of m read as affine (last column ignored, out's last column 0, 0, 0, 1). A
// singular block gives infinities; no test is made.
void mat4_inverse_affine(const mat4* m, mat4* out);
// out := the full inverse of m; false (out unchanged) when the determinant is 0.
bool mat4_inverse_general(const mat4* m, mat4* out);
// The viewing matrix of a camera at eye looking at target with the given up direction:
// f = normalise(eye − target), s = normalise(up × f), u = f × s; columns (s, −s·eye), (u, −u·eye),
// (f, −f·eye), (0, 0, 0, 1).
mat4 mat4_look_at(const vec3& eye, const vec3& target, const vec3& up);

// The 2D local transform: move by −origin, scale and skew (skew.x in row 1 column 0, skew.y in
// row 0 column 1), rotate by angle degrees about z, move by position.
mat4 visual_local_matrix_2d(const vec2& origin, const vec2& scale, const vec2& skew, float angle_degrees,
                            const vec2& position);
// The 3D local transform: move by −origin, rotate by the orientation, by the Euler angles (degrees)
// about z, then y, then x, scale, move by position.
mat4 visual_local_matrix_3d(const vec3& origin, const quat& orientation, const vec3& rotation_degrees,
                            const vec3& scale, const vec3& position);
