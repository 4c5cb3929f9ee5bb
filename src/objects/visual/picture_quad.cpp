// The textured quad of the picture-showing objects.
#include "objects/visual/picture_quad.h"

#include <algorithm>
#include <cassert>

namespace {

// Two triangles over the corners in the order lower left, upper left, upper right, lower right.
const uint16_t kQuadIndices[6] = {0, 2, 1, 0, 3, 2};

void put(vertex& v, float x, float y, float u, float t) {
    v.position = {x, y, 0};
    v.uv = {u, t};
}

}  // namespace

void write_picture_quad(mesh_component& c, vec2 size, float u_lo, float v_lo, float u_hi, float v_hi) {
    assert(c.vertices && c.indices && c.vertex_count >= 4);
    put(c.vertices[0], 0, size.y, u_lo, v_lo);
    put(c.vertices[1], 0, 0, u_lo, v_hi);
    put(c.vertices[2], size.x, 0, u_hi, v_hi);
    put(c.vertices[3], size.x, size.y, u_hi, v_lo);
    std::copy(kQuadIndices, kQuadIndices + 6, c.indices);
}

void use_region_material(material& m, const TextureRegion& region, float u_lo, float v_lo, float u_hi, float v_hi) {
    m.zwrite_enable = false;
    m.zbuffer = false;
    m.lighting = false;
    m.diffuse = 0xFFFFFFFF;
    m.texture0.TEXTURE = region.page ? region.page->texture : nullptr;
    m.texture0.has_mipmaps = region.page && (region.page->flags & kRegionMipmaps) != 0;
    m.texture0.EXTENT = {u_lo, v_lo, u_hi, v_hi};
}
