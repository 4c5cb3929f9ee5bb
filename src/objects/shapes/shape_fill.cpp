// The fill through the tessellator and the dash walk.
//
// Invariant: the tessellator's vertex and index lists below are reused by every fill, reserved once.
#include "objects/shapes/shape_fill.h"

#include <cmath>

#include "renderers/renderer.h"
#include "renderers/tessellation/tessellator.h"
#include "support/models/model_builder.h"

namespace {

// Being a function-local static, the list is set up on the first fill. Clearing it keeps its
// capacity, so fills of up to 30000 points need no new allocation for the input.
std::vector<PathPoint>& fill_vertices() {
    static std::vector<PathPoint> vertices = [] {
        std::vector<PathPoint> v;
        v.reserve(30000);
        return v;
    }();
    return vertices;
}

std::vector<uint16_t>& fill_indices() {
    static std::vector<uint16_t> indices;
    return indices;
}

}  // namespace

// Copies the points into the shared list, feeds them to the tessellator by index and turns the
// returned indices into textured triangles. Each early return comes before the builder is touched,
// so false leaves it unchanged.
bool shape_fill(ModelBuilder* builder, const PathPoints& points, int32_t fill_rule, uint32_t color,
                const texture* fill_texture, FillBox box) {
    if (!builder || points.size() < 2 || points.size() > kTessMaxVertices) return false;
    // Coordinates that are not finite have no place in a sweep over the plane.
    for (const PathPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    std::vector<PathPoint>& vertices = fill_vertices();
    std::vector<uint16_t>& indices = fill_indices();
    vertices.clear();
    indices.clear();
    for (const PathPoint& p : points) vertices.push_back(PathPoint{p.x, p.y, 0, p.line});
    tess_set_winding_rule(fill_rule);
    tess_begin_polygon(&vertices, &indices);
    for (size_t i = 0; i < points.size(); ++i) {
        // A point without the line flag starts a contour. The first point is left out because its
        // contour follows from the begin call: with line flags 0 1 1 0 1 1 the new contour starts
        // once, before index 3.
        if (i > 0 && !points[i].line) tess_next_contour();
        tess_add_vertex(i);
    }
    if (!tess_end_polygon() || indices.empty()) return false;
    builder->set_lighting(false);
    builder->set_zbuffer(false);
    builder->set_zwrite_enable(false);
    builder->set_backface_culling(false);
    builder->set_normalize_normals(false);
    builder->set_texture(fill_texture ? fill_texture->TEXTURE : nullptr);
    builder->next_smoothing_group();
    builder->set_diffuse(color);
    builder->begin_triangles();
    // A box without width or height gets scale 0 on that axis, which avoids a division by zero and
    // gives every vertex the same coordinate there.
    const float sx = box.width != 0 ? 1.0f / box.width : 0.0f, sy = box.height != 0 ? 1.0f / box.height : 0.0f;
    for (uint16_t i : indices) {
        const PathPoint& v = vertices[i];
        // The indices refer to the list handed to the tessellator, so positions come from vertices
        // and not from points. v is flipped: with a box at 10, 10 sized 20 by 20, the vertex (15,
        // 10) gets u 0.25 and v 1.
        builder->add_vertex({v.x, v.y, 0}, {(v.x - box.x) * sx, 1 - (v.y - box.y) * sy});
    }
    builder->end();
    return true;
}

PathPoints shape_dash(const PathPoints& points, bool closed, float offset, const std::vector<float>& dashes) {
    if (dashes.empty()) return points;
    double period = 0;
    for (float d : dashes) {
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // lengths; a zero length would stop the walk from moving on.
        if (!(d > 0) || !std::isfinite(d)) return points;
        period += d;
    }
    // A whole on-off cycle covers the pattern twice when it has an odd number of lengths.
    if (dashes.size() % 2 != 0) period *= 2;
    // A negative or non-finite offset counts as 0. The fmod keeps the loop below within one period
    // however large the offset is.
    double into = std::isfinite(offset) && offset > 0 ? std::fmod(static_cast<double>(offset), period) : 0.0;
    size_t index = 0;
    bool on = true;
    double rest = dashes[0];
    // Finds the pattern entry at the offset and what is left of it. For dashes 4, 2 and offset 5,
    // the dash of 4 is used up, 1 of the gap is spent, and the walk starts with a gap of 1.
    while (into > 0) {
        if (into >= rest) {
            into -= rest;
            index = (index + 1) % dashes.size();
            on = !on;
            rest = dashes[index];
        } else {
            rest -= into;
            into = 0;
        }
    }
    PathPoints out;
    bool has_pen = false;
    PathPoint pen{}, last_start{};
    auto near = [](const PathPoint& a, float x, float y) {
        return std::fabs(a.x - x) <= 0.00001f && std::fabs(a.y - y) <= 0.00001f;
    };
    // index, on and rest live outside the lambda, so the pattern runs on round corners. With
    // dashes 4, 2 and two segments of length 3, the dash covers the first segment and 1 of the
    // second, and the gap the remaining 2.
    auto walk = [&](const PathPoint& from, const PathPoint& to) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        double at = 0;
        // A segment of length 0 never enters the loop, so the divisions by length below are not
        // reached with 0.
        while (at < length) {
            const double step = std::min(rest, length - at);
            if (on) {
                const auto x0 = static_cast<float>(from.x + dx * at / length), y0 = static_cast<float>(from.y + dy * at / length);
                const double end = at + step;
                const auto x1 = static_cast<float>(from.x + dx * end / length), y1 = static_cast<float>(from.y + dy * end / length);
                // A dash that continues past a corner begins where the last one ended; it gets no
                // new start point and stays one joined run.
                if (out.empty() || !near(out.back(), x0, y0)) out.push_back(PathPoint{x0, y0, 1, false});
                out.push_back(PathPoint{x1, y1, 1, true});
            }
            at += step;
            rest -= step;
            // The small tolerance absorbs rounding in the subtractions, which could otherwise
            // leave a sliver of a dash or gap to be walked as a step of its own.
            if (rest <= 1e-9) {
                index = (index + 1) % dashes.size();
                on = !on;
                rest = dashes[index];
            }
        }
    };
    for (const PathPoint& p : points) {
        // A start point moves the pen without using up any pattern: the next outline continues at
        // the phase where the previous one stopped.
        if (p.line && has_pen) walk(pen, p);
        else last_start = p;
        pen = p;
        has_pen = true;
    }
    // Just the last outline is closed here, since last_start holds the most recent start point.
    if (closed && has_pen) walk(pen, last_start);
    return out;
}
