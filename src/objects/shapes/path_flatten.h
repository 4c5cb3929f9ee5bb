// Flattening of path commands into polylines, and the polyline's length.
//
// Invariant: flattening is bounded: a curve is split at most kBezierMaxDepth times deep, so a
// tolerance of 0 or below (or NaN) still ends, with at most 2^kBezierMaxDepth points per curve.
#pragma once

#include "objects/shapes/path_records.h"

constexpr int kBezierMaxDepth = 10;

// Bounds of x, y and w over a polyline.
struct PathBounds {
    float min_x, max_x, min_y, max_y, min_w, max_w;
    bool empty;
};

// Bounds that contain nothing yet.
PathBounds path_bounds_empty();
// Widens the bounds to contain every point.
void path_bounds_add(PathBounds* bounds, const PathPoints& points);

// Appends the polyline of the cubic curve p0-c1-c2-p3 within the tolerance: p0 (as a line point)
// for every part straight enough, in order. The end point p3 is not added. with_w: w counts in the
// distances (z of 3D paths).
void bezier_flatten(vec3 p0, vec3 c1, vec3 c2, vec3 p3, float tolerance, bool with_w, PathPoints* out);

// Rebuilds out from the commands: moves start sub-paths, lines and curves continue them, close
// commands add nothing; leading moves but the last are dropped; when closed, the first point is a
// line point (the segment back to it belongs to the polyline).
void path_flatten(const PathCommands& commands, float tolerance, bool closed, bool with_w, PathPoints* out);

// Sum of the segments' lengths in x and y, plus the closing segment from the last point back to
// the last sub-path start when closed.
float path_length(const PathPoints& points, bool closed);
