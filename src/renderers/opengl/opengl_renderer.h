// OpenGLRenderer: the renderer over OpenGL's fixed-function pipeline, drawing into a GL context
// that the window layer owns and hands over through a GlSurface.
//
// Invariants:
// - Device state is changed only through the caches below (active unit, textures bound per unit,
//   client arrays, matrix mode); code that changes it directly forgets the caches.
// - Only dirty state of the NullRenderer cache is applied when drawing; applying clears the flag.
// - A renderer whose construction failed holds no context (is_ready false) and makes no GL call.
// - The GL header of this class stays out of Qt's translation units: it names no GL type.
// Main thread only, with the surface's context current from construction on.
#pragma once

#include <cstdint>
#include <string>

#include "renderers/gl_surface.h"
#include "renderers/mesh_batch_queue.h"
#include "renderers/null_renderer.h"

// The four channels of a 0xRRGGBBAA colour as device fractions (channel / 255).
void colour_to_floats(uint32_t colour, float out[4]);

// A device texture of this renderer.
class OpenGLTexture : public Texture {
public:
    OpenGLTexture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) : Texture(kind, flags, width, height) {}
    // Meshes the active renderer gathered are drawn while the texture they may use is still whole.
    ~OpenGLTexture() override;

    uint32_t texture_name = 0;
    uint32_t pixel_format = 0;
    uint32_t internal_format = 0;
    uint32_t frame_buffer = 0;   // 0 when absent
    uint32_t render_buffer = 0;  // depth attachment of the frame buffer, 0 when absent
    bool hardware_mipmaps = false;  // the driver generates the mipmap levels
};

class OpenGLRenderer : public NullRenderer {
public:
    // Makes the surface's context current, initialises GLEW and the fixed device state and builds
    // the description ("OpenGL " + the GL version up to its first blank + " " + renderer + vendor).
    // Failures are logged and leave a renderer that is not ready. The surface must outlive it.
    OpenGLRenderer(WindowManager* window, GlSurface* surface);
    // Deletes the white texture and leaves the context (when one was made current).
    ~OpenGLRenderer() override;

    // True while construction succeeded and the context is current.
    bool is_ready() override;
    int32_t begin_frame() override;
    // Presents (swap) and counts the frame unless a render target is bound.
    int32_t end_frame() override;
    // Byte swap: the colour's bytes lie R, G, B, A in memory.
    uint32_t to_device_color(uint32_t color) override;
    // A draw that changes no pixel (changes_no_pixel) is left out. While gathering, small unlit
    // meshes that share all state but their world are gathered
    // (MeshBatchQueue: a mesh may join a batch opened before a draw it does not meet) and drawn as
    // one per batch when anything else happens: a draw that cannot be gathered, a state change, a
    // texture or device operation, a flush or the end of gathering. Others are drawn at once.
    int32_t draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                      uint32_t tint, int32_t blend_mode, mesh_component& component) override;
    // Draws the gathered meshes.
    void flush() override;
    // Turning it off draws the gathered meshes.
    bool set_gathering(bool on) override;
    int32_t draw_mesh_component(mesh_component& component) override;
    // Deletes the buffer object held in the component's buffer cell and zeroes the cell; 0.
    int32_t release_mesh_buffers(mesh_component& component) override;
    Texture* create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) override;
    int32_t realize_texture(Texture* texture) override;
    int32_t release_texture(Texture* texture) override;
    int32_t update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                           const void* pixels) override;
    int32_t clear_depth() override;
    int32_t set_render_target(Texture* texture) override;
    // The whole level 0 in the texture's own pixel format, rows as stored (the rectangle is unused).
    int32_t read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                         void* destination) override;
    bool supports_npot_textures() override;
    int32_t max_texture_size() override;
    int32_t set_color_mask(int32_t mask) override;
    int32_t set_stencil_mode(int32_t mode) override;
    uint64_t surface_state() const override;
    // Makes device lights 0, 1, ... equal to the list, setting only what differs from the list
    // applied before; device lights of the earlier list beyond the new one are switched off. Lights
    // beyond the device's count are left out. 0.
    int32_t apply_lights(const std::vector<LIGHT*>& lights) override;
    // Switches off the device lights add_light switched on; added_lights 0. 0.
    int32_t clear_lights() override;
    // Switches on the next device light (GL_LIGHT1 first, device light 0 is apply_lights' own) for
    // the light's draws; an ambient light switches it off and sets the ambient colour at once.
    // -1, nothing changed, when only the device's last light is left or the light cannot be read.
    int32_t add_light(LIGHT* light) override;

    // begin_frame then end_frame; 0.
    int32_t render_refresh();
    // Applies the dirty state: matrices, tint, blend mode, fog and the material.
    void apply_state();

    // Client arrays, each enabled once through its cached flag.
    void disable_vertex_array();
    void set_vertex_array(int32_t stride, const void* pointer);
    void disable_normal_array();
    void set_normal_array(int32_t stride, const void* pointer);
    void disable_texcoord_array(int unit);
    void set_texcoord_array(int unit, int32_t stride, const void* pointer);
    void disable_color_array();
    void set_color_array(int32_t stride, const void* pointer);

    std::string description;  // "OpenGL <version> <renderer><vendor>"
    Texture* render_target = nullptr;

    // As the cache's, and the effect's shader is unbound when it is the one in use.
    void forget_effect(const struct effect* gone) override;

protected:
    // Draws the gathered meshes before a set operation changes the state.
    void before_state_change() override;

private:
    // Whether the draw leaves every pixel and stencil value as it is and no later draw could see
    // its depth: normal blending of a colour whose alpha is 0 throughout, writing no depth or lying
    // on the 2D plane.
    bool changes_no_pixel(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                          uint32_t tint, int32_t blend_mode, const mesh_component& component) const;
    // Draws and empties the open batches in their order (nothing when none or already drawing them).
    void draw_batch();
    void select_unit(int unit);
    // Unit 3 multiplies by the vertex colour; a draw whose colours are all white and that is not
    // lit leaves it off, which spares the software rasteriser a texture fetch per pixel.
    void switch_closing_unit(bool on);
    // The unit-0 constant: tint × material diffuse, as device fractions.
    void constant_colour(float out[4]) const;
    void bind_texture_on(int unit, uint32_t name);
    void set_matrix_mode(uint32_t mode);
    void forget_device_caches();
    void apply_blend_mode();
    void apply_fog();
    void apply_material();
    void apply_texture_layer(int layer);
    // The material's effect changed: the effect's shader is brought up to date and bound, or the
    // previous one unbound.
    void apply_effect_shader();
    // Every draw: the uniforms of the bound shader and the effect's clip rectangle.
    void apply_effect_draw_state();
    void software_mipmaps(OpenGLTexture& texture);
    void attach_frame_buffer(OpenGLTexture& texture);
    // Binds unit 0's cached texture again after a texture operation bound another one.
    void restore_unit0_binding(uint32_t used_name);
    // Sends a pending ambient colour to the device now.
    void apply_ambient_light();
    // Sets the device light's position and spot direction through the light's view and world.
    void place_light(uint32_t device_light, const LightState& light);
    // Sets the device light's colours, attenuations and fall-off: all of them without an earlier
    // state, else only those that differ from it.
    void set_light_parameters(uint32_t device_light, const LightState& light, const LightState* before);
    // On for a lighting kind; off with the ambient colour taken for an ambient light.
    void switch_light(uint32_t device_light, const LightState& light);

    GlSurface* surface_;
    // Device objects are reached outside frames too (a frame watched before it is drawn uploads
    // what its draw steps load), while a hosted web page's context may be current: the texture
    // calls make the window's context current first. False when it cannot be.
    bool own_context_current();
    bool context_ok_ = false;
    bool multitexture_ = false;
    bool framebuffer_objects_ = false;
    bool buffer_objects_ = false;
    bool generate_mipmap_ = false;
    bool string_marker_ = false;     // GL_GREMEDY_string_marker listed by the context
    bool frame_terminator_ = false;  // GL_GREMEDY_frame_terminator listed by the context
    bool blend_equation_ = false;
    uint32_t white_texture_ = 0;
    int32_t max_texture_size_ = 0;
    int32_t active_unit_ = -1;
    int64_t bound_texture_[4] = {-1, -1, -1, -1};
    bool vertex_array_on_ = false, normal_array_on_ = false, color_array_on_ = false;
    bool texcoord_array_on_[4] = {false, false, false, false};
    int closing_unit_on_ = -1;        // unit 3's texturing: 1 on, 0 off, -1 not known
    int32_t stencil_mode_ = 0;        // as set_stencil_mode last set it
    uint32_t matrix_mode_ = 0;
    Shader* bound_shader_ = nullptr;  // the shader of the last applied effect, or null
    MeshBatchQueue batches_;
    bool gathering_ = false;
    bool drawing_batch_ = false;
};
