// The polygon tessellator: turns an outline of one or more closed contours into a triangle list
// over the outline's own vertex list, with 16-bit indices, through GLU's tessellator.
//
// Invariants: one tessellator serves the process (main thread only) and one polygon is in progress at
// a time. While a polygon is in progress the tessellator keeps its own copy of every coordinate (GLU
// works on doubles and holds their addresses), so the caller's vertex list may grow freely: the
// crossings GLU finds are appended to it as new vertices. Only independent triangles come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderers/tessellation/path_point.h"

// Highest number of vertices a polygon may have (indices are 16-bit).
constexpr size_t kTessMaxVertices = 65536;

// Creates the process's tessellator once; later calls do nothing. False when GLU could not make one.
bool tess_create();
// The winding rule for the fill rule: 1 odd, 2 positive, 3 negative, 4 absolute value at least two,
// anything else non-zero.
void tess_set_winding_rule(int32_t fill_rule);
// Starts a polygon whose output goes to the two lists (the caller's; both must outlive the polygon),
// with its first contour.
void tess_begin_polygon(std::vector<PathPoint>* vertices, std::vector<uint16_t>* indices);
// Adds the vertex at this position of the vertex list to the current contour.
void tess_add_vertex(size_t position);
// Ends the current contour and begins the next.
void tess_next_contour();
// Ends the polygon and runs the tessellation: the index list receives three indices per triangle and
// the vertex list the crossings. False (and no indices) when the outline cannot be indexed in 16 bits
// or GLU reported an error; the vertex list may then hold crossings nobody indexes.
bool tess_end_polygon();
