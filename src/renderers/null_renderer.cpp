// The state cache shared by the device renderers.
#include "renderers/null_renderer.h"

#include <cstring>

#include "support/core/error_log.h"
#include "support/geometry/matrix.h"

namespace {

// Stores value and raises flag when it differs from cached; true when it did.
template <typename T>
bool update(T& cached, const T& value, bool& flag) {
    // Equality is exact. A float NaN never equals itself, so it counts as a change on each call,
    // while -0.0 equals 0.0 and is not stored. The flag is only ever raised here; a value that
    // changes and then changes back leaves it up.
    if (cached == value) return false;
    cached = value;
    flag = true;
    return true;
}

// update for the single-value setters, which answer 0 whether or not anything changed.
template <typename T>
int32_t cache(T& cached, const T& value, bool& flag) {
    update(cached, value, flag);
    return 0;
}

bool same_vec3(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Compared member by member because the struct has padding after its bools, which a byte
// comparison would also read.
bool same_fog(const FogState& a, const FogState& b) {
    return a.enabled == b.enabled && a.color == b.color && a.linear == b.linear && a.start == b.start &&
           a.end == b.end && a.density == b.density && a.pixel_fog == b.pixel_fog && a.range_fog == b.range_fog;
}

int32_t update_matrix(RenderMatrix& cached, const RenderMatrix& value, bool& flag) {
    // On a match the cached matrix is left as it is, so what counts as the same matrix is decided
    // by mat4_equals alone.
    if (mat4_equals(&cached, &value)) return 0;
    cached = value;
    flag = true;
    return 0;
}

RenderMatrix identity_matrix() {
    RenderMatrix m{};
    // The diagonal of a 4x4 matrix stored as 16 floats sits at every fifth index; the identity
    // member is set with it so the two agree.
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.identity = 1;
    return m;
}

// Compares one texture layer; true when anything in it changed.
bool update_layer(texture& cached, const texture& value, TextureLayerDirty& flags) {
    // TEXTURE goes first because the test below reads the cached value, which by now is the new
    // one. When the new texture is null the other fields keep their old cached values, and a later
    // texture is compared against those: if wrap_s was true before and is true again, only the
    // TEXTURE flag goes up.
    bool changed = update(cached.TEXTURE, value.TEXTURE, flags.TEXTURE);
    if (cached.TEXTURE) {
        // The |= form always evaluates its right side, so each field is stored and flagged; a
        // short-circuiting || would stop updating after the first difference.
        changed |= update(cached.lod_bias, value.lod_bias, flags.lod_bias);
        changed |= update(cached.priority, value.priority, flags.priority);
        // One flag covers all nine floats, so a change in translate.x alone replaces translate,
        // rotate and scale together.
        if (!same_vec3(cached.translate, value.translate) || !same_vec3(cached.rotate, value.rotate) ||
            !same_vec3(cached.scale, value.scale)) {
            cached.translate = value.translate;
            cached.rotate = value.rotate;
            cached.scale = value.scale;
            flags.transform = changed = true;
        }
        changed |= update(cached.TEXTURE_TYPE, value.TEXTURE_TYPE, flags.TEXTURE_TYPE);
        changed |= update(cached.has_mipmaps, value.has_mipmaps, flags.has_mipmaps);
        changed |= update(cached.has_border, value.has_border, flags.has_border);
        changed |= update(cached.wrap_s, value.wrap_s, flags.wrap_s);
        changed |= update(cached.wrap_t, value.wrap_t, flags.wrap_t);
        changed |= update(cached.wrap_r, value.wrap_r, flags.wrap_r);
    }
    if (changed) flags.changed = true;
    return changed;
}

// Every member of the flag records is a bool, so raising all of them is one fill.
static_assert(alignof(RenderDirtyFlags) == 1 && sizeof(bool) == 1);

void log_texture_count(int level, bool capital, const char* verb, int32_t count, uint32_t bytes) {
    // The division drops the remainder: 3500 bytes are logged as 3K, and anything under 1024 as
    // 0K.
    log_printf(level, "%sexture %s (%d texture(s) now using %dK)", capital ? "T" : "t", verb, count,
               static_cast<int>(bytes / 1024));
}

}  // namespace

NullRenderer::NullRenderer(WindowManager* window_, int32_t client_width, int32_t client_height)
    : Renderer(window_, client_width, client_height),
      projection(identity_matrix()),
      view(identity_matrix()),
      world(identity_matrix()) {
    // material_set_defaults leaves the material's own header untouched, so the cache is zeroed
    // first to give that header a defined value.
    material_cache = material{};
    material_set_defaults(&material_cache);
    // Writes the byte 1 into every flag, which is true for a one-byte bool; a member of another
    // type added to the flag records would break this.
    std::memset(&dirty, 1, sizeof dirty);
}

int32_t NullRenderer::begin_frame() {
    primitive_count = 0;
    return 0;
}

int32_t NullRenderer::end_frame() {
    frame_count += 1;
    return 0;
}

template <typename T>
int32_t NullRenderer::set_cached(T& cached, const T& value, bool& flag) {
    // The hook comes before the comparison and the store, so an override still finds the old value
    // in the cache. It runs even when the value turns out to be unchanged.
    before_state_change();
    return cache(cached, value, flag);
}

int32_t NullRenderer::set_clear_color(uint32_t color) {
    // The comparison has to come before set_cached, which overwrites clear_color; afterwards the
    // two would always be equal and the change would go uncounted.
    if (color != clear_color) ++device_changes;
    return set_cached(clear_color, color, dirty.clear_color);
}

int32_t NullRenderer::set_ambient_light(uint32_t color) {
    if (color != ambient_light) ++device_changes;
    return set_cached(ambient_light, color, dirty.ambient_light);
}

int32_t NullRenderer::set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                              bool pixel_fog, bool range_fog) {
    before_state_change();
    // The braces fill FogState in its declaration order, so reordering its members would silently
    // mix up values such as start and end. Changing only start from 50 to 60 replaces the whole
    // group and raises the one fog flag.
    FogState value{enabled, color, linear, start, end, density, pixel_fog, range_fog};
    if (!same_fog(fog, value)) {
        fog = value;
        dirty.fog = true;
        ++device_changes;
    }
    return 0;
}

// The tint and the blend mode are cached and flagged but, unlike the clear colour, not counted in
// device_changes.
int32_t NullRenderer::set_tint(uint32_t color) { return set_cached(tint, color, dirty.tint); }

int32_t NullRenderer::set_blend_mode(int32_t mode) { return set_cached(blend_mode, mode, dirty.blend_mode); }

int32_t NullRenderer::set_viewport_rect(const ViewportRect& rect) {
    before_state_change();
    // All four edges are compared, so a rectangle of the same size that has moved still counts as
    // a change.
    if (viewport.left != rect.left || viewport.top != rect.top || viewport.right != rect.right ||
        viewport.bottom != rect.bottom) {
        viewport = rect;
        dirty.viewport = true;
        ++device_changes;
    }
    return 0;
}

int32_t NullRenderer::set_view_matrix(const RenderMatrix& m) {
    before_state_change();
    // The matrix setters raise their flag on a difference but leave device_changes alone.
    return update_matrix(view, m, dirty.view);
}

int32_t NullRenderer::set_world_matrix(const RenderMatrix& m) {
    before_state_change();
    return update_matrix(world, m, dirty.world);
}

int32_t NullRenderer::set_projection_matrix(const RenderMatrix& m) {
    before_state_change();
    return update_matrix(projection, m, dirty.projection);
}

// Takes the material into the cached one field by field (see set_material), raising the flags of
// the fields that differ; true when any did.
static bool update_material(material& c, const material& m, MaterialDirty& d) {
    bool changed = false;
    changed |= update(c.ambient, m.ambient, d.ambient);
    changed |= update(c.diffuse, m.diffuse, d.diffuse);
    changed |= update(c.specular, m.specular, d.specular);
    changed |= update(c.emissive, m.emissive, d.emissive);
    changed |= update(c.shininess, m.shininess, d.shininess);
    changed |= update(c.transparency, m.transparency, d.transparency);
    changed |= update(c.transparent_alpha_ref, m.transparent_alpha_ref, d.transparent_alpha_ref);
    // The two arrays pair each cached layer with the incoming layer of the same index, which also
    // selects its flags in d.layers.
    texture* cached_layers[4] = {&c.texture0, &c.texture1, &c.texture2, &c.texture3};
    const texture* layers[4] = {&m.texture0, &m.texture1, &m.texture2, &m.texture3};
    for (int i = 0; i < 4; ++i) {
        changed |= update_layer(*cached_layers[i], *layers[i], d.layers[i]);
        // Copied on each call without raising a flag, so a material that differs only here reports
        // no change. GLSLShader::begin_fragment_uniforms reads it from the cache.
        if (i == 0) c.texture0.EXTENT = m.texture0.EXTENT;  // kept for shaders, never compared
    }
    // Effects are compared by address: two separate effects with equal contents count as
    // different.
    changed |= update(c.effect, m.effect, d.effect);
    changed |= update(c.render_mode, m.render_mode, d.render_mode);
    changed |= update(c.gouraud_shading, m.gouraud_shading, d.gouraud_shading);
    changed |= update(c.lighting, m.lighting, d.lighting);
    changed |= update(c.zbuffer, m.zbuffer, d.zbuffer);
    changed |= update(c.zwrite_enable, m.zwrite_enable, d.zwrite_enable);
    changed |= update(c.backface_culling, m.backface_culling, d.backface_culling);
    changed |= update(c.bilinear_filter, m.bilinear_filter, d.bilinear_filter);
    changed |= update(c.trilinear_filter, m.trilinear_filter, d.trilinear_filter);
    changed |= update(c.anisotropic_filter, m.anisotropic_filter, d.anisotropic_filter);
    changed |= update(c.normalize_normals, m.normalize_normals, d.normalize_normals);
    changed |= update(c.additive_color, m.additive_color, d.additive_color);
    changed |= update(c.transparent_alpha_channel, m.transparent_alpha_channel, d.transparent_alpha_channel);
    if (changed) d.changed = true;
    return changed;
}

bool same_material_state(const material& a, const material& b) {
    // Works on a scratch copy with throwaway flags, so neither argument nor any renderer's cache
    // is altered. Each call copies a whole material, 536 bytes.
    material copy = a;
    MaterialDirty flags{};
    return !update_material(copy, b, flags);
}

int32_t NullRenderer::set_material(const material& m) {
    before_state_change();
    // The result is not needed, since dirty.material.changed carries the same news to whoever
    // applies the material.
    update_material(material_cache, m, dirty.material);
    return 0;
}

void NullRenderer::before_state_change() {}

int32_t NullRenderer::draw_mesh_component(mesh_component&) { return 0; }
int32_t NullRenderer::release_mesh_buffers(mesh_component&) { return 0; }
// The operations that need a device texture answer -1 in this base, while drawing, lights and
// depth clearing answer 0.
int32_t NullRenderer::realize_texture(Texture*) { return -1; }
int32_t NullRenderer::release_texture(Texture*) { return -1; }
int32_t NullRenderer::update_texture(Texture*, int32_t, int32_t, int32_t, int32_t, const void*) { return -1; }
int32_t NullRenderer::apply_lights(const std::vector<LIGHT*>&) { return 0; }
int32_t NullRenderer::clear_lights() { return 0; }
int32_t NullRenderer::add_light(LIGHT*) { return 0; }
int32_t NullRenderer::clear_depth() { return 0; }
int32_t NullRenderer::reserved(uintptr_t) {
    // The word is ignored, but the hook still runs as it does for the set operations.
    before_state_change();
    return 0;
}
int32_t NullRenderer::set_render_target(Texture*) { return -1; }
int32_t NullRenderer::read_texture(Texture*, int32_t, int32_t, int32_t, int32_t, void*) { return -1; }
int32_t NullRenderer::max_texture_size() { return -1; }

void NullRenderer::mark_all_dirty() {
    ++device_changes;
    // The fill below would raise the viewport flag too, so its earlier state is put back: a
    // viewport change still pending stays pending, and an applied one is not repeated. The cached
    // values themselves are not touched.
    bool viewport_flag = dirty.viewport;
    std::memset(&dirty, 1, sizeof dirty);
    dirty.viewport = viewport_flag;
}

void NullRenderer::forget_texture(const Texture* texture) {
    // The parameter hides the record type of the same name, hence the leading scope operator.
    for (::texture* layer : {&material_cache.texture0, &material_cache.texture1, &material_cache.texture2,
                             &material_cache.texture3})
        if (layer->TEXTURE == texture) layer->TEXTURE = nullptr;
}

void NullRenderer::forget_effect(const struct effect* gone) {
    // Without the null test, a null argument would match a cached material that has no effect and
    // raise the flags for nothing.
    if (!gone || material_cache.effect != gone) return;
    material_cache.effect = nullptr;
    // The flags must be raised by hand: if the next material has no effect either, update_material
    // finds null equal to null and reports nothing.
    dirty.material.effect = dirty.material.changed = true;
}

void NullRenderer::count_texture_created(const Texture& texture, int level, bool capital) {
    texture_count += 1;
    // byte_size is read here and again in count_texture_dropped, so it has to keep its value in
    // between or the total drifts. One texture of 262144 bytes logs as 1 texture using 256K.
    texture_bytes += static_cast<uint32_t>(texture.byte_size);
    log_texture_count(level, capital, "created", texture_count, texture_bytes);
}

void NullRenderer::count_texture_dropped(const Texture& texture, int level, bool capital) {
    texture_count -= 1;
    // The total is reduced before logging, so the message shows what remains without this texture.
    texture_bytes -= static_cast<uint32_t>(texture.byte_size);
    log_texture_count(level, capital, "dropped", texture_count, texture_bytes);
}
