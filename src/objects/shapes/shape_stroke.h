// The stroker: turns a polyline with per-point width factors into triangles (wide strokes, with
// joins, caps and a texture coordinate along the outline) or line strips (thin strokes), fed into a
// ModelBuilder.
//
// Invariants: the stroker's state is process-wide and reset by every wide stroke (main thread only,
// one stroke at a time); every index it emits is below its vertex count, and a stroke that would need
// more than 65536 vertices emits nothing.
#pragma once

#include <cstdint>

#include "objects/shapes/path_records.h"

class ModelBuilder;

// Cap, join and texture-coordinate kinds.
enum StrokeCap : int32_t { CAP_BUTT = 0, CAP_ROUND = 1, CAP_SQUARE = 2 };
enum StrokeJoin : int32_t { JOIN_BEVEL = 0, JOIN_ROUND = 1, JOIN_MITER = 2, JOIN_NONE = 3 };
enum StrokeType : int32_t {
    STROKE_STRETCH = 0,
    STROKE_CHASE = 1,
    STROKE_LEAD = 2,
    STROKE_REPEAT = 3,
    STROKE_REPEAT_WHOLE = 4
};

struct StrokeStyle {
    float width = 1;  // times each point's width factor
    int32_t cap = CAP_BUTT;
    int32_t join = JOIN_ROUND;
    int32_t type = STROKE_STRETCH;
    float miter_limit = 10;
    uint32_t color = 0x000000FF;
    const texture* stroke_texture = nullptr;  // its device texture is drawn along the stroke
};

// The texture coordinate u at the distance s along an outline of length L with a texture of length T.
float stroke_u(int32_t type, float s, float L, float T);

// Number of vertices of the circle polygon of this radius (even, at least 4).
int32_t stroke_circle_segments(float radius);

// Strokes the points (nothing with fewer than 2) into the builder as one primitive, with the
// material state of strokes (no lighting, z-buffer, z-write, culling or normal normalising; the
// texture's device texture; the next smoothing group). length is the outline's length L.
void shape_stroke(ModelBuilder* builder, const PathPoints& points, bool closed, float length, const StrokeStyle& style);
