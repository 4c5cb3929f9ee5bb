// Path flattening: adaptive de Casteljau subdivision of curves, with a depth limit.
//
// Invariant: the output polyline holds only finite input values and points interpolated between
// them; nothing here allocates beyond the output list.
#include "objects/shapes/path_flatten.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns path commands into a polyline by halving curves until they are nearly straight, and
// measures the result. path_flatten walks the commands and hands each curve to bezier_flatten,
// whose recursion emits the start of each flat part; path_flatten then adds the curve's end. A
// point's line flag says whether it is joined to the point before it, and path_length depends on
// that. Bounds start from path_bounds_empty and grow through path_bounds_add.
float dot3(vec3 a, vec3 b, bool with_w) { return a.x * b.x + a.y * b.y + (with_w ? a.z * b.z : 0.0f); }
vec3 sub3(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 mid3(vec3 a, vec3 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f}; }

// Squared distance of q to the segment a-b.
float segment_distance2(vec3 q, vec3 a, vec3 b, bool with_w) {
    const vec3 ab = sub3(b, a), aq = sub3(q, a);
    const float len2 = dot3(ab, ab, with_w);
    // Happens when a curve ends where it starts; the division below would be by zero.
    if (len2 == 0.0f) return dot3(aq, aq, with_w);
    const float t = dot3(aq, ab, with_w) / len2;
    // Clamping to the ends matters for control points beyond them: for a = (0, 0), b = (10, 0) and
    // q = (-5, 0) the infinite line gives 0, the segment 25.
    if (t <= 0.0f) return dot3(aq, aq, with_w);
    if (t >= 1.0f) {
        const vec3 bq = sub3(q, b);
        return dot3(bq, bq, with_w);
    }
    const vec3 p{a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t};
    const vec3 pq = sub3(q, p);
    return dot3(pq, pq, with_w);
}

void flatten_span(vec3 p0, vec3 c1, vec3 c2, vec3 p3, float t2, bool with_w, int depth, PathPoints* out) {
    // The comparison is strict, so a t2 of 0 or NaN is never flat and the recursion runs to the
    // depth limit: 2^10 = 1024 points.
    const bool flat = t2 > segment_distance2(c1, p0, p3, with_w) && t2 > segment_distance2(c2, p0, p3, with_w);
    if (flat || depth >= kBezierMaxDepth) {
        out->push_back(PathPoint{p0.x, p0.y, p0.z, true});
        return;
    }
    // Midpoints of midpoints split the curve at its middle. With x values 0, 0, 10, 10: a = 0, b =
    // 5, c = 10, ab = 2.5, bc = 7.5 and m = 5, which both halves share.
    const vec3 a = mid3(p0, c1), b = mid3(c1, c2), c = mid3(c2, p3);
    const vec3 ab = mid3(a, b), bc = mid3(b, c);
    const vec3 m = mid3(ab, bc);
    flatten_span(p0, a, ab, m, t2, with_w, depth + 1, out);
    flatten_span(m, bc, c, p3, t2, with_w, depth + 1, out);
}

}  // namespace

PathBounds path_bounds_empty() {
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinities let the first added point set both the minimum and the maximum.
    return PathBounds{inf, -inf, inf, -inf, inf, -inf, true};
}

void path_bounds_add(PathBounds* bounds, const PathPoints& points) {
    for (const PathPoint& p : points) {
        bounds->min_x = std::min(bounds->min_x, p.x);
        bounds->max_x = std::max(bounds->max_x, p.x);
        bounds->min_y = std::min(bounds->min_y, p.y);
        bounds->max_y = std::max(bounds->max_y, p.y);
        bounds->min_w = std::min(bounds->min_w, p.w);
        bounds->max_w = std::max(bounds->max_w, p.w);
        bounds->empty = false;
    }
}

void bezier_flatten(vec3 p0, vec3 c1, vec3 c2, vec3 p3, float tolerance, bool with_w, PathPoints* out) {
    // Squared once here to match the squared distances, which saves square roots; the sign drops
    // out, so -0.4 acts as 0.4.
    flatten_span(p0, c1, c2, p3, tolerance * tolerance, with_w, 0, out);
}

void path_flatten(const PathCommands& commands, float tolerance, bool closed, bool with_w, PathPoints* out) {
    out->clear();
    bool has_current = false;
    vec3 current{0, 0, 0};
    for (const PathCommand& c : commands) {
        switch (c.kind) {
            case PATH_MOVE: out->push_back(PathPoint{c.end.x, c.end.y, c.end.z, false}); break;
            case PATH_LINE: out->push_back(PathPoint{c.end.x, c.end.y, c.end.z, true}); break;
            case PATH_CURVE:
                // A curve with nothing before it starts at the origin.
                bezier_flatten(has_current ? current : vec3{0, 0, 0}, c.control1, c.control2, c.end, tolerance,
                               with_w, out);
                out->push_back(PathPoint{c.end.x, c.end.y, c.end.z, true});
                break;
            // Skips the update below, so a close command's placeholder end does not become the
            // start of the next curve.
            default: continue;
        }
        current = c.end;
        has_current = true;
    }
    // Move, move, line drops the first move. A path of moves alone keeps its last one.
    size_t leading = 0;
    while (out->size() - leading >= 2 && !(*out)[leading].line && !(*out)[leading + 1].line) ++leading;
    out->erase(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(leading));
    if (closed && !out->empty()) (*out)[0].line = true;
}

float path_length(const PathPoints& points, bool closed) {
    double total = 0.0;
    size_t start = 0;  // the last point that started a sub-path (the first point always does)
    for (size_t i = 0; i < points.size(); ++i) {
        // The first point may carry the line flag when the path is closed, so it is caught by
        // index; otherwise i - 1 would run below 0.
        if (i == 0 || !points[i].line) {
            start = i;
            continue;
        }
        // The third coordinate is left out. For (0, 0), (3, 0), (3, 4) the sum is 7, and closing
        // adds 5 for 12.
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    if (closed && !points.empty())
        total += std::hypot(points.back().x - points[start].x, points.back().y - points[start].y);
    return static_cast<float>(total);
}
