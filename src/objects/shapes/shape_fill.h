// Filling and dashing of flattened outlines for the shape object.
//
// Invariants: the fill is built through the process's tessellator (main thread only); the dash walk
// never loops more than once per dash boundary crossed plus once per input point.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/shapes/path_records.h"

class ModelBuilder;

// The box the fill texture is stretched over.
struct FillBox {
    float x, y, width, height;
};

// Fills the outline (nothing with fewer than 2 points or when the tessellator gives no triangles):
// every start point after the first begins a new contour; the triangles go to the builder in the
// colour, with the texture mapped over the box. False when nothing was added.
bool shape_fill(ModelBuilder* builder, const PathPoints& points, int32_t fill_rule, uint32_t color,
                const texture* fill_texture, FillBox box);

// The points cut by the dash pattern (lengths of dash, gap, dash, ...), entered offset into the
// pattern: each dash becomes a start point and a line point of width factor 1. When closed, the walk
// ends with the segment back to the last start point. An empty pattern (or one whose lengths are
// not all positive) leaves the points as they are.
PathPoints shape_dash(const PathPoints& points, bool closed, float offset, const std::vector<float>& dashes);
