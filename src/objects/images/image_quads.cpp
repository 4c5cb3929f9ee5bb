// The geometry of the five image kinds, written into the object's single mesh component: the plain
// quad, the quad with its mirrored fading copy, the cropped quad that covers its box keeping the
// picture's aspect ratio (with and without mirror), and the nine-cell frame whose corner cells keep
// their pixel size.
//
// Local space has y growing downwards: the picture's lower edge lies at y = height, its upper edge at
// y = 0. Pictures are stored bottom row first, so the lower edge has the smaller v of the region.
#include <algorithm>
#include <cmath>

#include "objects/images/image_objects.h"
#include "objects/visual/picture_quad.h"
#include "renderers/renderer.h"

namespace {

// Texture coordinates of the picture's lower-left (lo) and upper-right (hi) corners.
struct UvBox {
    float u_lo, v_lo, u_hi, v_hi;
};

const uint16_t kMirrorIndices[6] = {4, 6, 5, 4, 7, 6};

void put(vertex& v, float x, float y, float u, float t) {
    v.position = {x, y, 0};
    v.uv = {u, t};
}

// White with the alpha (clamped to a byte) in the device's vertex-colour order.
uint32_t white_with_alpha(int32_t alpha) {
    uint32_t colour = 0xFFFFFF00u | static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    Renderer* renderer = active_renderer();
    return renderer ? renderer->to_device_color(colour) : colour;
}

// Which end of a coordinate range a crop keeps.
enum class Keep { LOW, HIGH, MIDDLE };

// Narrows [lo, hi] to the visible length d at the kept end.
void narrow(float& lo, float& hi, float d, Keep keep) {
    if (keep == Keep::LOW) {
        hi = lo + d;
    } else if (keep == Keep::HIGH) {
        lo = hi - d;
    } else {
        const float inset = (hi - lo - d) / 2;
        lo += inset;
        hi -= inset;
    }
}

// Cuts the u or v range so that the picture covers the box without changing its aspect ratio; the
// alignment chooses which part stays visible (the picture's lower edge has the smaller v).
UvBox crop_to_box(UvBox box, vec2 size, vec2 native, const ImageAlignment& alignment) {
    if (size.x <= 0 || size.y <= 0 || native.x <= 0 || native.y <= 0) return box;
    const float picture_aspect = native.x / native.y;
    const float box_aspect = size.x / size.y;
    if (box_aspect > picture_aspect) {
        const float d = size.y / (native.y * size.x / native.x) * (box.v_hi - box.v_lo);
        const Keep keep = alignment.valign == IMAGE_VALIGN_BOTTOM ? Keep::LOW
                          : alignment.valign == IMAGE_VALIGN_TOP  ? Keep::HIGH
                                                                  : Keep::MIDDLE;
        narrow(box.v_lo, box.v_hi, d, keep);
    } else {
        const float d = size.x / (native.x * size.y / native.y) * (box.u_hi - box.u_lo);
        const Keep keep = alignment.align == IMAGE_ALIGN_LEFT    ? Keep::LOW
                          : alignment.align == IMAGE_ALIGN_RIGHT ? Keep::HIGH
                                                                 : Keep::MIDDLE;
        narrow(box.u_lo, box.u_hi, d, keep);
    }
    return box;
}

// Vertices 0-3: the picture over (0, 0)-(width, height) with the box's coordinates.
void write_quad(mesh_component& c, vec2 size, const UvBox& b) {
    write_picture_quad(c, size, b.u_lo, b.v_lo, b.u_hi, b.v_hi);
}

// Vertices 4-7: the picture upside down below the quad, `gap` lower and `reflection_scale` times as tall,
// fading from max_alpha at its near edge to min_alpha at its far edge.
void write_mirror(mesh_component& c, vec2 size, const UvBox& b, const ImageReflection& r) {
    const float top = std::trunc(size.y + static_cast<float>(r.gap));
    const float bottom = std::trunc(r.reflection_scale * size.y + top);
    const uint32_t lo = white_with_alpha(r.min_alpha), hi = white_with_alpha(r.max_alpha);
    put(c.vertices[4], 0, bottom, b.u_lo, b.v_hi);
    put(c.vertices[5], 0, top, b.u_lo, b.v_lo);
    put(c.vertices[6], size.x, top, b.u_hi, b.v_lo);
    put(c.vertices[7], size.x, bottom, b.u_hi, b.v_hi);
    c.vertices[4].color = c.vertices[7].color = lo;
    c.vertices[5].color = c.vertices[6].color = hi;
    for (int32_t i = 0; i < 4; ++i) c.vertices[i].color = 0xFFFFFFFF;
    std::copy(kMirrorIndices, kMirrorIndices + 6, c.indices + 6);
}

// The nine cells; afterwards the contents rectangle is the centre cell, given by its top-left corner
// and its (never negative) size in local space.
void write_slices(mesh_component& c, image_slicer& s, const UvBox& b) {
    const vec2 size = s.base.base.size;
    const vec2 native = s.base.base.native;
    float x1 = static_cast<float>(s.slice_left), x2 = size.x - static_cast<float>(s.slice_right);
    if (size.x < static_cast<float>(s.slice_left + s.slice_right)) x1 = x2 = size.x / 2;
    float y1 = size.y - static_cast<float>(s.slice_bottom), y2 = static_cast<float>(s.slice_top);
    if (size.y < static_cast<float>(s.slice_top + s.slice_bottom)) y1 = y2 = size.y / 2;
    const float xs[4] = {0, x1, x2, size.x};
    const float ys[4] = {size.y, y1, y2, 0};
    const float nw = native.x > 0 ? native.x : 1, nh = native.y > 0 ? native.y : 1;
    const float fu[4] = {0, static_cast<float>(s.slice_left) / nw, (nw - static_cast<float>(s.slice_right)) / nw, 1};
    const float fv[4] = {0, static_cast<float>(s.slice_bottom) / nh, (nh - static_cast<float>(s.slice_top)) / nh, 1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            put(c.vertices[4 * i + j], xs[j], ys[i], b.u_lo + (b.u_hi - b.u_lo) * fu[j],
                b.v_lo + (b.v_hi - b.v_lo) * fv[i]);
    int32_t n = 0;
    for (uint16_t r = 0; r < 3; ++r) {
        const uint16_t k = static_cast<uint16_t>(4 * r);
        for (uint16_t cell = 0; cell < 3; ++cell) {
            const uint16_t a = static_cast<uint16_t>(k + cell);
            const uint16_t tri[6] = {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 4),
                                     static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 5),
                                     static_cast<uint16_t>(a + 4)};
            std::copy(tri, tri + 6, c.indices + n);
            n += 6;
        }
    }
    s.contents_position = {x1, y2};
    s.contents_size = {x2 - x1, y1 - y2};
}

}  // namespace

bool image_write_geometry(image* self, ImageGeometry kind, const float uv[8], Texture* page_texture,
                          bool page_mipmaps) {
    int32_t vertex_count = 4, index_count = 6;
    if (kind == ImageGeometry::REFLECTED || kind == ImageGeometry::RECT_REFLECTED) vertex_count = 8, index_count = 12;
    if (kind == ImageGeometry::SLICER) vertex_count = 16, index_count = 54;
    visobj& v = self->base.base;
    if (!visobj_set_single_mesh_component(&v, kPrimitiveTriangleList, vertex_count, index_count)) return false;
    mesh_component& c = *v.mesh_components[0];
    if (!c.vertices || !c.indices) return false;

    const UvBox full{uv[0], uv[1], uv[6], uv[7]};
    const vec2 size = self->base.size;
    switch (kind) {
        case ImageGeometry::PLAIN:
            write_quad(c, size, full);
            break;
        case ImageGeometry::REFLECTED:
            write_quad(c, size, full);
            write_mirror(c, size, full, reinterpret_cast<image_reflected*>(self)->reflection);
            break;
        case ImageGeometry::RECT:
            write_quad(c, size, crop_to_box(full, size, self->base.native, reinterpret_cast<image_rect*>(self)->alignment));
            break;
        case ImageGeometry::RECT_REFLECTED: {
            auto& r = *reinterpret_cast<image_rect_reflected*>(self);
            const UvBox cropped = crop_to_box(full, size, self->base.native, r.alignment);
            write_quad(c, size, cropped);
            write_mirror(c, size, cropped, r.reflection);
            break;
        }
        case ImageGeometry::SLICER:
            write_slices(c, *reinterpret_cast<image_slicer*>(self), full);
            break;
    }

    material& m = c.material;
    m.diffuse = 0xFFFFFFFF;
    m.lighting = false;
    m.additive_color = false;
    m.texture0.TEXTURE = page_texture;
    m.texture0.has_mipmaps = page_mipmaps && kind != ImageGeometry::SLICER;
    if (kind != ImageGeometry::SLICER) m.texture0.EXTENT = {full.u_lo, full.v_lo, full.u_hi, full.v_hi};
    return true;
}
