// Matrix builders, point transforms and inverses for the visual objects and their passes.
#include "support/geometry/visual_matrix.h"

#include <cmath>
#include <cstring>

#include "support/geometry/matrix.h"
#include "support/geometry/quat.h"
#include "support/geometry/vector.h"

namespace {

// Builds transforms from a few primitives and applies or inverts them, all in the row-vector
// layout the header sets out. The translation, scaling and rotation builders start from the
// flagged identity, overwrite a few elements and drop the flag. The two local-transform functions
// chain those matrices through mat4_then, whose first argument acts on the point first, so the
// order of the calls is the order of the moves. Nothing keeps state between calls, and the local
// transforms turn degrees into the radians the rotations take with this factor.
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// Clears the whole struct, so the identity flag starts at 0 along with the elements.
mat4 zero_matrix() {
    mat4 m;
    std::memset(&m, 0, sizeof m);
    return m;
}

vec3 normalised(vec3 v) {
    vec3_normalize(&v);
    return v;
}

}  // namespace

vec3 vec3_cross(const vec3& a, const vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float vec3_dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

mat4 mat4_identity() {
    mat4 m = zero_matrix();
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    // Any builder that changes an element after this has to drop the flag again, or the matrix
    // would still claim to be the identity.
    m.identity = 1;
    return m;
}

mat4 mat4_translation(float x, float y, float z) {
    mat4 m = mat4_identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    m.identity = 0;
    return m;
}

mat4 mat4_scaling(float x, float y, float z) {
    mat4 m = mat4_identity();
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    m.identity = 0;
    return m;
}

mat4 mat4_rotation_x(float radians) {
    mat4 m = mat4_identity();
    float c = std::cos(radians), s = std::sin(radians);
    m.m[5] = c;
    m.m[6] = s;
    m.m[9] = -s;
    m.m[10] = c;
    m.identity = 0;
    return m;
}

// The sine signs sit the other way round from the x and z rotations because a positive angle turns
// +z towards +x: at a quarter turn (0, 0, 1) becomes (1, 0, 0).
mat4 mat4_rotation_y(float radians) {
    mat4 m = mat4_identity();
    float c = std::cos(radians), s = std::sin(radians);
    m.m[0] = c;
    m.m[2] = -s;
    m.m[8] = s;
    m.m[10] = c;
    m.identity = 0;
    return m;
}

mat4 mat4_rotation_z(float radians) {
    mat4 m = mat4_identity();
    float c = std::cos(radians), s = std::sin(radians);
    m.m[0] = c;
    m.m[1] = s;
    m.m[4] = -s;
    m.m[5] = c;
    m.identity = 0;
    return m;
}

mat4 mat4_then(const mat4& a, const mat4& b) {
    // Local copies leave a and b unchanged, and the separate result lets a caller assign it over
    // its own argument, as the chains below do with m.
    mat4 first = a, second = b, out;
    mat4_product(&second, &out, &first);
    return out;
}

vec3* mat4_transform_point(const mat4* m, vec3* p) {
    const float* e = m->m;
    // All three sums need the old coordinates, so they read a copy while p is overwritten.
    vec3 v = *p;
    p->x = e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12];
    p->y = e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13];
    p->z = e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14];
    return p;
}

void mat4_rotate_vector(const mat4* m, vec3* v) {
    const float* e = m->m;
    vec3 u = *v;
    v->x = e[0] * u.x + e[4] * u.y + e[8] * u.z;
    v->y = e[1] * u.x + e[5] * u.y + e[9] * u.z;
    v->z = e[2] * u.x + e[6] * u.y + e[10] * u.z;
}

vec4 mat4_transform_vec4(const mat4& m, const vec3& p) {
    const float* e = m.m;
    return {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
            e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14], e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15]};
}

// Inverts the 3×3 block through its cofactors, then derives the translation. For a scale of 2
// followed by a move of 10 in x, d = 8 and c00 = 4, so b[0] = 0.5 and b[12] = -5, which takes 12
// back to 1. The result is gathered in b before out is written, so out may be m itself.
void mat4_inverse_affine(const mat4* m, mat4* out) {
    const float* a = m->m;
    float b[16];
    // Cofactors of the 3×3 block (rows 0-2, columns 0-2).
    float c00 = a[5] * a[10] - a[6] * a[9];
    float c01 = a[6] * a[8] - a[4] * a[10];
    float c02 = a[4] * a[9] - a[5] * a[8];
    float d = a[0] * c00 + a[1] * c01 + a[2] * c02;
    float s = 1.0f / d;
    b[0] = s * c00;
    b[1] = s * (a[2] * a[9] - a[1] * a[10]);
    b[2] = s * (a[1] * a[6] - a[2] * a[5]);
    b[4] = s * c01;
    b[5] = s * (a[0] * a[10] - a[2] * a[8]);
    b[6] = s * (a[2] * a[4] - a[0] * a[6]);
    b[8] = s * c02;
    b[9] = s * (a[1] * a[8] - a[0] * a[9]);
    b[10] = s * (a[0] * a[5] - a[1] * a[4]);
    b[3] = b[7] = b[11] = 0;
    b[15] = 1;
    // Needs the finished 3×3 part of b: the new translation is the old one sent through the
    // inverted block and negated.
    for (int j = 0; j < 3; ++j) b[12 + j] = -(a[12] * b[j] + a[13] * b[4 + j] + a[14] * b[8 + j]);
    std::memcpy(out->m, b, sizeof b);
    out->identity = 0;
}

// Fills inv with the transposed cofactors and divides by the determinant at the end. Since out is
// written only after the last read of m, the two may be the same matrix.
bool mat4_inverse_general(const mat4* m, mat4* out) {
    const float* a = m->m;
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along row 0 with cofactors already computed. For a diagonal of 2, 4, 5, 1, inv[0] =
    // 20 and det = 40, so out's first element is 0.5.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0) return false;
    for (int i = 0; i < 16; ++i) out->m[i] = static_cast<float>(inv[i] / det);
    out->identity = 0;
    return true;
}

// The third axis points from the target back to the eye, so what the camera looks at lands on
// negative z: eye (0, 0, 5) looking at the origin gives m[14] = -5. The eye must differ from the
// target and up must not be parallel to the view line, or a vector of length 0 is normalised.
mat4 mat4_look_at(const vec3& eye, const vec3& target, const vec3& up) {
    vec3 f = normalised({eye.x - target.x, eye.y - target.y, eye.z - target.z});
    vec3 s = normalised(vec3_cross(up, f));
    // f and s are perpendicular unit vectors, so their cross product already has length 1.
    vec3 u = vec3_cross(f, s);
    mat4 m = mat4_identity();
    const vec3 axes[3] = {s, u, f};
    for (int c = 0; c < 3; ++c) {
        m.m[c] = axes[c].x;
        m.m[4 + c] = axes[c].y;
        m.m[8 + c] = axes[c].z;
        m.m[12 + c] = -vec3_dot(axes[c], eye);
    }
    m.identity = 0;
    return m;
}

mat4 visual_local_matrix_2d(const vec2& origin, const vec2& scale, const vec2& skew, float angle_degrees,
                            const vec2& position) {
    // Most objects are only placed: their transform is the move alone, which the chain below also
    // answers after testing each of its identity factors element by element. The same elements
    // come out (a zero position keeps the chain's move by -origin, whose zeros may be negative).
    if (origin.x == 0 && origin.y == 0 && scale.x == 1 && scale.y == 1 && skew.x == 0 && skew.y == 0 &&
        angle_degrees == 0) {
        if (position.x == 0 && position.y == 0) return mat4_translation(-origin.x, -origin.y, 0);
        return mat4_translation(position.x, position.y, 0);
    }
    mat4 k = mat4_scaling(scale.x, scale.y, 1);
    // The skew terms are added beside the scale, not multiplied by it: with scale (2, 1) and skew
    // (0.5, 0), the point (1, 2) goes to (3, 2).
    k.m[1] = skew.y;
    k.m[4] = skew.x;
    // Moving by -origin first makes the origin the fixed point of scale and rotation. With origin
    // (10, 0), scale 2, 90 degrees and position (100, 50), the point (10, 0) lands on (100, 50)
    // and (11, 0) on (100, 52).
    mat4 m = mat4_then(mat4_translation(-origin.x, -origin.y, 0), k);
    m = mat4_then(m, mat4_rotation_z(angle_degrees * kDegrees));
    return mat4_then(m, mat4_translation(position.x, position.y, 0));
}

mat4 visual_local_matrix_3d(const vec3& origin, const quat& orientation, const vec3& rotation_degrees,
                            const vec3& scale, const vec3& position) {
    mat4 q;
    quat_to_mat4(&orientation, &q);
    mat4 m = mat4_then(mat4_translation(-origin.x, -origin.y, -origin.z), q);
    m = mat4_then(m, mat4_rotation_z(rotation_degrees.z * kDegrees));
    m = mat4_then(m, mat4_rotation_y(rotation_degrees.y * kDegrees));
    m = mat4_then(m, mat4_rotation_x(rotation_degrees.x * kDegrees));
    // Scaling follows the rotations here, so it stretches along the outer axes, unlike the 2D
    // chain: (0, 1, 0) turned 90 degrees about z and scaled by (2, 1, 1) ends at (-2, 0, 0), where
    // the 2D order gives (-1, 0).
    m = mat4_then(m, mat4_scaling(scale.x, scale.y, scale.z));
    return mat4_then(m, mat4_translation(position.x, position.y, position.z));
}
