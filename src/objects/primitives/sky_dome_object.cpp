// The sky dome: its construction, setters, mesh and texture.
#include "objects/primitives/sky_dome_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "objects/gpu/texture_objects.h"
#include "objects/visual/visual_objects.h"

namespace {

// Builds a textured dome mesh on demand and keeps each dome's picture in a side table keyed by the
// dome's address. The setters just raise the dirty flag; the next sky_dome_render clears it,
// clamps the amounts, sizes one component from sky_dome_mesh_counts, has sky_dome_write_mesh fill
// it and fetches the picture through dome_texture. A clean dome is answered from its component
// count without a rebuild. The destructor has to remove the table entry, since a later dome at the
// same address would otherwise find it.
constexpr float kPi = 3.14159265358979323846f;

// A dome's texture and the file name it was loaded from. The record's filename is only set while
// loading (the name string belongs to the dome).
struct DomeTexture {
    texture_2d record{};
    std::u16string name;
    DomeTexture() { texture_2d_init(&record); }
    ~DomeTexture() { texture_2d_release(&record); }
    DomeTexture(const DomeTexture&) = delete;
    DomeTexture& operator=(const DomeTexture&) = delete;
};

std::unordered_map<const sky_dome*, std::unique_ptr<DomeTexture>>& dome_textures() {
    static std::unordered_map<const sky_dome*, std::unique_ptr<DomeTexture>> table;
    return table;
}

void drop_texture(const sky_dome* self) { dome_textures().erase(self); }

// The dome's texture for its current file name, loaded when the name changed; null for no name or
// a picture that did not load.
const texture_2d* dome_texture(sky_dome* self) {
    const std::u16string name = string_to_wstring(self->filename);
    if (name.empty()) {
        drop_texture(self);
        return nullptr;
    }
    auto& held = dome_textures()[self];
    // A failed load keeps its entry and name, so the same name is not tried again until another
    // name or an empty one has taken its place.
    if (!held || held->name != name) {
        // Replacing the record destroys the old one, which releases the previous picture.
        held = std::make_unique<DomeTexture>();
        held->name = name;
        held->record.filename = self->filename;
        texture_2d_load(&held->record);
        held->record.filename = nullptr;
    }
    return held->record.base.TEXTURE ? &held->record : nullptr;
}

// NaN becomes the lower bound.
float clamp_amount(float value, float high) { return value >= 0.0f ? std::min(value, high) : 0.0f; }

void mark_dirty(sky_dome* self) { self->base.base.dirty = true; }

}  // namespace

bool sky_dome_mesh_counts(int32_t nx, int32_t ny, int32_t* vertex_count, int32_t* index_count) {
    if (nx < 1 || ny < 1) return false;
    // Widened before adding, so even nx = 2147483647 cannot overflow. The default 30 x 8 gives 31
    // * 9 = 279 vertices and 30 * 15 * 3 = 1350 indices.
    const int64_t vertices = (static_cast<int64_t>(nx) + 1) * (static_cast<int64_t>(ny) + 1);
    if (vertices > 65535) return false;
    // Fewer vertices than 65,536 keep nx and ny below it, so the index count fits easily.
    *vertex_count = static_cast<int32_t>(vertices);
    *index_count = static_cast<int32_t>(static_cast<int64_t>(nx) * (2 * static_cast<int64_t>(ny) - 1) * 3);
    return true;
}

size_t sky_dome_textures_held() { return dome_textures().size(); }

void sky_dome_write_mesh(mesh_component* c, int32_t nx, int32_t ny, float radius, float texture_amount,
                         float sphere_amount) {
    int32_t vertex_count = 0, index_count = 0;
    const bool counted = sky_dome_mesh_counts(nx, ny, &vertex_count, &index_count);
    assert(counted && c->vertex_count == vertex_count && c->index_count == index_count);
    if (!counted || !c->vertices || !c->indices) return;
    const int32_t a = nx, b = ny;
    const float step_around = 2 * kPi / static_cast<float>(a);
    // With ny = 8, a sphere_amount of 1 steps 11.25 degrees and ends at the horizon; 2 steps 22.5
    // degrees and ends at the bottom pole.
    const float step_down = sphere_amount * (kPi / 2) / static_cast<float>(b);
    // The last column repeats the positions of the first but has u = 1 instead of 0; sharing one
    // column would run the picture backwards across the last segment.
    for (int32_t i = 0; i <= a; ++i) {
        const float lon = static_cast<float>(i) * step_around;
        for (int32_t j = 0; j <= b; ++j) {
            const float lat = kPi / 2 - static_cast<float>(j) * step_down;
            vertex& v = c->vertices[i * (b + 1) + j];
            v.position = {std::cos(lat) * radius * std::sin(lon), std::sin(lat) * radius,
                          std::cos(lat) * radius * std::cos(lon)};
            // v is texture_amount at the top and falls to 0 at the lowest ring.
            v.uv = {static_cast<float>(i) / static_cast<float>(a),
                    static_cast<float>(b - j) / static_cast<float>(b) * texture_amount};
        }
    }
    uint16_t* out = c->indices;
    auto triangle = [&out](int32_t p, int32_t q, int32_t r) {
        *out++ = static_cast<uint16_t>(p);
        *out++ = static_cast<uint16_t>(q);
        *out++ = static_cast<uint16_t>(r);
    };
    for (int32_t i = 0; i < a; ++i) {
        const int32_t k0 = i * (b + 1), k1 = (i + 1) * (b + 1);
        // The top ring is one point repeated per column, so a second triangle here would have no
        // area. For ny = 8 and i = 0 the indices are 10, 1, 0.
        triangle(k1 + 1, k0 + 1, k0);
        // Lower rings need two triangles per cell: for ny = 8, i = 0, j = 1 they are 11, 2, 1 and
        // 10, 11, 1.
        for (int32_t j = 1; j < b; ++j) {
            triangle(k1 + j + 1, k0 + j + 1, k0 + j);
            triangle(k1 + j, k1 + j + 1, k0 + j);
        }
    }
    assert(out == c->indices + index_count);
}

int32_t sky_dome_render(object* obj) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<sky_dome*>(obj);
    visobj& v = self->base.base;
    if (!v.dirty) return v.mesh_component_count > 0 ? 0 : -1;
    v.dirty = false;
    self->texture_amount = clamp_amount(self->texture_amount, 1.0f);
    self->sphere_amount = clamp_amount(self->sphere_amount, 2.0f);

    int32_t vertex_count = 0, index_count = 0;
    if (!sky_dome_mesh_counts(self->nx, self->ny, &vertex_count, &index_count) ||
        !visobj_set_single_mesh_component(&v, kPrimitiveTriangleList, vertex_count, index_count)) {
        // The dirty flag is already cleared, so a refused dome is not built again until a setter
        // marks it.
        visobj_destroy(&v);
        return -1;
    }
    mesh_component& c = *v.mesh_components[0];
    sky_dome_write_mesh(&c, self->nx, self->ny, self->radius, self->texture_amount, self->sphere_amount);
    // The full diameter on each axis, also for a hemisphere: radius 1000 gives 2000.
    const float extent = 2 * self->radius;
    c.centre = {0, 0, 0};
    c.native = {extent, extent, extent};

    material& m = c.material;
    m.lighting = false;
    m.zbuffer = false;
    m.zwrite_enable = false;
    m.additive_color = false;
    m.diffuse = 0xFFFFFFFF;
    if (const texture_2d* picture = dome_texture(self))
        m.texture0 = picture->base;
    else
        m.texture0.TEXTURE = nullptr;

    self->base.native = c.native;
    visobj_3d_size_default_to_native(&self->base);
    return 0;
}

extern "C" {

void C1__v__PZ8sky_dome(sky_dome* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->filename = nullptr;
    self->nx = 30;
    self->ny = 8;
    self->radius = 1000;
    self->texture_amount = 1;
    self->sphere_amount = 1;
    self->base.base.RENDER_CALLBACK = sky_dome_render;
    mark_dirty(self);
}

void D1__v__PZ8sky_dome(sky_dome* self) {
    if (!self) return;
    // The component goes first because its texture slot is a copy of the record that drop_texture
    // releases.
    visobj_destroy(&self->base.base);
    drop_texture(self);
}

// A setter receives no value: the member must already hold the new one when it is called. Several
// changes before a draw cost one rebuild, and the picture is loaded again only if its name
// differs.
#define QUOREL_SKY_DOME_SETTER(name) \
    void name(sky_dome* self) {      \
        if (self) mark_dirty(self);  \
    }
QUOREL_SKY_DOME_SETTER(on_set_filename__v__PZ8sky_dome)
QUOREL_SKY_DOME_SETTER(on_set_nx__v__PZ8sky_dome)
QUOREL_SKY_DOME_SETTER(on_set_ny__v__PZ8sky_dome)
QUOREL_SKY_DOME_SETTER(on_set_radius__v__PZ8sky_dome)
QUOREL_SKY_DOME_SETTER(on_set_texture_amount__v__PZ8sky_dome)
QUOREL_SKY_DOME_SETTER(on_set_sphere_amount__v__PZ8sky_dome)
#undef QUOREL_SKY_DOME_SETTER

}  // extern "C"
