// The stroker's geometry: segments as two quads about their centre line, joins (bevel, round,
// miter, none) on the outer side of each turn, caps at the open ends, and the thin-stroke line strips.
//
// Invariant: g holds the state of the sub-path being stroked; an edge is valid exactly while its
// flag says so, and the vertex list never exceeds kMaxVertices (the stroke is dropped instead).
#include "objects/shapes/shape_stroke.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "renderers/renderer.h"
#include "support/models/model_builder.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr size_t kMaxVertices = 65536;

struct P2 {
    float x, y;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
float dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
bool same(P2 a, P2 b) { return a.x == b.x && a.y == b.y; }

// One end of a segment: the points across it and its direction.
struct StrokeEdge {
    P2 left, centre, right;
    P2 d;     // direction
    P2 unit;  // unit direction
};

StrokeEdge make_edge(P2 centre, P2 d, float width) {
    const float n = std::hypot(d.x, d.y);
    const P2 unit = n > 0 ? d * (1.0f / n) : P2{1, 0};
    const P2 across = P2{-unit.y, unit.x} * (width * 0.5f);
    return StrokeEdge{centre + across, centre, centre - across, d, unit};
}

StrokeEdge reversed(const StrokeEdge& e) {
    return StrokeEdge{e.right, e.centre, e.left, e.d * -1.0f, e.unit * -1.0f};
}

struct StrokeVertex {
    P2 p;
    float u, v;
};

struct StrokerState {
    bool has_pen = false;
    P2 pen{0, 0};
    float pen_width = 0;
    P2 start{0, 0};
    float start_width = 0;
    std::optional<StrokeEdge> first;  // start edge of the sub-path's first segment
    std::optional<StrokeEdge> last;   // end edge of the previous segment
    float u_previous = 0, u_current = 0;
    StrokeStyle style;
    std::vector<StrokeVertex> vertices;
    std::vector<uint16_t> indices;
    bool overflow = false;
};

StrokerState g;

uint16_t add(P2 p, float u, float v) {
    if (g.vertices.size() >= kMaxVertices) {
        g.overflow = true;
        return 0;
    }
    g.vertices.push_back(StrokeVertex{p, u, v});
    return static_cast<uint16_t>(g.vertices.size() - 1);
}

void triangle(uint16_t a, uint16_t b, uint16_t c) { g.indices.insert(g.indices.end(), {a, b, c}); }

// Whether the right side of the turn from P into N is its outer side.
bool outer_is_right(const StrokeEdge& p, const StrokeEdge& n) {
    const P2 a = n.right - n.centre, b = p.right - p.centre;
    return b.x * a.y - a.x * b.y >= 0;
}

// Fan from the centre over the circle polygon's vertices strictly between the angles a0 and
// a0 + sweep, from `from` to `to`.
void arc_fan(P2 centre, float radius, P2 from, P2 to, float a0, float sweep, float u, float v_from, float v_to,
             float u_step) {
    const int32_t count = stroke_circle_segments(radius);
    const float step = 2 * kPi / static_cast<float>(count);
    const uint16_t c = add(centre, u, 0.5f);
    uint16_t previous = add(from, u, v_from);
    // Circle vertex j sits at angle j × step; walk those inside the sweep in its direction.
    const float lo = sweep >= 0 ? a0 : a0 + sweep, hi = sweep >= 0 ? a0 + sweep : a0;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(radius)) {
        triangle(c, previous, add(to, u, v_to));  // points off the plane: no arc to follow
        return;
    }
    const auto first = static_cast<int64_t>(std::floor(lo / step)) + 1;
    const auto last = static_cast<int64_t>(std::ceil(hi / step)) - 1;
    std::vector<float> angles;
    for (int64_t j = first; j <= last && angles.size() < static_cast<size_t>(count); ++j)
        angles.push_back(static_cast<float>(j) * step);
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    for (float a : angles) {
        u += u_step;
        const uint16_t next = add(centre + P2{std::cos(a), std::sin(a)} * radius, u, v_from);
        triangle(c, previous, next);
        previous = next;
    }
    triangle(c, previous, add(to, u, v_to));
}

void lay_join(const StrokeEdge& p, const StrokeEdge& n) {
    if (same(p.left, n.left) && same(p.right, n.right)) return;
    const bool right = outer_is_right(p, n);
    const P2 po = right ? p.right : p.left, no = right ? n.right : n.left;
    const float v = right ? 0.0f : 1.0f;
    const float u = g.u_previous;
    switch (g.style.join) {
        case JOIN_ROUND: {
            const P2 a = po - p.centre, b = no - p.centre;
            const float a0 = std::atan2(a.y, a.x);
            float sweep = std::atan2(b.y, b.x) - a0;
            while (sweep > kPi) sweep -= 2 * kPi;
            while (sweep < -kPi) sweep += 2 * kPi;
            arc_fan(p.centre, std::hypot(a.x, a.y), po, no, a0, sweep, u, v, v, 0.01f);
            return;
        }
        case JOIN_MITER: {
            const float h = -dot(p.unit, n.unit);
            const float limit = g.style.miter_limit;
            const float denominator = p.unit.x * n.unit.y - p.unit.y * n.unit.x;
            if ((1 - h) * limit * limit >= 2 && std::fabs(denominator) > 1e-6f) {
                // Where the outer edge line of P (through po along P) meets that of N (through no).
                const P2 w = no - po;
                const float t = (w.x * n.unit.y - w.y * n.unit.x) / denominator;
                const P2 x = po + p.unit * t;
                const uint16_t c = add(p.centre, u, 0.5f), i = add(x, u, v);
                triangle(c, add(po, u, v), i);
                triangle(c, i, add(no, u, v));
                return;
            }
            [[fallthrough]];
        }
        case JOIN_BEVEL: triangle(add(p.centre, u, 0.5f), add(po, u, v), add(no, u, v)); return;
        default: return;
    }
}

void lay_cap(const StrokeEdge& e) {
    if (g.overflow) return;
    switch (g.style.cap) {
        case CAP_ROUND: {
            const P2 r = e.right - e.centre;
            arc_fan(e.centre, std::hypot(r.x, r.y), e.right, e.left, std::atan2(r.y, r.x), kPi, 0, 0, 0, 0);
            return;
        }
        case CAP_SQUARE: {
            const P2 o = e.unit * (std::hypot(e.left.x - e.centre.x, e.left.y - e.centre.y));
            const uint16_t a = add(e.right, 0, 0), b = add(e.right + o, 0, 0), c = add(e.left + o, 0, 0),
                           d = add(e.left, 0, 0);
            triangle(a, b, c);
            triangle(a, c, d);
            return;
        }
        default: return;
    }
}

void cap_open_subpath() {
    if (g.first && g.last) {
        lay_cap(reversed(*g.first));
        lay_cap(*g.last);
    }
    g.first.reset();
    g.last.reset();
}

void stroke_move_to(P2 p, float width) {
    cap_open_subpath();
    g.has_pen = true;
    g.pen = g.start = p;
    g.pen_width = g.start_width = width;
}

void lay_segment(P2 a, float wa, P2 b, float wb) {
    const P2 d = b - a;
    const StrokeEdge s = make_edge(a, d, wa), e = make_edge(b, d, wb);
    P2 left_start = s.left, right_start = s.right;
    // On a gentle turn the inner side starts where the previous segment ended, closing the gap.
    if (g.last && dot(g.last->unit, s.unit) > 0.85f) {
        if (outer_is_right(*g.last, s)) left_start = g.last->left;
        else right_start = g.last->right;
    }
    const uint16_t cs = add(a, g.u_previous, 0.5f), ce = add(b, g.u_current, 0.5f);
    const uint16_t ls = add(left_start, g.u_previous, 1), le = add(e.left, g.u_current, 1);
    const uint16_t rs = add(right_start, g.u_previous, 0), re = add(e.right, g.u_current, 0);
    triangle(cs, le, ce);
    triangle(cs, ls, le);
    triangle(cs, ce, re);
    triangle(cs, re, rs);
    if (g.last) lay_join(*g.last, s);
    else g.first = s;
    g.last = e;
}

void stroke_line_to(P2 p, float width) {
    if (g.overflow) return;  // the stroke is dropped anyway
    if (!g.has_pen) {
        stroke_move_to(p, width);
        return;
    }
    if (same(p, g.pen)) return;
    lay_segment(g.pen, g.pen_width, p, width);
    g.pen = p;
    g.pen_width = width;
}

void stroke_close() {
    if (!g.has_pen) return;
    stroke_line_to(g.start, g.start_width);
    if (g.first && g.last) lay_join(*g.last, *g.first);
    g.first.reset();
    g.last.reset();
}

// Walks the outline's texture coordinate.
struct UWalker {
    int32_t type;
    float L, T;
    float s = 0;
    P2 previous{0, 0};
    bool started = false;

    float at(P2 p) {
        if (started) s += std::hypot(p.x - previous.x, p.y - previous.y);
        started = true;
        previous = p;
        return stroke_u(type, s, L, T);
    }
    // A move: the pen jumps, the distance walked stays.
    float jump(P2 p) {
        started = true;
        previous = p;
        return stroke_u(type, s, L, T);
    }
};

void begin_material(ModelBuilder* builder, const StrokeStyle& style) {
    builder->set_lighting(false);
    builder->set_zbuffer(false);
    builder->set_zwrite_enable(false);
    builder->set_backface_culling(false);
    builder->set_normalize_normals(false);
    builder->set_texture(style.stroke_texture ? style.stroke_texture->TEXTURE : nullptr);
    builder->next_smoothing_group();
}

void thin_stroke(ModelBuilder* builder, const PathPoints& points, bool closed, UWalker walk, const StrokeStyle& style) {
    const uint32_t alpha = style.color & 0xFF;
    const auto scaled = static_cast<uint32_t>(std::clamp(static_cast<float>(alpha) * style.width, 0.0f, 255.0f));
    builder->set_diffuse((style.color & 0xFFFFFF00u) | scaled);
    bool open = false;
    P2 start{0, 0};
    for (const PathPoint& point : points) {
        const P2 p{point.x, point.y};
        const float u = point.line && open ? walk.at(p) : walk.jump(p);
        if (!point.line || !open) {
            builder->begin_line_strip();
            open = true;
            start = p;
        }
        builder->add_vertex({p.x, p.y, 0}, {u, 0.5f});
    }
    if (closed && open) builder->add_vertex({start.x, start.y, 0}, {walk.at(start), 0.5f});
}

void wide_stroke(ModelBuilder* builder, const PathPoints& points, bool closed, UWalker walk, const StrokeStyle& style) {
    g = StrokerState{};
    g.style = style;
    for (const PathPoint& point : points) {
        const P2 p{point.x, point.y};
        const float width = point.w * style.width;
        if (!point.line || !g.has_pen) {
            walk.jump(p);
            stroke_move_to(p, width);
            continue;
        }
        g.u_previous = g.u_current;
        g.u_current = walk.at(p);
        stroke_line_to(p, width);
    }
    if (closed) {
        g.u_previous = g.u_current;
        g.u_current = walk.at(g.start);
        stroke_close();
    }
    cap_open_subpath();
    if (g.overflow) return;
    builder->set_diffuse(style.color);
    builder->begin_triangles();
    for (uint16_t i : g.indices) {
        const StrokeVertex& v = g.vertices[i];
        builder->add_vertex({v.p.x, v.p.y, 0}, {v.u, v.v});
    }
}

}  // namespace

float stroke_u(int32_t type, float s, float L, float T) {
    float u = 0;
    switch (type) {
        case STROKE_CHASE: u = s >= L - T && T != 0 ? (s - (L - T)) / T : 0; break;
        case STROKE_LEAD: u = s <= T ? (T != 0 ? s / T : 0) : 1; break;
        case STROKE_REPEAT: u = T != 0 ? s / T : 0; break;
        case STROKE_REPEAT_WHOLE: {
            const float r = T != 0 ? std::round(L / T) : 0;
            u = r > 0 ? s / (L / r) : (T != 0 ? s / T : 0);
            return u;
        }
        default: u = L != 0 ? s / L : 0; break;
    }
    if (type == STROKE_REPEAT) return u;
    return std::clamp(u, 0.0f, 0.99f);
}

int32_t stroke_circle_segments(float radius) {
    if (!(radius >= 0.2f)) return 4;
    const double n = std::ceil(3.14159265358979 / std::acos(1.0 - 0.2 / radius));
    auto count = static_cast<int32_t>(std::min(n, 4096.0));
    if (count % 2 != 0) ++count;
    return std::max(count, 4);
}

void shape_stroke(ModelBuilder* builder, const PathPoints& points, bool closed, float length, const StrokeStyle& style) {
    if (!builder || points.size() < 2) return;
    float T = length;
    const Texture* device = style.stroke_texture ? style.stroke_texture->TEXTURE : nullptr;
    if (device && device->height > 0) T = style.width * static_cast<float>(device->width) / static_cast<float>(device->height);
    begin_material(builder, style);
    UWalker walk{style.type, length, T};
    if (style.width <= 1) thin_stroke(builder, points, closed, walk, style);
    else wide_stroke(builder, points, closed, walk, style);
    builder->end();
}
