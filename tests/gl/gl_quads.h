// Quads for the GL tests: a mesh component filled as one flat-coloured rectangle, the draw step
// that gives a test's visual object one white quad over its size (its tint then colours it), and
// the read-back of one drawn pixel. Include GLEW before this header.
#pragma once

#include <algorithm>
#include <cstdint>

#include "objects/visual/visual_objects.h"
#include "renderers/mesh_records.h"
#include "renderers/renderer.h"

// The colour at (x, y) counted from the top-left pixel of a frame buffer height pixels tall, as
// 0xRRGGBB.
inline uint32_t frame_rgb_at(int x, int y, int height) {
    uint8_t p[4] = {};
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// A quad from (x0, y0) to (x1, y1) in one colour, drawn without lighting or depth test.
inline void fill_quad(mesh_component& c, Renderer& renderer, float x0, float y0, float x1, float y1,
                      uint32_t colour) {
    const vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i) {
        c.vertices[i] = vertex{};
        c.vertices[i].position = corners[i];
        c.vertices[i].normal = {0, 0, 1};
        c.vertices[i].color = renderer.to_device_color(colour);
    }
    const vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) c.vertices[i].uv = uvs[i];
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::copy(indices, indices + 6, c.indices);
    c.material.lighting = false;
    c.material.zbuffer = false;
    c.material.diffuse = 0xFFFFFFFF;
}

// The draw step of a test's visual object (a visobj_2d): one white quad over the object's size.
inline int32_t quad_step(object* obj) {
    auto* v = reinterpret_cast<visobj_2d*>(obj);
    if (!visobj_set_single_mesh_component(&v->base, kPrimitiveTriangleList, 4, 6)) return -1;
    fill_quad(*v->base.mesh_components[0], *active_renderer(), 0, 0, v->size.x, v->size.y, 0xFFFFFFFF);
    return 0;
}
