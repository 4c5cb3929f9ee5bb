#include "renderers/watching_renderer.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "renderers/effect_record.h"
#include "renderers/light_state.h"
#include "renderers/mesh_records.h"
#include "renderers/shader.h"

namespace {

// Tags that keep two different call sequences with the same values apart.
enum Tag : uint64_t {
    TAG_CLEAR_COLOR = 1, TAG_AMBIENT, TAG_FOG, TAG_TINT, TAG_BLEND, TAG_VIEWPORT, TAG_VIEW, TAG_WORLD,
    TAG_PROJECTION, TAG_MATERIAL, TAG_MESH, TAG_COMPONENT, TAG_LIGHTS, TAG_CLEAR_LIGHTS, TAG_LIGHT,
    TAG_DEPTH, TAG_RESERVED, TAG_TARGET, TAG_MASK, TAG_STENCIL, TAG_EFFECT, TAG_UNIFORM,
};

constexpr uint64_t kStart = 0x6A09E667F3BCC909ull;

uint64_t bits_of(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t pointer_word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

WatchingRenderer::WatchingRenderer(Renderer& device)
    : Renderer(device.window, device.viewport.right, device.viewport.bottom), device_(device), digest_(kStart) {
    viewport = device.viewport;
    has_stencil = device.has_stencil;
    ready = device.ready;
    eye_position = device.eye_position;
}

void WatchingRenderer::fold(uint64_t word) {
    // A multiply-and-shift mix: every bit of the word reaches every bit of the digest, and the
    // order of the words counts.
    digest_ = (digest_ ^ word) * 0x9E3779B97F4A7C15ull;
    digest_ ^= digest_ >> 29;
}

void WatchingRenderer::fold_bytes(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    fold(size);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        fold(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    if (size) fold(tail);
}

int32_t WatchingRenderer::fold_call(uint64_t tag, uint64_t value) {
    fold(tag);
    fold(value);
    return 0;
}

int32_t WatchingRenderer::fold_call(uint64_t tag, const RenderMatrix& m) {
    fold(tag);
    fold_matrix(m);
    return 0;
}

void WatchingRenderer::fold_matrix(const RenderMatrix& m) {
    fold(m.identity);
    if (m.identity) return;  // the identity flag alone decides, whatever the numbers say
    fold_bytes(m.m, sizeof m.m);
}

void WatchingRenderer::fold_material(const material& m) {
    fold(TAG_MATERIAL);
    // Field runs without the object headers, whose words the collector and the registry own.
    fold_bytes(&m.ambient, offsetof(material, texture0) - offsetof(material, ambient));
    for (const texture* t : {&m.texture0, &m.texture1, &m.texture2, &m.texture3})
        fold_bytes(&t->lod_bias, offsetof(texture, wrap_r) + 1 - offsetof(texture, lod_bias));
    fold_bytes(&m.render_mode, offsetof(material, transparent_alpha_channel) + 1 - offsetof(material, render_mode));
    fold(pointer_word(m.effect));
    const effect* e = m.effect;
    if (!e) return;
    fold(TAG_EFFECT);
    fold(e->effect_children | (e->clip_rect << 1));
    fold(e->clip_x);
    fold(e->clip_y);
    fold(e->clip_width);
    fold(e->clip_height);
    const Shader* s = e->SHADER;
    if (!s) return;
    fold(std::hash<std::string_view>{}(s->vertex_program));
    fold(std::hash<std::string_view>{}(s->fragment_program));
    for (const auto* list : {&s->vertex_uniforms, &s->fragment_uniforms, &s->texture_uniforms})
        for (const UniformRecord& u : *list) {
            fold(TAG_UNIFORM);
            fold(static_cast<uint64_t>(u.kind) << 32 | static_cast<uint32_t>(u.name_id));
            fold_bytes(u.values, sizeof u.values);
            fold(pointer_word(u.texture));
        }
}

bool WatchingRenderer::is_ready() { return device_.is_ready(); }
int32_t WatchingRenderer::begin_frame() { return 0; }
int32_t WatchingRenderer::end_frame() { return 0; }
uint32_t WatchingRenderer::to_device_color(uint32_t color) { return device_.to_device_color(color); }

int32_t WatchingRenderer::set_clear_color(uint32_t color) { return fold_call(TAG_CLEAR_COLOR, color); }

int32_t WatchingRenderer::set_ambient_light(uint32_t color) { return fold_call(TAG_AMBIENT, color); }

int32_t WatchingRenderer::set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                                  bool pixel_fog, bool range_fog) {
    fold(TAG_FOG);
    fold(enabled | linear << 1 | pixel_fog << 2 | range_fog << 3);
    fold(color);
    fold(bits_of(start) << 32 | bits_of(end));
    fold(bits_of(density));
    return 0;
}

int32_t WatchingRenderer::set_tint(uint32_t color) { return fold_call(TAG_TINT, color); }

int32_t WatchingRenderer::set_blend_mode(int32_t mode) { return fold_call(TAG_BLEND, static_cast<uint32_t>(mode)); }

int32_t WatchingRenderer::set_viewport_rect(const ViewportRect& rect) {
    // Kept, as a device keeps it: passes (render to texture) read the viewport back.
    viewport = rect;
    fold(TAG_VIEWPORT);
    fold_bytes(&rect, sizeof rect);
    return 0;
}

int32_t WatchingRenderer::set_view_matrix(const RenderMatrix& m) { return fold_call(TAG_VIEW, m); }

int32_t WatchingRenderer::set_world_matrix(const RenderMatrix& m) { return fold_call(TAG_WORLD, m); }

int32_t WatchingRenderer::set_projection_matrix(const RenderMatrix& m) { return fold_call(TAG_PROJECTION, m); }

int32_t WatchingRenderer::set_material(const material& m) {
    fold_material(m);
    return 0;
}

int32_t WatchingRenderer::draw_mesh(const RenderMatrix& projection, const RenderMatrix& view,
                                    const RenderMatrix& world, uint32_t tint, int32_t blend_mode,
                                    mesh_component& component) {
    fold(TAG_MESH);
    fold_matrix(projection);
    fold_matrix(view);
    fold_matrix(world);
    fold(static_cast<uint64_t>(tint) << 32 | static_cast<uint32_t>(blend_mode));
    draw_mesh_component(component);
    return 0;
}

bool WatchingRenderer::set_gathering(bool on) {
    const bool was = gathering_;
    gathering_ = on;
    return was;
}

int32_t WatchingRenderer::draw_mesh_component(mesh_component& c) {
    fold(TAG_COMPONENT);
    fold_material(c.material);
    fold(static_cast<uint64_t>(static_cast<uint32_t>(c.primitive_type)) << 32 | c.is_static);
    fold(pointer_word(c.bone_weights));
    if (c.vertices && c.vertex_count > 0) fold_bytes(c.vertices, sizeof(vertex) * static_cast<size_t>(c.vertex_count));
    if (c.indices && c.index_count > 0) fold_bytes(c.indices, sizeof(uint16_t) * static_cast<size_t>(c.index_count));
    return 0;
}

int32_t WatchingRenderer::release_mesh_buffers(mesh_component& component) {
    return device_.release_mesh_buffers(component);
}

Texture* WatchingRenderer::create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) {
    return device_.create_texture(kind, flags, width, height);
}

int32_t WatchingRenderer::realize_texture(Texture* texture) { return device_.realize_texture(texture); }
int32_t WatchingRenderer::release_texture(Texture* texture) { return device_.release_texture(texture); }

int32_t WatchingRenderer::update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                         const void* pixels) {
    return device_.update_texture(texture, x, y, width, height, pixels);
}

int32_t WatchingRenderer::apply_lights(const std::vector<LIGHT*>& lights) {
    fold(TAG_LIGHTS);
    for (LIGHT* light : lights) add_light(light);
    return 0;
}

int32_t WatchingRenderer::clear_lights() {
    fold(TAG_CLEAR_LIGHTS);
    return 0;
}

int32_t WatchingRenderer::add_light(LIGHT* light) {
    fold(TAG_LIGHT);
    LightState s;
    if (!read_light(light, &s)) return 0;
    fold(static_cast<uint32_t>(s.type));
    fold_matrix(s.view);
    fold_matrix(s.world);
    fold_bytes(&s.position, sizeof s.position);
    fold(static_cast<uint64_t>(s.ambient) << 32 | s.diffuse);
    fold(s.specular);
    fold(bits_of(s.constant_attenuation) << 32 | bits_of(s.linear_attenuation));
    fold(bits_of(s.quadratic_attenuation) << 32 | bits_of(s.falloff_angle));
    fold(bits_of(s.falloff_exponent));
    return 0;
}

int32_t WatchingRenderer::clear_depth() {
    fold(TAG_DEPTH);
    return 0;
}

int32_t WatchingRenderer::reserved(uintptr_t word) { return fold_call(TAG_RESERVED, word); }

int32_t WatchingRenderer::set_render_target(Texture* texture) { return fold_call(TAG_TARGET, pointer_word(texture)); }

int32_t WatchingRenderer::read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                       void* destination) {
    return device_.read_texture(texture, x, y, width, height, destination);
}

bool WatchingRenderer::prefers_dedicated_textures() { return device_.prefers_dedicated_textures(); }
bool WatchingRenderer::supports_npot_textures() { return device_.supports_npot_textures(); }
int32_t WatchingRenderer::max_texture_size() { return device_.max_texture_size(); }

int32_t WatchingRenderer::set_color_mask(int32_t mask) { return fold_call(TAG_MASK, static_cast<uint32_t>(mask)); }

int32_t WatchingRenderer::set_stencil_mode(int32_t mode) { return fold_call(TAG_STENCIL, static_cast<uint32_t>(mode)); }
