// WatchingRenderer: folds every drawing call it is given into a digest of the frame, so that the
// frame loop can tell a frame that would look the same as the one on screen and leave the device
// alone. It watches in one of two ways: as a stand-in, whose drawing calls reach no device, to learn
// what a frame would draw; or forwarding every call to the device, to learn what the device drew.
// Both digests of one scene are the same, so what a stand-in learns compares with what the device
// drew last.
//
// Drawing calls (state, matrices, materials with their textures and effect parameters, meshes with
// their vertices and indices, lights, stencil, colour mask, depth clears, render targets) change
// the digest; a stand-in answers them itself. What a pass needs of the device itself - textures
// made, uploaded, read or released, mesh buffers released, the device's limits and colour order -
// goes to the device either way. The digest starts with what the device draws with besides the
// calls: its viewport and its drawable (surface_state). Texture contents are not read: the device
// counts their changes in device_changes.
//
// Beside the exact digest it keeps a coarse one, in which a vertex counts only by the window cell
// between pixel centres it falls in (besides its colour, texture coordinates and normals): a frame
// of the same coarse digest covers the same pixels with the same geometry, and differs from the
// exact one only in where textures are sampled inside those pixels - a slow glide of a fraction of
// a pixel per frame. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderers/renderer.h"

class WatchingRenderer : public Renderer {
public:
    enum class Watch { stand_in, forwarding };
    // Watches for the device: takes its window, viewport, stencil and eye, and starts the digest
    // with its viewport and drawable.
    explicit WatchingRenderer(Renderer& device, Watch how = Watch::stand_in);

    // The digest of every drawing call since construction.
    uint64_t digest() const { return digest_; }
    // The same with every vertex by its window cell.
    uint64_t coarse_digest() const { return coarse_; }

    bool is_ready() override;
    int32_t begin_frame() override;
    int32_t end_frame() override;
    uint32_t to_device_color(uint32_t color) override;
    int32_t set_clear_color(uint32_t color) override;
    int32_t set_ambient_light(uint32_t color) override;
    int32_t set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                    bool pixel_fog, bool range_fog) override;
    int32_t set_tint(uint32_t color) override;
    int32_t set_blend_mode(int32_t mode) override;
    int32_t set_viewport_rect(const ViewportRect& rect) override;
    int32_t set_view_matrix(const RenderMatrix& matrix) override;
    int32_t set_world_matrix(const RenderMatrix& matrix) override;
    int32_t set_projection_matrix(const RenderMatrix& matrix) override;
    int32_t set_material(const material& m) override;
    int32_t draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                      uint32_t tint, int32_t blend_mode, mesh_component& component) override;
    void flush() override;
    bool set_gathering(bool on) override;
    int32_t draw_mesh_component(mesh_component& component) override;
    int32_t release_mesh_buffers(mesh_component& component) override;
    Texture* create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) override;
    int32_t realize_texture(Texture* texture) override;
    int32_t release_texture(Texture* texture) override;
    int32_t update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                           const void* pixels) override;
    int32_t apply_lights(const std::vector<LIGHT*>& lights) override;
    int32_t clear_lights() override;
    int32_t add_light(LIGHT* light) override;
    int32_t clear_depth() override;
    int32_t reserved(uintptr_t word) override;
    int32_t set_render_target(Texture* texture) override;
    int32_t read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                         void* destination) override;
    bool prefers_dedicated_textures() override;
    bool supports_npot_textures() override;
    int32_t max_texture_size() override;
    int32_t set_color_mask(int32_t mask) override;
    int32_t set_stencil_mode(int32_t mode) override;

private:
    // Each call folds a tag naming it, then its values, into both digests (fold) or one of them.
    void fold(uint64_t word);
    void fold_exact(uint64_t word);
    void fold_coarse(uint64_t word);
    void fold_bytes(const void* bytes, size_t size, void (WatchingRenderer::*into)(uint64_t) = &WatchingRenderer::fold);
    void fold_matrix(const RenderMatrix& m, void (WatchingRenderer::*into)(uint64_t) = &WatchingRenderer::fold);
    // A call of one value: its tag and the value; 0, the answer of every drawing call.
    int32_t fold_call(uint64_t tag, uint64_t value);
    // A matrix the following draws apply: exact only, and kept for their window positions.
    int32_t fold_placement(uint64_t tag, const RenderMatrix& m, RenderMatrix& current);
    void fold_material(const material& m);
    void fold_light(LIGHT* light);
    void fold_component(const mesh_component& c, const RenderMatrix& projection, const RenderMatrix& view,
                        const RenderMatrix& world);
    // Into the coarse digest: each vertex's window cell and depth, then the rest of the vertex.
    void fold_window_positions(const mesh_component& c, const RenderMatrix& projection, const RenderMatrix& view,
                               const RenderMatrix& world);

    Renderer& device_;
    const bool forwards_;
    uint64_t digest_, coarse_;
    RenderMatrix projection_, view_, world_;
    bool gathering_ = false;
};
