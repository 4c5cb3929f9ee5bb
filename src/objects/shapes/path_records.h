// The records of the path classes path_2d and path_3d and of shape, laid out as compiled code lays
// out the script classes (base record first, then the members in declaration order), and the path
// command record.
//
// Invariants: COMPONENTS and POINTS are null or lists the object owns; POINTS is the polyline of the
// last flattening. In path_2d a command's and a point's w is a width factor, in path_3d it is z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "objects/visual/visual_records.h"
#include "renderers/tessellation/path_point.h"
#include "support/values/string_utils.h"

class ModelBuilder;

// Path command kinds.
enum PathCommandKind : int32_t { PATH_MOVE = 1, PATH_LINE = 2, PATH_CURVE = 3, PATH_CLOSE = 4 };

struct PathCommand {
    int32_t kind;
    vec3 end;       // x, y, w
    vec3 control1;  // curves only
    vec3 control2;  // curves only
};

using PathCommands = std::vector<PathCommand>;
using PathPoints = std::vector<PathPoint>;

struct path_2d {
    visobj_2d base;
    uint32_t stroke_color;  // 0xRRGGBBAA
    PathCommands* COMPONENTS;
    vec2 offset;
    float length;
    float mass;
    float CURRENT_STROKE_WIDTH;
    float tolerance;
    bool closed;
    PathPoints* POINTS;
};

struct path_3d {
    visobj_3d base;
    uint32_t stroke_color;
    PathCommands* COMPONENTS;
    vec2 offset;
    float length;
    float mass;
    float tolerance;
    bool closed;
    PathPoints* POINTS;
};

struct shape {
    path_2d base;
    string* filename;
    void* MODEL;  // a ShapeModelHold (see shape_object.h) or null
    texture* stroke_texture;
    texture* fill_texture;
    vec2 I_SCALE;
    uint32_t fill_color;
    uint32_t outline_color;
    int32_t stroke_cap;
    int32_t stroke_join;
    int32_t fill_rule;
    int32_t stroke_type;
    float stroke_width;
    float miter_limit;
    float outline_width;
    float dash_offset;
    bool filled;
    bool rescale_points;
    bool outlines;
    bool EDITING;
    std::vector<float>* DASHES;
    ModelBuilder* MODELBUILDER;
};

static_assert(std::is_standard_layout_v<path_2d> && std::is_standard_layout_v<path_3d> &&
              std::is_standard_layout_v<shape>);
static_assert(offsetof(path_2d, stroke_color) == sizeof(visobj_2d) && offsetof(path_3d, stroke_color) == sizeof(visobj_3d) &&
              offsetof(shape, filename) == sizeof(path_2d));
