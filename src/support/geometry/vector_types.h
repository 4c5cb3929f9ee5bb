// The records of the script's 2D and 3D value types, laid out exactly as compiled code lays them out.
//
// Each is a plain standard-layout struct whose members follow the declared member order with the
// natural x86-64 alignment (pointers and strings 8 bytes, real32 and int32 4). No record derives from
// another, so no base's tail padding is ever reused. The static_asserts pin what compiled code and the
// natives rely on.
//
// How these records cross the native boundary: a record passed by value (`Z4vec3` in an export's
// name) travels as a pointer to a copy the caller owns (`const vec3*`); a record returned by value that
// is larger than 8 bytes (`Z4mat4`) comes back through a hidden result pointer given as the first
// argument, which the function also returns. References (`PZ4vec3`) are plain pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "support/values/string_utils.h"

struct vec2 {
    float x, y;
};

struct vec3 {
    float x, y, z;
};

struct vec4 {
    float x, y, z, w;
};

// A rotation; w is the scalar part (identity 0, 0, 0, 1).
struct quat {
    float x, y, z, w;
};

// Nine real32 in row order, then the known-identity flag.
struct mat3 {
    float m[9];
    uint8_t identity;
};

// Sixteen real32 in row order (translation in m[12..14]; points transform as row vectors), then the
// known-identity flag: 1 only while the matrix is known to be the identity.
struct mat4 {
    float m[16];
    uint8_t identity;
};

// One position or scale key.
struct vec3_track {
    int32_t frame;
    vec3 value;
};

// One rotation key.
struct quat_track {
    int32_t frame;
    quat value;
};

// One mesh vertex; colour is 0xRRGGBBAA (or the renderer's device order) and is the last word.
struct vertex {
    vec3 position;
    vec2 uv;
    vec3 normal;
    vec3 tangent;
    vec3 binormal;
    uint32_t color;
};

// One bone weight of a vertex; weights of the same vertex are chained through next.
struct bone_weight {
    uint16_t index;
    float weight;
    bone_weight* next;
};

// One bone of a skeleton: rest pose, key tracks, tree links, matrices and optional Bezier curves (each
// curve a count of cubic segments and an array of four control points per segment).
struct bone {
    string* name;
    string* parent_name;
    vec3 position;
    quat rotation;
    vec3 scale;
    int32_t position_track_count;
    vec3_track* position_track;
    int32_t rotation_track_count;
    quat_track* rotation_track;
    int32_t scale_track_count;
    vec3_track* scale_track;
    bone* sibling;
    bone* parent;
    bone* children;
    mat4 base_matrix;
    mat4 matrix;
    int32_t position_bezier_x_count;
    vec2* position_bezier_x;
    int32_t position_bezier_y_count;
    vec2* position_bezier_y;
    int32_t position_bezier_z_count;
    vec2* position_bezier_z;
    int32_t rotation_bezier_x_count;
    vec2* rotation_bezier_x;
    int32_t rotation_bezier_y_count;
    vec2* rotation_bezier_y;
    int32_t rotation_bezier_z_count;
    vec2* rotation_bezier_z;
    int32_t rotation_bezier_w_count;
    vec2* rotation_bezier_w;
    int32_t scale_bezier_x_count;
    vec2* scale_bezier_x;
    int32_t scale_bezier_y_count;
    vec2* scale_bezier_y;
    int32_t scale_bezier_z_count;
    vec2* scale_bezier_z;
};

// Records of real32 alone are packed exactly.
static_assert(sizeof(vec2) == 2 * sizeof(float) && sizeof(vec3) == 3 * sizeof(float) &&
              sizeof(vec4) == 4 * sizeof(float) && sizeof(quat) == 4 * sizeof(float));
// The flag byte follows the elements; the record is padded to real32 alignment (LLVM {float x N, i1}).
static_assert(offsetof(mat3, identity) == 9 * sizeof(float) && sizeof(mat3) == 10 * sizeof(float));
static_assert(offsetof(mat4, identity) == 16 * sizeof(float) && sizeof(mat4) == 17 * sizeof(float));
static_assert(offsetof(vec3_track, value) == 4 && sizeof(vec3_track) == 16);
static_assert(offsetof(quat_track, value) == 4 && sizeof(quat_track) == 20);
// The renderers step vertex arrays by the record and read tangent and binormal at these offsets.
static_assert(offsetof(vertex, uv) == 12 && offsetof(vertex, normal) == 20 && offsetof(vertex, tangent) == 32 &&
              offsetof(vertex, binormal) == 44 && offsetof(vertex, color) == 56 && sizeof(vertex) == 60);
static_assert(offsetof(bone_weight, weight) == 4 && offsetof(bone_weight, next) == sizeof(void*));
// The motion readers fill bones by member order: base_matrix directly after children, matrix directly
// after base_matrix, and the curves after matrix (each count padded to a pointer boundary).
static_assert(offsetof(bone, base_matrix) == offsetof(bone, children) + sizeof(bone*));
static_assert(offsetof(bone, matrix) == offsetof(bone, base_matrix) + sizeof(mat4));
static_assert(offsetof(bone, position_bezier_x_count) == offsetof(bone, matrix) + sizeof(mat4));
static_assert(sizeof(bone) == offsetof(bone, scale_bezier_z) + sizeof(vec2*));
static_assert(std::is_standard_layout_v<bone> && std::is_trivially_copyable_v<bone>);
static_assert(std::is_standard_layout_v<vertex> && std::is_trivially_copyable_v<mat4>);
