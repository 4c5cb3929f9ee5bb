// Renderer: the one drawing interface of the runtime, and the device texture base.
//
// The process has at most one renderer (the active renderer below), made after the main window.
// Colours are 0xRRGGBBAA; every int32 operation answers 0 on success and -1 when the renderer does
// not support it or refused the input; nothing throws. The virtual operations keep this order (the
// slot order device renderers rely on); this base answers the bare defaults, NullRenderer caches
// state and the device renderers draw. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/geometry/vector_types.h"

class WindowManager;
struct LIGHT;
struct material;
struct mesh_component;

// A matrix as the renderer receives it: the script's mat4 (sixteen real32, then the identity flag).
// Two are equal when both carry the identity flag or all sixteen values are equal (mat4_equals).
using RenderMatrix = mat4;

struct ViewportRect {
    int32_t left, top, right, bottom;
};

// Texture kinds, shared with the image record and the texture manager.
enum TextureKind : uint32_t { TEXTURE_ALPHA = 1, TEXTURE_RGB = 2, TEXTURE_BGR = 3, TEXTURE_RGBA = 4 };
// Texture flags: bit 0 mipmaps, bit 1 render target; other bits are carried as given.
constexpr uint32_t kTextureMipmaps = 0x1;
constexpr uint32_t kTextureRenderTarget = 0x2;

// A device texture; device renderers derive it to hold their device objects.
class Texture {
public:
    // Stores kind, flags (without bit 0 when mipmapping is switched off, see set_texture_mipmapping_query),
    // width and height; bytes per pixel 1 (alpha), 3 (RGB, BGR), 4 (RGBA), 0 for any other kind.
    Texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height);
    // Clears every reference to this texture in the active renderer's cached material layers.
    virtual ~Texture();

    uint32_t kind;
    uint32_t flags;
    int32_t width;
    int32_t height;
    int32_t bytes_per_pixel;
    int32_t byte_size;  // width × height × bytes per pixel
    bool mipmaps;       // flags bit 0
    std::u16string name;
};

// Bytes per pixel of a texture kind; 0 for an unknown kind.
int32_t texture_bytes_per_pixel(uint32_t kind);

// The question the texture constructor asks each time: may this texture be mipmapped (the program's
// TUNING.use_mipmapping, which scripts may change at any time)? Without one (the start) mipmapping
// is allowed. The runtime's wiring installs the program SYSTEM object's answer; answers the query it
// replaces.
using TextureMipmappingQuery = bool (*)();
TextureMipmappingQuery set_texture_mipmapping_query(TextureMipmappingQuery use_mipmapping);

class Renderer {
public:
    virtual ~Renderer();
    // True in this base.
    virtual bool is_ready();
    virtual int32_t begin_frame();
    virtual int32_t end_frame();
    // The colour in the device's vertex-colour byte order; unchanged here.
    virtual uint32_t to_device_color(uint32_t color);
    virtual int32_t set_clear_color(uint32_t color);
    virtual int32_t set_ambient_light(uint32_t color);
    virtual int32_t set_fog(bool enabled, uint32_t color, bool linear, float start, float end, float density,
                            bool pixel_fog, bool range_fog);
    virtual int32_t set_tint(uint32_t color);
    // 0 none, 1-22 the blendmode constants.
    virtual int32_t set_blend_mode(int32_t mode);
    // set_viewport_rect (x, y, x + width, y + height) and its result.
    virtual int32_t set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual int32_t set_viewport_rect(const ViewportRect& rect);
    virtual int32_t set_view_matrix(const RenderMatrix& matrix);
    virtual int32_t set_world_matrix(const RenderMatrix& matrix);
    virtual int32_t set_projection_matrix(const RenderMatrix& matrix);
    virtual int32_t set_material(const material& m);
    // Projection, view, world, tint and blend mode through their setters, then draw_mesh_component;
    // answers 0 whatever the draw answered.
    virtual int32_t draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                              uint32_t tint, int32_t blend_mode, mesh_component& component);
    // Empty; called before presenting and before a depth clear.
    virtual void flush();
    // Whether draw_mesh may gather draws that are put on the device at the next flush (a device
    // renderer then draws runs of small meshes as one); off, every draw is on the device when
    // draw_mesh returns. Off at construction; the layer's passes turn it on while they run. Answers
    // the previous setting. The base keeps nothing: false.
    virtual bool set_gathering(bool on);
    virtual int32_t draw_mesh_component(mesh_component& component);
    virtual int32_t release_mesh_buffers(mesh_component& component);
    // A counted device texture with storage, or null (always null here).
    virtual Texture* create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height);
    virtual int32_t realize_texture(Texture* texture);
    // Deletes the device objects and uncounts the texture; the caller then destroys it.
    virtual int32_t release_texture(Texture* texture);
    // Uploads tightly packed rows of the texture's kind into the rectangle.
    virtual int32_t update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const void* pixels);
    virtual int32_t apply_lights(const std::vector<LIGHT*>& lights);
    virtual int32_t clear_lights();
    virtual int32_t add_light(LIGHT* light);
    virtual int32_t clear_depth();
    // No known use.
    virtual int32_t reserved(uintptr_t word);
    // Null: draw into the window again; a texture: draw into it until the next call.
    virtual int32_t set_render_target(Texture* texture);
    // Copies level-0 texels into destination in the renderer's own layout (see the device renderers).
    virtual int32_t read_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                 void* destination);
    virtual bool prefers_dedicated_textures();
    virtual bool supports_npot_textures();
    virtual int32_t max_texture_size();
    // Bits 0-3 write red, green, blue, alpha.
    virtual int32_t set_color_mask(int32_t mask);
    virtual int32_t set_stencil_mode(int32_t mode);
    // What the device draws with that no call gives it, as one word (a device renderer: the size of
    // the drawable it draws into); 0 when nothing.
    virtual uint64_t surface_state() const;

    bool ready = false;             // set by the Direct3D renderers once their device exists
    WindowManager* window;          // the window drawn into (read by the device renderers)
    ViewportRect viewport;          // 0, 0, client width, client height at construction
    bool has_stencil = false;       // layers clip with the stencil only when true
    int32_t frame_count = 0;        // frames ended, and window frames left as the window shows them
    vec3 eye_position{0, 0, 0};     // the 3D pass's camera eye ("eye_pos" in shaders)
    // Raised by a device renderer whenever what it shows can change without a draw call saying so:
    // texture contents uploaded, realised or released, a render target switched, cached device
    // state (clear colour, ambient light, fog, viewport) changed. The frame loop compares it with
    // its value after the last presented frame.
    uint64_t device_changes = 0;

protected:
    // The device renderer reads the client size from the window it is made for.
    Renderer(WindowManager* window, int32_t client_width, int32_t client_height);
};

// The process's renderer, or null (none chosen, or the "null"/"none" choice). The runtime context
// installs the renderer it owns and clears the slot before destroying it.
Renderer* active_renderer();
void set_active_renderer(Renderer* renderer);
// While a stand-in is set (a renderer that only watches what a pass would draw), active_renderer()
// answers it, so the passes draw into it; device_renderer() still answers the installed one, for
// the code that must reach the device itself (texture caches, shader makers). Null clears it.
void set_drawing_stand_in(Renderer* stand_in);
Renderer* device_renderer();
