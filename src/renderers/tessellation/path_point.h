// PathPoint: one vertex of a flattened outline, as paths store their polylines and as the polygon
// tessellator reads and writes its outlines.
//
// Invariant: the record is 16 bytes (three floats and the line flag), so outlines can be handed
// around as flat arrays.
#pragma once

#include <cstdint>

struct PathPoint {
    float x;
    float y;
    float w;    // width factor in 2D paths, z in 3D paths; 0 in vertices the tessellator makes
    bool line;  // true when reached by a segment from the previous point, false when it starts one
};

static_assert(sizeof(PathPoint) == 16);
