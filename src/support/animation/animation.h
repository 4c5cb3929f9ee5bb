// Evaluation of key-frame tracks, Bezier curves and a bone's animated position and rotation.
//
// Times are real32 frame numbers. Tracks hold keys in ascending frame order. A Bezier curve is an
// array of cubic segments of four control points (x the time, y the value), each segment starting
// where the previous one ends.
#pragma once

#include <cstdint>

#include "support/geometry/vector_types.h"

// The track's value at time t: no keys give (0, 0, 0); before the first key or with one key, the
// first value; after the last key the last value, or with looping t wraps with a period one frame
// longer than the keys' span (the frame after the last key interpolates back to the first key).
// Between keys i and i + 1 the value is linear in f = t − frame[i] (not divided by the keys' frame
// distance: keys one frame apart run f from 0 to 1).
vec3 sample_vec3_track(const vec3_track* keys, int32_t count, float t, bool looping);
// The same for rotation keys: the identity without keys, spherical interpolation between keys.
quat sample_quat_track(const quat_track* keys, int32_t count, float t, bool looping);
// The curve's value at x: before a segment that starts after x, that segment's first y; in the
// segment that spans x, the cubic found by halving the segment until it is flat (control points within
// √0.001 of its chord); past the last segment its last y; 0 without segments.
float bezier_curve_value(int32_t segment_count, const vec2* points, float x);
// The bone's position at t: from its three position curves when all exist (looping does not apply),
// else from its position track.
vec3 bone_position_at(const bone* b, float t, bool looping);
// The bone's rotation at t: from its four rotation curves, normalised, when all exist, else from its
// rotation track.
quat bone_rotation_at(const bone* b, float t, bool looping);
