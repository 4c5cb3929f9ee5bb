// NullRenderer: the state cache every device renderer shares; it draws nothing itself.
//
// Each set operation compares its argument with the cached copy and, only when it differs, stores it
// and raises the matching dirty flag; every flag starts raised so the first draw applies everything.
// A device renderer applies the dirty pieces when it draws and clears the flags it applied. Texture
// layers whose TEXTURE is null are not compared beyond TEXTURE. Never made on its own: the "null"
// renderer choice makes no renderer at all. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "renderers/light_state.h"
#include "renderers/mesh_records.h"
#include "renderers/renderer.h"

class Shader;

struct FogState {
    bool enabled;
    uint32_t color;
    bool linear;
    float start, end, density;
    bool pixel_fog;
    bool range_fog;
};

// Dirty flags of one cached texture layer.
struct TextureLayerDirty {
    bool changed;  // any of the below
    bool TEXTURE, lod_bias, priority, transform, TEXTURE_TYPE, has_mipmaps, has_border, wrap_s, wrap_t, wrap_r;
};

// Dirty flags of the cached material; changed is raised with any other.
struct MaterialDirty {
    bool changed;
    bool ambient, diffuse, specular, emissive, shininess, transparency, transparent_alpha_ref;
    TextureLayerDirty layers[4];
    bool effect, render_mode, gouraud_shading, lighting, zbuffer, zwrite_enable, backface_culling, bilinear_filter,
            trilinear_filter, anisotropic_filter, normalize_normals, additive_color, transparent_alpha_channel;
};

struct RenderDirtyFlags {
    bool clear_color, ambient_light, tint, fog, viewport, projection, view, world;
    MaterialDirty material;
    bool blend_mode;
};

// True when a draw with material b after one with material a changes no state set_material
// compares (texture layer 0's EXTENT, smoothing_group and defer_loading do not count).
bool same_material_state(const material& a, const material& b);

class NullRenderer : public Renderer {
public:
    // primitive_count = 0; 0.
    int32_t begin_frame() override;
    // frame_count + 1; 0.
    int32_t end_frame() override;
    int32_t set_clear_color(uint32_t color) override;
    int32_t set_ambient_light(uint32_t color) override;
    // The eight values compared as one group.
    int32_t set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                    bool pixel_fog, bool range_fog) override;
    int32_t set_tint(uint32_t color) override;
    int32_t set_blend_mode(int32_t mode) override;
    int32_t set_viewport_rect(const ViewportRect& rect) override;
    int32_t set_view_matrix(const RenderMatrix& matrix) override;
    int32_t set_world_matrix(const RenderMatrix& matrix) override;
    int32_t set_projection_matrix(const RenderMatrix& matrix) override;
    // Field by field: colours and numbers; per layer TEXTURE (layer 0 also takes EXTENT uncompared),
    // then, only when the layer has a texture, its other fields (the nine transform values as one);
    // then effect, render mode and the switches. smoothing_group and defer_loading are not compared.
    int32_t set_material(const material& m) override;
    // 0; draws nothing.
    int32_t draw_mesh_component(mesh_component& component) override;
    // 0; holds no buffers.
    int32_t release_mesh_buffers(mesh_component& component) override;
    int32_t realize_texture(Texture* texture) override;
    int32_t release_texture(Texture* texture) override;
    int32_t update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                           const void* pixels) override;
    // The three light operations: 0 and nothing.
    int32_t apply_lights(const std::vector<LIGHT*>& lights) override;
    int32_t clear_lights() override;
    int32_t add_light(LIGHT* light) override;
    int32_t clear_depth() override;
    int32_t reserved(uintptr_t word) override;
    int32_t set_render_target(Texture* texture) override;
    int32_t read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                         void* destination) override;
    int32_t max_texture_size() override;

    // Raises every dirty flag except viewport: after device state changed behind the cache.
    void mark_all_dirty();
    // Sets every cached layer TEXTURE that is this texture to null (the texture is being destroyed).
    void forget_texture(const Texture* texture);
    // The effect is being destroyed: a cached material that carries it drops it (and is applied
    // again on the next draw), so no later draw reaches its shader.
    virtual void forget_effect(const struct effect* gone);

    material material_cache;           // material defaults, all four layers without texture
    int32_t primitive_count = 0;       // primitives submitted in this frame
    int32_t texture_count = 0;         // live device textures
    uint32_t texture_bytes = 0;        // their byte sizes summed
    uint32_t clear_color = 0xFFFFFFFF;
    uint32_t ambient_light = 0x000000FF;
    FogState fog{false, 0xFFFFFFFF, true, 50.0f, 100.0f, 0.01f, false, false};
    int32_t max_lights = 0;            // set by a device renderer
    std::vector<LightState> applied_lights;  // copies of the list last applied by a device renderer
    int32_t added_lights = 0;          // lights added one by one since the last clear_lights
    uint32_t tint = 0xFFFFFFFF;
    int32_t blend_mode = 1;            // normal
    RenderMatrix projection, view, world;  // identity
    bool depth_clear_pending = false;
    bool depth_writes_on = false;
    Shader* current_shader = nullptr;
    int32_t color_mask = 0xF;
    RenderDirtyFlags dirty;

protected:
    NullRenderer(WindowManager* window, int32_t client_width, int32_t client_height);

    // Texture accounting of the device renderers: count (and uncount) the texture's bytes and log
    // "texture created (%d texture(s) now using %dK)" / "texture dropped (...)" at the given level,
    // with a capital T when asked.
    void count_texture_created(const Texture& texture, int level, bool capital);
    void count_texture_dropped(const Texture& texture, int level, bool capital);
    // Called first by every set operation (and reserved), whether or not the value differs: a
    // device renderer that holds draws back puts them on the device before the state moves on.
    // Empty here.
    virtual void before_state_change();

private:
    // before_state_change, then the value cached (and its flag raised) when it differs; 0.
    template <typename T>
    int32_t set_cached(T& cached, const T& value, bool& flag);
};
