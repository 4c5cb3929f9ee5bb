// The process's GLU tessellator and the state of the polygon in progress.
//
// Invariant: between tess_begin_polygon and tess_end_polygon, g.coords holds one stable
// three-double record per vertex GLU knows (the caller's vertices first, then the crossings), and
// every vertex datum handed to GLU is the vertex's position in the caller's list.
#include "renderers/tessellation/tessellator.h"

#include <GL/glu.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>

namespace {

struct TessState {
    GLUtesselator* tess = nullptr;
    std::vector<PathPoint>* vertices = nullptr;
    std::vector<uint16_t>* indices = nullptr;
    std::deque<std::array<GLdouble, 3>> coords;  // a deque never moves its elements
    bool failed = false;
    bool in_polygon = false;
    bool begun = false;  // GLU's polygon was begun and must be ended
};

TessState g;

void* datum_of(size_t position) { return reinterpret_cast<void*>(static_cast<uintptr_t>(position)); }

void GLAPIENTRY on_vertex(void* data) {
    const auto position = static_cast<size_t>(reinterpret_cast<uintptr_t>(data));
    if (position >= kTessMaxVertices || !g.indices) {
        g.failed = true;
        return;
    }
    g.indices->push_back(static_cast<uint16_t>(position));
}

void GLAPIENTRY on_combine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out) {
    g.vertices->push_back(PathPoint{static_cast<float>(coords[0]), static_cast<float>(coords[1]), 0.0f, false});
    g.coords.push_back({coords[0], coords[1], 0.0});
    *out = datum_of(g.vertices->size() - 1);
}

// Registered only so that GLU emits independent triangles instead of fans and strips.
void GLAPIENTRY on_edge_flag(GLboolean /*flag*/) {}

void GLAPIENTRY on_error(GLenum /*code*/) { g.failed = true; }

}  // namespace

bool tess_create() {
    if (g.tess) return true;
    g.tess = gluNewTess();
    if (!g.tess) return false;
    gluTessCallback(g.tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(on_vertex));
    gluTessCallback(g.tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(on_combine));
    gluTessCallback(g.tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(on_edge_flag));
    gluTessCallback(g.tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(on_error));
    gluTessNormal(g.tess, 0.0, 0.0, 1.0);
    return true;
}

void tess_set_winding_rule(int32_t fill_rule) {
    if (!tess_create()) return;
    GLdouble rule = GLU_TESS_WINDING_NONZERO;
    switch (fill_rule) {
        case 1: rule = GLU_TESS_WINDING_ODD; break;
        case 2: rule = GLU_TESS_WINDING_POSITIVE; break;
        case 3: rule = GLU_TESS_WINDING_NEGATIVE; break;
        case 4: rule = GLU_TESS_WINDING_ABS_GEQ_TWO; break;
        default: break;
    }
    gluTessProperty(g.tess, GLU_TESS_WINDING_RULE, rule);
}

void tess_begin_polygon(std::vector<PathPoint>* vertices, std::vector<uint16_t>* indices) {
    assert(vertices && indices && !g.in_polygon);
    g.vertices = vertices;
    g.indices = indices;
    g.coords.clear();
    g.failed = !tess_create();
    g.in_polygon = true;
    g.begun = false;
    if (g.failed) return;
    g.begun = true;
    gluTessBeginPolygon(g.tess, nullptr);
    gluTessBeginContour(g.tess);
}

void tess_add_vertex(size_t position) {
    assert(g.in_polygon && position < g.vertices->size());
    if (g.failed) return;
    if (position >= kTessMaxVertices) {
        g.failed = true;
        return;
    }
    const PathPoint& p = (*g.vertices)[position];
    g.coords.push_back({p.x, p.y, 0.0});
    gluTessVertex(g.tess, g.coords.back().data(), datum_of(position));
}

void tess_next_contour() {
    assert(g.in_polygon);
    if (!g.begun) return;
    gluTessEndContour(g.tess);
    gluTessBeginContour(g.tess);
}

bool tess_end_polygon() {
    assert(g.in_polygon);
    const size_t first_index = g.indices->size();
    if (g.begun) {
        gluTessEndContour(g.tess);
        gluTessEndPolygon(g.tess);
    }
    // Crossings past the 16-bit range, or a GLU error, leave no usable triangle list.
    if (g.vertices->size() > kTessMaxVertices) g.failed = true;
    const bool ok = !g.failed;
    if (!ok) g.indices->resize(first_index);
    if (g.indices->size() % 3 != 0) g.indices->resize(g.indices->size() - g.indices->size() % 3);
    g.coords.clear();
    g.vertices = nullptr;
    g.indices = nullptr;
    g.in_polygon = false;
    g.begun = false;
    return ok;
}
