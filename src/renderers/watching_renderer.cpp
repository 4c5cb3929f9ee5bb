/*
 * Stands between a caller and a device renderer and reduces the calls it gets to two running
 * digests, so that equal call sequences give equal digests. The exact digest takes values bit for
 * bit; the coarse one replaces the placement matrices and the positions of unskinned meshes with
 * the pixel cells the vertices land in. State and draw calls are folded first and reach the device
 * only when forwarding, otherwise answering 0. Resource calls and device queries pass through
 * either way. The viewport and the last view, world and projection matrices are kept because later
 * component draws are projected with them.
 */
#include "renderers/watching_renderer.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "renderers/effect_record.h"
#include "renderers/light_state.h"
#include "renderers/mesh_records.h"
#include "renderers/shader.h"
#include "support/geometry/visual_matrix.h"

namespace {

// Tags that keep two different call sequences with the same values apart.
enum Tag : uint64_t {
    // Numbered by position from 1, so each kind of call has its own tag and set_tint(5) folds
    // differently from set_ambient_light(5).
    TAG_CLEAR_COLOR = 1, TAG_AMBIENT, TAG_FOG, TAG_TINT, TAG_BLEND, TAG_VIEWPORT, TAG_VIEW, TAG_WORLD,
    TAG_PROJECTION, TAG_MATERIAL, TAG_MESH, TAG_COMPONENT, TAG_LIGHTS, TAG_CLEAR_LIGHTS, TAG_LIGHT,
    TAG_DEPTH, TAG_RESERVED, TAG_TARGET, TAG_MASK, TAG_STENCIL, TAG_EFFECT, TAG_UNIFORM, TAG_SURFACE,
};

constexpr uint64_t kStart = 0x6A09E667F3BCC909ull;

// Takes the bit pattern rather than the number: 1.0f gives 0x3F800000, and 0 and -0 differ. The
// result fills just the low 32 bits, so two floats fit one word.
uint64_t bits_of(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Identifies an object by its address, not its contents, so the word means something only within
// one run while the object lives.
uint64_t pointer_word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

void mix(uint64_t& digest, uint64_t word) {
    // A multiply-and-shift mix: every bit of the word reaches every bit of the digest, and the
    // order of the words counts.
    digest = (digest ^ word) * 0x9E3779B97F4A7C15ull;
    digest ^= digest >> 29;
}

// The matrix a draw applies: its flag alone says identity, whatever its numbers say.
mat4 applied(const RenderMatrix& m) { return m.identity ? mat4_identity() : m; }

// The window cell a coordinate falls in: between two pixel centres a vertex may move without
// changing which pixel centres a straight edge through it covers.
uint64_t pixel_cell(float window_coordinate) {
    // 10.6 and 11.4 both give 10, 11.6 gives 11. The signed step comes first because converting a
    // negative float straight to unsigned is undefined; the caller keeps the magnitude below 1e9.
    return static_cast<uint64_t>(static_cast<int64_t>(std::floor(window_coordinate - 0.5f)));
}

}  // namespace

WatchingRenderer::WatchingRenderer(Renderer& device, Watch how)
    : Renderer(device.window, device.viewport.right, device.viewport.bottom),
      device_(device),
      forwards_(how == Watch::forwarding),
      digest_(kStart),
      coarse_(kStart),
      projection_(mat4_identity()),
      view_(mat4_identity()),
      world_(mat4_identity()) {
    viewport = device.viewport;
    has_stencil = device.has_stencil;
    ready = device.ready;
    eye_position = device.eye_position;
    // What the device draws with besides the calls: the viewport it starts from and what it takes
    // from its drawable (a clip rectangle is turned into device rows by the drawable's height).
    fold(TAG_SURFACE);
    fold_bytes(&viewport, sizeof viewport);
    fold(device.surface_state());
}

void WatchingRenderer::fold(uint64_t word) {
    mix(digest_, word);
    mix(coarse_, word);
}

void WatchingRenderer::fold_exact(uint64_t word) { mix(digest_, word); }

void WatchingRenderer::fold_coarse(uint64_t word) { mix(coarse_, word); }

// The length goes in first, so a run and the same run with zero bytes added stay apart. 20 bytes
// give four words: the length, two full words, and the last 4 bytes padded with zeros. memcpy lets
// the run start at any alignment.
void WatchingRenderer::fold_bytes(const void* bytes, size_t size, void (WatchingRenderer::*into)(uint64_t)) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    (this->*into)(size);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        (this->*into)(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    if (size) (this->*into)(tail);
}

int32_t WatchingRenderer::fold_call(uint64_t tag, uint64_t value) {
    fold(tag);
    fold(value);
    return 0;
}

// The matrix itself goes into the exact digest alone; the coarse one sees it through the window
// positions of the meshes. The copy in current is what draw_mesh_component projects with later.
int32_t WatchingRenderer::fold_placement(uint64_t tag, const RenderMatrix& m, RenderMatrix& current) {
    fold(tag);
    fold_matrix(m, &WatchingRenderer::fold_exact);
    current = m;
    return 0;
}

void WatchingRenderer::fold_matrix(const RenderMatrix& m, void (WatchingRenderer::*into)(uint64_t)) {
    (this->*into)(m.identity);
    if (m.identity) return;  // the identity flag alone decides, whatever the numbers say
    fold_bytes(m.m, sizeof m.m, into);
}

void WatchingRenderer::fold_window_positions(const mesh_component& c, const RenderMatrix& projection,
                                             const RenderMatrix& view, const RenderMatrix& world) {
    const mat4 m = mat4_then(mat4_then(applied(world), applied(view)), applied(projection));
    const float* e = m.m;
    const float half_width = 0.5f * static_cast<float>(viewport.right - viewport.left);
    const float half_height = 0.5f * static_cast<float>(viewport.bottom - viewport.top);
    for (int32_t i = 0; i < c.vertex_count; ++i) {
        const vec3 v = c.vertices[i].position;
        const float x = e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12];
        const float y = e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13];
        const float z = e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14];
        const float w = e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15];
        // Maps -1 to 1 onto the viewport, with y turned to grow downward. In an 800 by 600
        // viewport at the origin, x/w 0.25 and y/w 0.5 give (500, 150), which pixel_cell turns
        // into 499 and 149.
        const float wx = (x / w + 1) * half_width + viewport.left, wy = (1 - y / w) * half_height + viewport.top;
        // Written as negated comparisons so that NaN is caught too. The limit also keeps each cell
        // within 32 bits for the packing below.
        if (!(w > 0) || !(std::fabs(wx) < 1e9f) || !(std::fabs(wy) < 1e9f)) {
            fold_bytes(&v, sizeof v, &WatchingRenderer::fold_coarse);  // behind the eye or far out
        } else {
            // The column goes to the upper half; the mask stops the sign bits of a negative row
            // from spilling into it.
            fold_coarse(pixel_cell(wx) << 32 ^ (pixel_cell(wy) & 0xFFFFFFFFu));
            // Depth keeps its exact bits, since a small change can decide which surface wins a
            // depth test.
            fold_coarse(bits_of(z / w));
        }
        fold_bytes(&c.vertices[i].uv, sizeof(vertex) - offsetof(vertex, uv), &WatchingRenderer::fold_coarse);
    }
}

void WatchingRenderer::fold_material(const material& m) {
    fold(TAG_MATERIAL);
    // Field runs without the object headers, whose words the collector and the registry own.
    fold_bytes(&m.ambient, offsetof(material, texture0) - offsetof(material, ambient));
    // The run ends with the first byte of wrap_r, so bytes behind it are left out. Moving fields
    // in the struct changes what is folded.
    for (const texture* t : {&m.texture0, &m.texture1, &m.texture2, &m.texture3})
        fold_bytes(&t->lod_bias, offsetof(texture, wrap_r) + 1 - offsetof(texture, lod_bias));
    fold_bytes(&m.render_mode, offsetof(material, transparent_alpha_channel) + 1 - offsetof(material, render_mode));
    // The address tells two equal effects apart, and the fields below catch changes made in place.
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
    // The program text is hashed, so a changed text counts even at the same address. std::hash
    // promises equal results only within one run, so digests are not for storing.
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
// Frame limits are passed on but not folded; the digests run on across them.
int32_t WatchingRenderer::begin_frame() { return forwards_ ? device_.begin_frame() : 0; }
int32_t WatchingRenderer::end_frame() { return forwards_ ? device_.end_frame() : 0; }
uint32_t WatchingRenderer::to_device_color(uint32_t color) { return device_.to_device_color(color); }

int32_t WatchingRenderer::set_clear_color(uint32_t color) {
    // Folded in the caller's form and before the device is asked, so the call counts whatever the
    // device answers.
    fold_call(TAG_CLEAR_COLOR, color);
    return forwards_ ? device_.set_clear_color(color) : 0;
}

int32_t WatchingRenderer::set_ambient_light(uint32_t color) {
    fold_call(TAG_AMBIENT, color);
    return forwards_ ? device_.set_ambient_light(color) : 0;
}

int32_t WatchingRenderer::set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                                  bool pixel_fog, bool range_fog) {
    fold(TAG_FOG);
    fold(enabled | linear << 1 | pixel_fog << 2 | range_fog << 3);
    fold(color);
    fold(bits_of(start) << 32 | bits_of(end));
    fold(bits_of(density));
    return forwards_ ? device_.set_fog(enabled, color, linear, start, end, density, pixel_fog, range_fog) : 0;
}

int32_t WatchingRenderer::set_tint(uint32_t color) {
    fold_call(TAG_TINT, color);
    return forwards_ ? device_.set_tint(color) : 0;
}

int32_t WatchingRenderer::set_blend_mode(int32_t mode) {
    // The cast keeps a negative mode to 32 bits: -1 folds as 0xFFFFFFFF, not as a word of 64 ones.
    fold_call(TAG_BLEND, static_cast<uint32_t>(mode));
    return forwards_ ? device_.set_blend_mode(mode) : 0;
}

// The kept rectangle also scales the window positions of later meshes, in both modes.
int32_t WatchingRenderer::set_viewport_rect(const ViewportRect& rect) {
    // Kept, as a device keeps it: passes (render to texture) read the viewport back.
    viewport = rect;
    fold(TAG_VIEWPORT);
    fold_bytes(&rect, sizeof rect);
    return forwards_ ? device_.set_viewport_rect(rect) : 0;
}

int32_t WatchingRenderer::set_view_matrix(const RenderMatrix& m) {
    fold_placement(TAG_VIEW, m, view_);
    return forwards_ ? device_.set_view_matrix(m) : 0;
}

int32_t WatchingRenderer::set_world_matrix(const RenderMatrix& m) {
    fold_placement(TAG_WORLD, m, world_);
    return forwards_ ? device_.set_world_matrix(m) : 0;
}

int32_t WatchingRenderer::set_projection_matrix(const RenderMatrix& m) {
    fold_placement(TAG_PROJECTION, m, projection_);
    return forwards_ ? device_.set_projection_matrix(m) : 0;
}

int32_t WatchingRenderer::set_material(const material& m) {
    fold_material(m);
    return forwards_ ? device_.set_material(m) : 0;
}

// Works with the matrices it is given and leaves the kept ones alone, so a later
// draw_mesh_component still uses those from the set calls.
int32_t WatchingRenderer::draw_mesh(const RenderMatrix& projection, const RenderMatrix& view,
                                    const RenderMatrix& world, uint32_t tint, int32_t blend_mode,
                                    mesh_component& component) {
    fold(TAG_MESH);
    fold_matrix(projection, &WatchingRenderer::fold_exact);
    fold_matrix(view, &WatchingRenderer::fold_exact);
    fold_matrix(world, &WatchingRenderer::fold_exact);
    fold(static_cast<uint64_t>(tint) << 32 | static_cast<uint32_t>(blend_mode));
    fold_component(component, projection, view, world);
    return forwards_ ? device_.draw_mesh(projection, view, world, tint, blend_mode, component) : 0;
}

void WatchingRenderer::flush() {
    if (forwards_) device_.flush();
}

// Answers the previous setting so that a caller can restore it. Without forwarding the device is
// left alone and the setting is kept here.
bool WatchingRenderer::set_gathering(bool on) {
    if (forwards_) return device_.set_gathering(on);
    const bool was = gathering_;
    gathering_ = on;
    return was;
}

int32_t WatchingRenderer::draw_mesh_component(mesh_component& c) {
    fold_component(c, projection_, view_, world_);
    return forwards_ ? device_.draw_mesh_component(c) : 0;
}

// The exact digest takes the vertices byte for byte; the coarse one takes window positions, which
// can make two placements alike when the vertices stay in their cells at the same depth.
void WatchingRenderer::fold_component(const mesh_component& c, const RenderMatrix& projection,
                                      const RenderMatrix& view, const RenderMatrix& world) {
    fold(TAG_COMPONENT);
    fold_material(c.material);
    fold(static_cast<uint64_t>(static_cast<uint32_t>(c.primitive_type)) << 32 | c.is_static);
    fold(pointer_word(c.bone_weights));
    if (c.vertices && c.vertex_count > 0) {
        fold_bytes(c.vertices, sizeof(vertex) * static_cast<size_t>(c.vertex_count), &WatchingRenderer::fold_exact);
        // Bones move a skinned mesh's vertices on the device: the coarse digest takes them as given.
        if (c.bone_weights)
            fold_bytes(c.vertices, sizeof(vertex) * static_cast<size_t>(c.vertex_count), &WatchingRenderer::fold_coarse);
        else
            fold_window_positions(c, projection, view, world);
    }
    if (c.indices && c.index_count > 0) fold_bytes(c.indices, sizeof(uint16_t) * static_cast<size_t>(c.index_count));
}

// Buffers and textures belong to the device, so these calls reach it in both modes and fold
// nothing.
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
    // Order counts, and each light brings its own tag, so an empty list and a list of one differ.
    for (LIGHT* light : lights) fold_light(light);
    return forwards_ ? device_.apply_lights(lights) : 0;
}

int32_t WatchingRenderer::clear_lights() {
    fold(TAG_CLEAR_LIGHTS);
    return forwards_ ? device_.clear_lights() : 0;
}

int32_t WatchingRenderer::add_light(LIGHT* light) {
    fold_light(light);
    return forwards_ ? device_.add_light(light) : 0;
}

void WatchingRenderer::fold_light(LIGHT* light) {
    fold(TAG_LIGHT);
    LightState s;
    // A light that cannot be read still leaves its tag in the digests.
    if (!read_light(light, &s)) return;
    fold(static_cast<uint32_t>(s.type));
    fold_matrix(s.view);
    fold_matrix(s.world);
    fold_bytes(&s.position, sizeof s.position);
    fold(static_cast<uint64_t>(s.ambient) << 32 | s.diffuse);
    fold(s.specular);
    fold(bits_of(s.constant_attenuation) << 32 | bits_of(s.linear_attenuation));
    fold(bits_of(s.quadratic_attenuation) << 32 | bits_of(s.falloff_angle));
    fold(bits_of(s.falloff_exponent));
}

int32_t WatchingRenderer::clear_depth() {
    fold(TAG_DEPTH);
    return forwards_ ? device_.clear_depth() : 0;
}

int32_t WatchingRenderer::reserved(uintptr_t word) {
    fold_call(TAG_RESERVED, word);
    return forwards_ ? device_.reserved(word) : 0;
}

int32_t WatchingRenderer::set_render_target(Texture* texture) {
    // Targets are told apart by address, so two textures of equal size differ.
    fold_call(TAG_TARGET, pointer_word(texture));
    return forwards_ ? device_.set_render_target(texture) : 0;
}

// Reads the device's own pixels: without forwarding, the draws seen here are not in them.
int32_t WatchingRenderer::read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                       void* destination) {
    return device_.read_texture(texture, x, y, width, height, destination);
}

bool WatchingRenderer::prefers_dedicated_textures() { return device_.prefers_dedicated_textures(); }
bool WatchingRenderer::supports_npot_textures() { return device_.supports_npot_textures(); }
int32_t WatchingRenderer::max_texture_size() { return device_.max_texture_size(); }

int32_t WatchingRenderer::set_color_mask(int32_t mask) {
    fold_call(TAG_MASK, static_cast<uint32_t>(mask));
    return forwards_ ? device_.set_color_mask(mask) : 0;
}

int32_t WatchingRenderer::set_stencil_mode(int32_t mode) {
    fold_call(TAG_STENCIL, static_cast<uint32_t>(mode));
    return forwards_ ? device_.set_stencil_mode(mode) : 0;
}
