// The bare defaults of the renderer interface, the device texture base and the active renderer.
#include "renderers/renderer.h"

#include "renderers/null_renderer.h"

namespace {

// Supplies the answers a renderer gives when a derived class overrides nothing, and keeps the
// process-wide pointers that the rest of the program draws through. Queries and setters work on
// plain globals with no locking and no ownership, so whoever installs a pointer must clear it
// before the object dies. Textures depend on the same globals: construction consults the
// mipmapping query, and destruction reaches the installed renderer to drop cached references.
Renderer* g_active_renderer = nullptr;
Renderer* g_stand_in = nullptr;
TextureMipmappingQuery g_use_mipmapping = nullptr;

}  // namespace

// An unknown kind is not refused: its 0 carries into the texture constructor, where byte_size then
// becomes 0 as well.
int32_t texture_bytes_per_pixel(uint32_t kind) {
    switch (kind) {
    case TEXTURE_ALPHA: return 1;
    case TEXTURE_RGB:
    case TEXTURE_BGR: return 3;
    case TEXTURE_RGBA: return 4;
    default: return 0;
    }
}

// Handing back the previous query lets a caller install its own for a while and then restore the
// old one, null included.
TextureMipmappingQuery set_texture_mipmapping_query(TextureMipmappingQuery use_mipmapping) {
    TextureMipmappingQuery previous = g_use_mipmapping;
    g_use_mipmapping = use_mipmapping;
    return previous;
}

Texture::Texture(uint32_t kind_, uint32_t flags_, int32_t width_, int32_t height_)
    : kind(kind_), flags(flags_), width(width_), height(height_), bytes_per_pixel(texture_bytes_per_pixel(kind_)) {
    // Changes the member, not the parameter, and must run before mipmaps is derived below: flags 3
    // with mipmapping off become 2, so mipmaps is false. The query is asked only here, so a later
    // change of its answer leaves existing textures as they are.
    if (g_use_mipmapping && !g_use_mipmapping()) flags &= ~kTextureMipmaps;
    byte_size = width * height * bytes_per_pixel;
    mipmaps = (flags & kTextureMipmaps) != 0;
}

Texture::~Texture() {
    if (auto* cache = dynamic_cast<NullRenderer*>(g_active_renderer)) cache->forget_texture(this);
}

Renderer* active_renderer() { return g_stand_in ? g_stand_in : g_active_renderer; }
void set_active_renderer(Renderer* renderer) { g_active_renderer = renderer; }
void set_drawing_stand_in(Renderer* stand_in) { g_stand_in = stand_in; }
Renderer* device_renderer() { return g_active_renderer; }

Renderer::Renderer(WindowManager* window_, int32_t client_width, int32_t client_height)
    : window(window_), viewport{0, 0, client_width, client_height} {}

Renderer::~Renderer() = default;
bool Renderer::is_ready() { return true; }
int32_t Renderer::begin_frame() { return -1; }
int32_t Renderer::end_frame() { return -1; }
uint32_t Renderer::to_device_color(uint32_t color) { return color; }
int32_t Renderer::set_clear_color(uint32_t) { return -1; }
int32_t Renderer::set_ambient_light(uint32_t) { return -1; }
int32_t Renderer::set_fog(bool, uint32_t, bool, float, float, float, bool, bool) { return -1; }
int32_t Renderer::set_tint(uint32_t) { return -1; }
int32_t Renderer::set_blend_mode(int32_t) { return -1; }

int32_t Renderer::set_viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Turns a size into edges: 10, 20, 100, 50 becomes left 10, top 20, right 110, bottom 70. The
    // call is virtual, so a renderer that overrides only set_viewport_rect serves both forms.
    return set_viewport_rect(ViewportRect{x, y, x + width, y + height});
}

int32_t Renderer::set_viewport_rect(const ViewportRect&) { return -1; }
int32_t Renderer::set_view_matrix(const RenderMatrix&) { return -1; }
int32_t Renderer::set_world_matrix(const RenderMatrix&) { return -1; }
int32_t Renderer::set_projection_matrix(const RenderMatrix&) { return -1; }
int32_t Renderer::set_material(const material&) { return -1; }

int32_t Renderer::draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                            uint32_t tint, int32_t blend_mode, mesh_component& component) {
    // State goes first because draw_mesh_component receives nothing but the component. Each setter
    // is virtual, so this sequence drives a derived renderer's own overrides.
    set_projection_matrix(projection);
    set_view_matrix(view);
    set_world_matrix(world);
    set_tint(tint);
    set_blend_mode(blend_mode);
    draw_mesh_component(component);
    return 0;
}

void Renderer::flush() {}
bool Renderer::set_gathering(bool) { return false; }
int32_t Renderer::draw_mesh_component(mesh_component&) { return -1; }
int32_t Renderer::release_mesh_buffers(mesh_component&) { return -1; }
Texture* Renderer::create_texture(uint32_t, uint32_t, int32_t, int32_t) { return nullptr; }
int32_t Renderer::realize_texture(Texture*) { return -1; }
int32_t Renderer::release_texture(Texture*) { return -1; }
int32_t Renderer::update_texture(Texture*, int32_t, int32_t, int32_t, int32_t, const void*) { return -1; }
int32_t Renderer::apply_lights(const std::vector<LIGHT*>&) { return -1; }
int32_t Renderer::clear_lights() { return -1; }
int32_t Renderer::add_light(LIGHT*) { return -1; }
int32_t Renderer::clear_depth() { return -1; }
int32_t Renderer::reserved(uintptr_t) { return -1; }
int32_t Renderer::set_render_target(Texture*) { return -1; }
int32_t Renderer::read_texture(Texture*, int32_t, int32_t, int32_t, int32_t, void*) { return -1; }
bool Renderer::prefers_dedicated_textures() { return false; }
bool Renderer::supports_npot_textures() { return false; }
// As a size, -1 means no known limit, so compare with it only after checking the sign.
int32_t Renderer::max_texture_size() { return -1; }
int32_t Renderer::set_color_mask(int32_t) { return -1; }
int32_t Renderer::set_stencil_mode(int32_t) { return -1; }
uint64_t Renderer::surface_state() const { return 0; }
