// Key-frame track sampling, Bezier curve evaluation and bone pose sampling.
#include "support/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "support/geometry/quat.h"

namespace {

using Extended = long double;

// Halving a segment more often than this cannot make it flatter in real32; it only guards against
// control points (NaN, infinities) that never flatten.
constexpr int kMaxHalvings = 64;
constexpr float kFlatEnough = 0.001f;  // squared distance of the control points from the chord

// Index of the key at or before the integer time it (binary search over frames; keys ascending and
// it not below the first key's frame).
template <typename Key>
int32_t key_at_or_before(const Key* keys, int32_t count, int64_t it) {
    int32_t lo = 0, hi = count - 1, mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        if (it == keys[mid].frame) break;
        if (it >= keys[mid].frame) lo = mid + 1;
        else hi = mid - 1;
    }
    if (it < keys[mid].frame) --mid;
    return std::max(mid, 0);
}

// The keys to interpolate between at time t and the weight of the second; false when t is outside
// the keys and *single receives the key whose value stands alone.
template <typename Key>
bool locate(const Key* keys, int32_t count, float t, bool looping, int32_t* i, int32_t* j, float* f,
            int32_t* single) {
    const Key& first = keys[0];
    const Key& last = keys[count - 1];
    if (count == 1 || t <= first.frame) {
        *single = 0;
        return false;
    }
    if (t >= last.frame) {
        if (!looping) {
            *single = count - 1;
            return false;
        }
        Extended period = Extended(last.frame) - first.frame + 1;
        t = static_cast<float>(first.frame + std::fmod(Extended(t) - first.frame, period));
    }
    *i = t >= last.frame ? count - 1 : key_at_or_before(keys, count, static_cast<int64_t>(std::floor(t)));
    *j = (*i + 1) % count;
    *f = static_cast<float>(Extended(t) - keys[*i].frame);
    return true;
}

vec2 midpoint(vec2 a, vec2 b) {
    return {static_cast<float>((Extended(a.x) + b.x) / 2), static_cast<float>((Extended(a.y) + b.y) / 2)};
}

// Squared distance from q to the segment a-b (the projection parameter clamped to 0..1).
Extended squared_distance_to_segment(vec2 q, vec2 a, vec2 b) {
    Extended dx = Extended(b.x) - a.x, dy = Extended(b.y) - a.y;
    Extended qx = Extended(q.x) - a.x, qy = Extended(q.y) - a.y;
    Extended length2 = dx * dx + dy * dy;
    Extended p = length2 > 0 ? std::clamp((qx * dx + qy * dy) / length2, Extended(0), Extended(1)) : 0;
    Extended ex = qx - p * dx, ey = qy - p * dy;
    return ex * ex + ey * ey;
}

bool spans(const vec2* s, float x) { return s[0].x <= x && x <= s[3].x; }

// The cubic's y at x within one segment, after halving it until it is flat.
float segment_value(const vec2* segment, float x) {
    vec2 p[4] = {segment[0], segment[1], segment[2], segment[3]};
    for (int n = 0; n < kMaxHalvings; ++n) {
        Extended flatness = std::max(squared_distance_to_segment(p[1], p[0], p[3]),
                                     squared_distance_to_segment(p[2], p[0], p[3]));
        if (!(flatness > kFlatEnough)) break;
        vec2 m01 = midpoint(p[0], p[1]), m12 = midpoint(p[1], p[2]), m23 = midpoint(p[2], p[3]);
        vec2 m012 = midpoint(m01, m12), m123 = midpoint(m12, m23);
        vec2 middle = midpoint(m012, m123);
        vec2 first[4] = {p[0], m01, m012, middle};
        vec2 second[4] = {middle, m123, m23, p[3]};
        std::copy_n(spans(first, x) ? first : second, 4, p);
    }
    Extended width = Extended(p[3].x) - p[0].x;
    float u = width != 0 ? static_cast<float>((Extended(x) - p[0].x) / width) : 0.0f;  // a zero-width piece is its start
    Extended v = 1 - Extended(u);
    float t0 = static_cast<float>(v * v * v * p[0].y);
    float t1 = static_cast<float>(3 * Extended(u) * v * v * p[1].y);
    float t2 = static_cast<float>(3 * Extended(u) * u * v * p[2].y);
    float t3 = static_cast<float>(Extended(u) * u * u * p[3].y);
    return static_cast<float>(Extended(t0) + t1 + t2 + t3);
}

}  // namespace

vec3 sample_vec3_track(const vec3_track* keys, int32_t count, float t, bool looping) {
    if (!keys || count <= 0) return vec3{0, 0, 0};
    int32_t i = 0, j = 0, single = 0;
    float f = 0;
    if (!locate(keys, count, t, looping, &i, &j, &f, &single)) return keys[single].value;
    const vec3& a = keys[i].value;
    const vec3& b = keys[j].value;
    return vec3{static_cast<float>(a.x + (Extended(b.x) - a.x) * f), static_cast<float>(a.y + (Extended(b.y) - a.y) * f),
                static_cast<float>(a.z + (Extended(b.z) - a.z) * f)};
}

quat sample_quat_track(const quat_track* keys, int32_t count, float t, bool looping) {
    if (!keys || count <= 0) return quat{0, 0, 0, 1};
    int32_t i = 0, j = 0, single = 0;
    float f = 0;
    if (!locate(keys, count, t, looping, &i, &j, &f, &single)) return keys[single].value;
    quat out;
    quat_slerp(&out, &keys[i].value, &keys[j].value, f);
    return out;
}

float bezier_curve_value(int32_t segment_count, const vec2* points, float x) {
    if (!points || segment_count <= 0) return 0;
    for (int32_t s = 0; s < segment_count; ++s) {
        const vec2* segment = points + 4 * s;
        if (x < segment[0].x) return segment[0].y;
        if (spans(segment, x)) return segment_value(segment, x);
    }
    return points[4 * (segment_count - 1) + 3].y;
}

vec3 bone_position_at(const bone* b, float t, bool looping) {
    if (b->position_bezier_x && b->position_bezier_y && b->position_bezier_z) {
        return vec3{bezier_curve_value(b->position_bezier_x_count, b->position_bezier_x, t),
                    bezier_curve_value(b->position_bezier_y_count, b->position_bezier_y, t),
                    bezier_curve_value(b->position_bezier_z_count, b->position_bezier_z, t)};
    }
    return sample_vec3_track(b->position_track, b->position_track_count, t, looping);
}

quat bone_rotation_at(const bone* b, float t, bool looping) {
    if (b->rotation_bezier_x && b->rotation_bezier_y && b->rotation_bezier_z && b->rotation_bezier_w) {
        quat q{bezier_curve_value(b->rotation_bezier_x_count, b->rotation_bezier_x, t),
               bezier_curve_value(b->rotation_bezier_y_count, b->rotation_bezier_y, t),
               bezier_curve_value(b->rotation_bezier_z_count, b->rotation_bezier_z, t),
               bezier_curve_value(b->rotation_bezier_w_count, b->rotation_bezier_w, t)};
        quat_normalize(&q);
        return q;
    }
    return sample_quat_track(b->rotation_track, b->rotation_track_count, t, looping);
}
