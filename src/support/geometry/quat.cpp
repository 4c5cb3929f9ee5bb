// Quaternion arithmetic and the quat natives.
#include "support/geometry/quat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/core/gc.h"
#include "support/geometry/vector.h"

namespace {

using Extended = long double;

// Only the total size is checked here. The casts below also need both records to hold x, y, z, w
// as floats in that same order, so a change to either layout must be made in both.
static_assert(sizeof(quat) == sizeof(vec4), "quat shares the vec4 natives");

const vec4* as_vec4(const quat* q) { return reinterpret_cast<const vec4*>(q); }
vec4* as_vec4(quat* q) { return reinterpret_cast<vec4*>(q); }

// The value is complete before the allocation, so callers compute from their operands first and
// nothing is read from them afterwards. A failed allocation comes back as null.
quat* new_quat(const quat& value) {
    auto* q = static_cast<quat*>(gc_alloc(sizeof(quat), __FILE__, __LINE__));
    if (q) *q = value;
    return q;
}

float to_real32(Extended x) { return static_cast<float>(x); }

}  // namespace

// For p = (1, 0, 0, 0) and q = (0, 1, 0, 0) only the last term of r.z is non-zero, giving (0, 0,
// -1, 0): j times i is -k, which shows that q is the left factor.
quat* quat_multiply(const quat* p, quat* out, const quat* q) {
    // All four components are gathered here before out is written. Each one reads every component
    // of p and q, so writing straight into out would corrupt the later ones when out is p or q, as
    // in the in-place product below.
    quat r;
    // Widening the first factor of each term makes the whole sum run in extended precision, so
    // each component is rounded once.
    r.w = to_real32(Extended(q->w) * p->w - Extended(q->x) * p->x - Extended(q->y) * p->y - Extended(q->z) * p->z);
    r.x = to_real32(Extended(p->w) * q->x + Extended(q->w) * p->x + Extended(q->y) * p->z - Extended(p->y) * q->z);
    r.y = to_real32(Extended(p->w) * q->y + Extended(q->w) * p->y + Extended(q->z) * p->x - Extended(p->z) * q->x);
    r.z = to_real32(Extended(p->w) * q->z + Extended(q->w) * p->z + Extended(p->y) * q->x - Extended(q->y) * p->x);
    *out = r;
    return out;
}

void quat_normalize(quat* q) { normalize__v__PZ4vec4(as_vec4(q)); }

void quat_from_euler(quat* q, float ax, float ay, float az) {
    // Half angles are used because a quaternion holds the sine and cosine of half the turn: ax =
    // π/2 with the other angles 0 gives x = w = sin(π/4) ≈ 0.7071.
    Extended sx = std::sin(Extended(ax) / 2), cx = std::cos(Extended(ax) / 2);
    Extended sy = std::sin(Extended(ay) / 2), cy = std::cos(Extended(ay) / 2);
    Extended sz = std::sin(Extended(az) / 2), cz = std::cos(Extended(az) / 2);
    q->x = to_real32(cz * cy * sx - sy * sz * cx);
    q->y = to_real32(cx * cz * sy + sx * cy * sz);
    q->z = to_real32(cx * cy * sz - sx * cz * sy);
    q->w = to_real32(sx * sy * sz + cz * cy * cx);
    // The formula yields unit length except for the rounding of the four stores, which this step
    // evens out.
    quat_normalize(q);
}

vec3 quat_to_euler(const quat* q) {
    Extended x = q->x, y = q->y, z = q->z, w = q->w;
    // The pitch is asin of the sine over the squared length, taken as an arc tangent: that stays
    // exact at a right angle (where asin turns one rounding step of the sine into 1e-4 radians) and
    // never sees a sine past 1.
    Extended norm = x * x + y * y + z * z + w * w;
    // Sine, cosine and norm all grow with the squared length of q, so their ratio does not depend
    // on it: doubling q multiplies each by 4 and leaves the angle as it was.
    Extended sine = 2 * (w * y - x * z);
    // Rounding can push the difference slightly below 0 near a right angle, and the clamp keeps
    // the square root from giving NaN. The root is never negative, so the pitch stays within ±90°.
    Extended cosine = std::sqrt(std::max(norm * norm - sine * sine, Extended(0)));
    return vec3{to_real32(std::atan2(2 * (y * z + x * w), w * w - x * x - y * y + z * z)),
                to_real32(std::atan2(sine, cosine)),
                to_real32(std::atan2(2 * (x * y + z * w), w * w + x * x - y * y - z * z))};
}

// The weights assume that a and b have unit length, since their dot product is taken as the cosine
// of the angle between them.
void quat_slerp(quat* out, const quat* a, const quat* b, float t) {
    float d = dot_product__f__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b));
    float k = std::fabs(d);
    Extended wa, wb;
    // Dividing by sin(theta) breaks down as theta nears 0. This branch also takes a k that
    // rounding has lifted above 1, which acos could not accept.
    if (1 - k < 1e-6f) {
        wa = 1 - Extended(t);
        wb = t;
    } else {
        Extended theta = std::acos(Extended(k));
        Extended sin_theta = std::sin(theta);
        // For perpendicular inputs and t = 0.5, theta is π/2 and both weights are sin(π/4) / 1 ≈
        // 0.7071.
        wa = std::sin((1 - Extended(t)) * theta) / sin_theta;
        wb = std::sin(Extended(t) * theta) / sin_theta;
    }
    // q and -q are the same rotation, so flipping the sign of b's weight picks the nearer of the
    // two. With b = -a, k is 1 and the weights are 1 - t and -t, which gives a back for every t.
    if (d < 0) wb = -wb;
    quat r;
    r.x = to_real32(wa * a->x + wb * b->x);
    r.y = to_real32(wa * a->y + wb * b->y);
    r.z = to_real32(wa * a->z + wb * b->z);
    r.w = to_real32(wa * a->w + wb * b->w);
    *out = r;
}

void quat_to_mat4(const quat* q, mat4* out) {
    Extended x = q->x, y = q->y, z = q->z, w = q->w;
    float* m = out->m;
    // The 1 - 2(...) form holds only for a unit q. A quarter turn about z, (0, 0, 0.7071, 0.7071),
    // gives m[0] = 0 and m[1] = 1, so the row vector (1, 0, 0) moves to (0, 1, 0).
    m[0] = to_real32(1 - 2 * (z * z + y * y));
    m[1] = to_real32(2 * x * y + 2 * z * w);
    m[2] = to_real32(2 * x * z - 2 * y * w);
    m[3] = 0;
    m[4] = to_real32(2 * x * y - 2 * z * w);
    m[5] = to_real32(1 - 2 * (z * z + x * x));
    m[6] = to_real32(2 * y * z + 2 * x * w);
    m[7] = 0;
    m[8] = to_real32(2 * y * w + 2 * x * z);
    m[9] = to_real32(2 * y * z - 2 * x * w);
    m[10] = to_real32(1 - 2 * (y * y + x * x));
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
    // The flag stays 0 even when q is the identity rotation, because nothing here tests for that
    // case.
    out->identity = 0;
}

quat quat_from_matrix(const mat4* matrix) {
    const float* m = matrix->m;
    quat q;
    // For a rotation matrix this is 4w², so it falls to 0 at a half turn.
    float d = to_real32(Extended(m[0]) + m[5] + m[10] + 1);
    if (d > 0) {
        // s is 4w here, hence w = s / 4 and the other components are differences of mirrored
        // elements over s. A matrix with m[1] = 1, m[4] = -1, m[10] = 1 and zeros elsewhere in the
        // 3×3 part gives d = 2, s ≈ 2.828, z ≈ -0.7071 and w ≈ 0.7071.
        float s = to_real32(2 * std::sqrt(Extended(d)));
        q = {to_real32((Extended(m[9]) - m[6]) / s), to_real32((Extended(m[2]) - m[8]) / s),
             to_real32((Extended(m[4]) - m[1]) / s), to_real32(Extended(s) / 4)};
    } else if (m[0] > m[5] && m[0] > m[10]) {
        // With w at or near 0, the largest diagonal element picks the component to divide by,
        // which keeps s well away from 0. The diagonal 1, -1, -1 gives d = 0, s = 4 and x = 1.
        float s = to_real32(2 * std::sqrt(Extended(m[0]) + 1 - m[5] - m[10]));
        q = {to_real32(Extended(s) / 4), to_real32((Extended(m[4]) + m[1]) / s),
             to_real32((Extended(m[8]) + m[2]) / s), to_real32((Extended(m[9]) - m[6]) / s)};
    } else if (m[5] > m[10]) {
        // Here s is 4y. A tie between m[0] and m[5] above m[10] also lands here, because the test
        // before it is strict.
        float s = to_real32(2 * std::sqrt(Extended(m[5]) + 1 - m[0] - m[10]));
        q = {to_real32((Extended(m[4]) + m[1]) / s), to_real32(Extended(s) / 4),
             to_real32((Extended(m[9]) + m[6]) / s), to_real32((Extended(m[2]) - m[8]) / s)};
    } else {
        float s = to_real32(2 * std::sqrt(Extended(m[10]) + 1 - m[0] - m[5]));
        q = {to_real32((Extended(m[8]) + m[2]) / s), to_real32((Extended(m[9]) + m[6]) / s),
             to_real32(Extended(s) / 4), to_real32((Extended(m[4]) - m[1]) / s)};
    }
    quat_normalize(&q);
    return q;
}

extern "C" {

string* typeof__PZ6string__PZ4quat(const quat*) { return string_from_utf8("quat"); }

// Components are compared, not rotations: q and -q are unequal although they turn alike.
bool eq__b__PZ4quatPZ4quat(const quat* a, const quat* b) { return eq__b__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b)); }

bool ne__b__PZ4quatPZ4quat(const quat* a, const quat* b) { return !eq__b__PZ4quatPZ4quat(a, b); }

quat* pl__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b) {
    return reinterpret_cast<quat*>(pl__PZ4vec4__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b)));
}

quat* mi__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b) {
    return new_quat({a->x + -b->x, a->y + -b->y, a->z + -b->z, a->w + -b->w});
}

quat* ng__PZ4quat__PZ4quat(const quat* a) { return reinterpret_cast<quat*>(ng__PZ4vec4__PZ4vec4(as_vec4(a))); }

void pL__v__PZ4quatPZ4quat(quat* a, const quat* b) { pL__v__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b)); }

void mI__v__PZ4quatPZ4quat(quat* a, const quat* b) { mI__v__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b)); }

void aS__v__PZ4quatPZ4quat(quat* a, const quat* b) { aS__v__PZ4vec4PZ4vec4(as_vec4(a), as_vec4(b)); }

quat* ml__PZ4quat__PZ4quatPZ4quat(const quat* a, const quat* b) {
    quat product;
    quat_multiply(a, &product, b);
    return new_quat(product);
}

// a serves as both the output and the left factor. For a = i and b = j this stores k, while the
// allocating product above returns -k.
void mL__v__PZ4quatPZ4quat(quat* a, const quat* b) { quat_multiply(b, a, a); }

bool nt__b__PZ4quat(const quat* a) { return a == nullptr; }

void normalize__v__PZ4quat(quat* a) { quat_normalize(a); }

// There is no division by the squared length, so the quaternion has to be normalised beforehand if
// the result is to undo its rotation.
void inverse__v__PZ4quat(quat* a) {
    a->x = -a->x;
    a->y = -a->y;
    a->z = -a->z;
}

void aS__v__PZ4quatPZ4vec3(quat* a, const vec3* b) { quat_from_euler(a, b->x, b->y, b->z); }

void aS__v__PZ4quatPZ4mat4(quat* a, const mat4* b) { *a = quat_from_matrix(b); }

}  // extern "C"
