// The particle emitter's draw step: one textured quad per particle, turned through whole-degree
// tables, in the object's mesh components, one for each run of as many particles as 16-bit indices
// address (kept while the particle count stays the same).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "objects/particles/particle_2d_object.h"
#include "objects/visual/visual_objects.h"
#include "renderers/renderer.h"

namespace {

struct DegreeTables {
    std::array<float, 360> sine{}, cosine{};
    DegreeTables() {
        for (int32_t d = 0; d < 360; ++d) {
            const double radians = d * 3.14159265358979323846 / 180.0;
            sine[static_cast<size_t>(d)] = static_cast<float>(std::sin(radians));
            cosine[static_cast<size_t>(d)] = static_cast<float>(std::cos(radians));
        }
    }
};

const DegreeTables& degree_tables() {
    static const DegreeTables tables;
    return tables;
}

// The table index of an angle in radians: whole degrees wrapped into 0..359 (0 for no number).
size_t degree_index(float radians) {
    const double degrees = std::fmod(static_cast<double>(radians) * 57.30659, 360.0);
    if (!std::isfinite(degrees)) return 0;
    int32_t index = static_cast<int32_t>(degrees);
    if (index < 0) index += 360;
    return static_cast<size_t>(std::clamp(index, 0, 359));
}

uint32_t device_color(uint32_t rgba) {
    Renderer* renderer = active_renderer();
    return renderer ? renderer->to_device_color(rgba) : rgba;
}

// Writes particle i's four vertices: the turned quad of the emitter's size at the particle, or a
// transparent unit square for a particle not alive.
void write_particle(mesh_component& c, int32_t i, const Particle& p, vec2 size, const float uv[8]) {
    vertex* v = c.vertices + 4 * i;
    // (left, top), (left, bottom), (right, bottom), (right, top) of the region.
    const vec2 corners_uv[4] = {{uv[0], uv[1]}, {uv[4], uv[5]}, {uv[6], uv[7]}, {uv[2], uv[3]}};
    if (!p.alive) {
        const vec2 unit[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const uint32_t clear = device_color(0xFFFFFF00u);
        for (int k = 0; k < 4; ++k) {
            v[k].position = {unit[k].x, unit[k].y, 0};
            v[k].uv = corners_uv[k];
            v[k].color = clear;
        }
        return;
    }
    const float hw = std::trunc(size.x / 2), hh = std::trunc(size.y / 2);
    const vec2 corners[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    const size_t d = degree_index(p.angle);
    const float co = degree_tables().cosine[d], si = degree_tables().sine[d];
    const uint32_t colour = device_color((p.tint & 0xFFFFFF00u) | static_cast<uint32_t>(std::clamp(p.alpha, 0, 255)));
    for (int k = 0; k < 4; ++k) {
        const float x = std::trunc(corners[k].x * co + corners[k].y * si);
        const float y = std::trunc(corners[k].y * co - corners[k].x * si);
        v[k].position = {std::trunc(x + p.x), std::trunc(y + p.y), 0};
        v[k].uv = corners_uv[k];
        v[k].color = colour;
    }
}

}  // namespace

int32_t particle_2d_render(object* obj) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<particle_2d*>(obj);
    image& picture = self->base;
    if (!image_follow_loading(&picture)) return -1;
    particle_2d_update(self, particle_2d_now(self));
    TextureRegion* region = image_texture_region(&picture, picture.has_mipmaps);
    if (!region) return -1;

    const ParticleList* particles = particle_2d_particles(self);
    const int32_t total = particles ? static_cast<int32_t>(particles->size()) : 0;
    visobj& v = picture.base.base;
    if (total == 0) {
        visobj_destroy(&v);
        return -1;
    }
    // 16-bit indices address the quads of kParticlesPerComponent particles: each further run of
    // particles gets a component of its own.
    const int32_t component_count = (total + kParticlesPerComponent - 1) / kParticlesPerComponent;
    std::vector<MeshComponentShape> shapes;
    for (int32_t first = 0; first < total; first += kParticlesPerComponent) {
        const int32_t n = std::min(total - first, kParticlesPerComponent);
        shapes.push_back({4 * n, 6 * n});
    }
    if (!visobj_set_mesh_components(&v, kPrimitiveTriangleList, component_count, shapes.data())) return -1;

    for (int32_t k = 0; k < component_count; ++k) {
        mesh_component& c = *v.mesh_components[k];
        if (!c.vertices || !c.indices) return -1;
        material& m = c.material;
        m.lighting = false;
        m.additive_color = false;
        m.diffuse = 0xFFFFFFFF;
        m.texture0.TEXTURE = region->page->texture;
        m.texture0.has_mipmaps = (region->page->flags & kRegionMipmaps) != 0;
        m.texture0.EXTENT = {region->uv[0], region->uv[1], region->uv[6], region->uv[7]};

        const int32_t first = k * kParticlesPerComponent;
        const int32_t drawn = c.vertex_count / 4;
        for (int32_t i = 0; i < drawn; ++i) {
            write_particle(c, i, (*particles)[static_cast<size_t>(first + i)], picture.base.size, region->uv);
            const int32_t q = 4 * i;
            const int32_t quad[6] = {q, q + 2, q + 1, q, q + 3, q + 2};
            for (int32_t n = 0; n < 6; ++n) c.indices[6 * i + n] = static_cast<uint16_t>(quad[n]);
        }
    }
    return 0;
}
