// OpenGLRenderer: construction over a GL surface, frames, caches, colour mask and stencil modes.
#include "renderers/opengl/opengl_renderer.h"

#include <GL/glew.h>

#include <cstdlib>

#include "support/core/error_log.h"
#include "support/core/frame_clock.h"

namespace {

// glGetString answers null on failure, which must not reach a std::string; the empty text stands
// in for it.
const char* gl_text(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The active unit's environment: colour and alpha are both first × second.
void modulate_sources(GLint first, GLint second) {
    // The combine settings below take effect while the unit's mode is GL_COMBINE. They reach
    // whichever unit is active, so the caller selects the unit first.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, first);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, second);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, first);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, second);
}

}  // namespace

// Leaving early keeps context_ok_ false, which is_ready reports and the other methods test before
// touching GL. The calls made before glewInit are old core functions that need no GLEW loading;
// the extension pointers are valid after it.
OpenGLRenderer::OpenGLRenderer(WindowManager* window_, GlSurface* surface)
    : NullRenderer(window_, surface ? surface->width() : 0, surface ? surface->height() : 0), surface_(surface) {
    frame_count = 0;
    if (!surface_ || !surface_->make_current()) {
        log_printf(LOG_ERROR, "unable to activate OpenGL rendering context.");
        return;
    }
    GLint stencil_bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    has_stencil = stencil_bits > 0;
    if (!has_stencil) log_printf(LOG_WARN, "cannot create a device with stencil buffer, disabling stencil buffer.");

    std::string version = gl_text(GL_VERSION);
    // Cuts at the first space, so "4.6.0 Driver" gives "4.6.0"; without a space find answers npos
    // and the whole text stays.
    version = version.substr(0, version.find(' '));
    description = "OpenGL " + version + " " + gl_text(GL_RENDERER) + gl_text(GL_VENDOR);
    log_printf(LOG_INFO, "%s", description.c_str());

    glewExperimental = GL_TRUE;
    GLenum status;
    {
        ScopeTimer timing("GLEW initialization");
        status = glewInit();
    }
    // GLEW answers "no GLX display" under an EGL context whose entry points it still resolved.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        log_printf(LOG_ERROR, "unable to initialize GLEW (%s).", reinterpret_cast<const char*>(glewGetErrorString(status)));
        return;
    }
    glGetError();  // GLEW's probing may leave an error behind
    log_printf(LOG_INFO, "GLEW %s", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    context_ok_ = true;
    // A new surface's depth buffer holds whatever was there: the first frame clears it.
    depth_clear_pending = true;
    // Both the extension and its resolved pointers are required, because experimental mode can
    // report one without the other.
    multitexture_ = GLEW_ARB_multitexture && glActiveTextureARB && glClientActiveTextureARB;
    framebuffer_objects_ = GLEW_EXT_framebuffer_object != 0;
    buffer_objects_ = GLEW_ARB_vertex_buffer_object != 0;
    generate_mipmap_ = GLEW_SGIS_generate_mipmap != 0;
    blend_equation_ = glBlendEquation != nullptr;
    // The debugger markers only where the context lists them: with glewExperimental GLEW reports an
    // extension whose entry points merely resolve, and Mesa rejects every such call.
    string_marker_ = glewGetExtension("GL_GREMEDY_string_marker") && glStringMarkerGREMEDY;
    frame_terminator_ = glewGetExtension("GL_GREMEDY_frame_terminator") && glFrameTerminatorGREMEDY;

    GLint value = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &value);
    max_lights = value;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    max_texture_size_ = value;
    if (has_stencil) {
        glClearStencil(0);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilFunc(GL_NOTEQUAL, 1, 1);  // as stencil mode 0 leaves it, so mode 1 always writes 1
    }

    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Rows are packed without padding: a 3-pixel RGB row is 9 bytes, where GL's default alignment
    // of 4 would step 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPointSize(5);
    glClearDepth(1);
    // Equal depth passes, so a later draw on the same plane covers an earlier one.
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    // The tracked property is chosen before the switch goes on; otherwise GL's default, ambient
    // and diffuse, would at once take the current colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    // The white texture on unit 3 closes every texture chain: previous × vertex colour.
    if (multitexture_) {
        glActiveTextureARB(GL_TEXTURE3_ARB);
        glEnable(GL_TEXTURE_2D);
        glGenTextures(1, &white_texture_);
        glBindTexture(GL_TEXTURE_2D, white_texture_);
        const uint32_t white = 0xFFFFFFFF;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        // The default minifying filter wants mipmaps; with this single level the texture would be
        // incomplete and the unit would drop out of the chain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        modulate_sources(GL_PREVIOUS, GL_PRIMARY_COLOR);
        glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    // Unit 0: the constant colour (tint × diffuse) times the layer-0 texture.
    modulate_sources(GL_CONSTANT, GL_TEXTURE);
    // Runs last because the set-up above called GL directly, past the cached unit and texture
    // names.
    forget_device_caches();
}

OpenGLRenderer::~OpenGLRenderer() {
    if (!context_ok_) return;
    // Texture names belong to a context, so it must be current before the delete; if that fails
    // the delete is skipped.
    if (surface_->make_current()) {
        if (white_texture_) glDeleteTextures(1, &white_texture_);
        surface_->done_current();
    }
}

bool OpenGLRenderer::is_ready() { return context_ok_; }

void OpenGLRenderer::forget_device_caches() {
    active_unit_ = -1;
    // Texture names are unsigned 32-bit, so -1 in the 64-bit slot matches none, not even 0, and
    // the next bind reaches GL.
    for (int64_t& bound : bound_texture_) bound = -1;
    vertex_array_on_ = normal_array_on_ = color_array_on_ = false;
    closing_unit_on_ = -1;
    for (bool& on : texcoord_array_on_) on = false;
    // Unknown client state: switch every array off so the cached "off" is true.
    if (context_ok_) {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        // Units 0 to 2 have texture coordinate arrays to switch off; without multitexture there is
        // just the one unit.
        for (int unit = 0; unit < (multitexture_ ? 3 : 1); ++unit) {
            if (multitexture_) glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        if (multitexture_) glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    // 0 is no GL matrix mode, so the next set_matrix_mode goes through.
    matrix_mode_ = 0;
}

// The cache has three states: 1 on, 0 off and -1 unknown, which equals neither request and so
// forces the call. Unit 3 is left active, recorded by select_unit.
void OpenGLRenderer::switch_closing_unit(bool on) {
    if (!multitexture_ || closing_unit_on_ == (on ? 1 : 0)) return;
    select_unit(3);
    if (on) glEnable(GL_TEXTURE_2D);
    else glDisable(GL_TEXTURE_2D);
    closing_unit_on_ = on ? 1 : 0;
}

void OpenGLRenderer::select_unit(int unit) {
    if (active_unit_ == unit) return;
    if (multitexture_) glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    active_unit_ = unit;
}

void OpenGLRenderer::bind_texture_on(int unit, uint32_t name) {
    // The unit is selected even when the texture is already bound, so the caller can go on to set
    // that unit's state.
    select_unit(unit);
    if (bound_texture_[unit] == static_cast<int64_t>(name)) return;
    glBindTexture(GL_TEXTURE_2D, name);
    bound_texture_[unit] = name;
}

void OpenGLRenderer::set_matrix_mode(uint32_t mode) {
    if (matrix_mode_ == mode) return;
    glMatrixMode(mode);
    matrix_mode_ = mode;
}

int32_t OpenGLRenderer::begin_frame() {
    // Meshes still gathered belong before the clear; drawn later they would land on the new frame.
    draw_batch();
    if (!context_ok_) return -1;
    // Other parts of the program (hosted web pages) draw with OpenGL contexts of their own on this
    // thread between frames: the window's context is made current again for each frame.
    if (surface_ && !surface_->make_current()) return -1;
    // The scissor box also limits glClear, so it is off before the whole surface is cleared.
    glDisable(GL_SCISSOR_TEST);
    primitive_count = 0;
    if (dirty.clear_color) {
        GLfloat c[4];
        colour_to_floats(clear_color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        dirty.clear_color = false;
    }
    apply_ambient_light();
    if (dirty.viewport) {
        // glViewport rejects negative sizes; a rectangle with left 100 and right 20 gives a width
        // of 80.
        glViewport(viewport.left, viewport.top, std::abs(viewport.right - viewport.left),
                   std::abs(viewport.bottom - viewport.top));
        dirty.viewport = false;
    }
    if (depth_clear_pending) {
        // glClear obeys the depth mask, so writes are opened for the clear and then put back as
        // depth_writes_on says.
        if (!depth_writes_on) glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!depth_writes_on) glDepthMask(GL_FALSE);
        depth_clear_pending = false;
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return 0;
}

int32_t OpenGLRenderer::end_frame() {
    draw_batch();
    if (!context_ok_) return -1;
    flush();
    // Drawing into a render target presents nothing: no swap, and the frame is not counted.
    if (render_target) return 0;
    if (frame_terminator_) glFrameTerminatorGREMEDY();
    surface_->swap_buffers();
    frame_count += 1;
    return 0;
}

int32_t OpenGLRenderer::render_refresh() {
    begin_frame();
    end_frame();
    return 0;
}

// Reverses the four bytes: 0xFF8000FF becomes 0xFF0080FF, which a little-endian machine stores as
// FF 80 00 FF, the order GL_RGBA bytes are read in.
uint32_t OpenGLRenderer::to_device_color(uint32_t color) { return __builtin_bswap32(color); }

// Clears depth in the middle of a frame and keeps the colours. Gathered meshes are drawn first,
// since they were to be tested against the old depth; with nothing pending the clear is skipped.
int32_t OpenGLRenderer::clear_depth() {
    draw_batch();
    flush();
    if (!context_ok_ || !depth_clear_pending) return 0;
    if (!depth_writes_on) glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!depth_writes_on) glDepthMask(GL_FALSE);
    depth_clear_pending = false;
    return 0;
}

bool OpenGLRenderer::supports_npot_textures() { return false; }

uint64_t OpenGLRenderer::surface_state() const {
    if (!surface_) return 0;
    // Width in the high half, height in the low: 800 × 600 is 800 << 32 | 600. The inner cast to
    // 32 bits stops a negative height from spreading its sign over the width.
    return static_cast<uint64_t>(static_cast<uint32_t>(surface_->width())) << 32 |
           static_cast<uint32_t>(surface_->height());
}

int32_t OpenGLRenderer::max_texture_size() { return max_texture_size_; }

int32_t OpenGLRenderer::set_color_mask(int32_t mask) {
    // Gathered meshes were submitted under the old mask, so they are drawn before it changes.
    draw_batch();
    if (mask == color_mask) return 0;
    color_mask = mask;
    // Bits 1, 2, 4 and 8 open red, green, blue and alpha; mask 7 leaves the destination alpha
    // untouched.
    if (context_ok_) glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    return 0;
}

// Mode 1 lays down a mask in the stencil buffer without touching colour or depth; mode 2 then
// draws inside the mask and mode 3 outside it. Mode 0 ends the test.
int32_t OpenGLRenderer::set_stencil_mode(int32_t mode) {
    draw_batch();
    if (!context_ok_) return 0;
    stencil_mode_ = mode;
    switch (mode) {
    case 0:
        glDisable(GL_STENCIL_TEST);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilFunc(GL_NOTEQUAL, 1, 1);
        break;
    case 1:
        // The function and operation of mode 0 stay: every pixel drawn now writes 1.
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        break;
    case 2:
    case 3:
        // Mode 1 closed the device's masks without changing color_mask or depth_writes_on, so the
        // drawing modes restore them from there.
        glColorMask((color_mask & 1) != 0, (color_mask & 2) != 0, (color_mask & 4) != 0, (color_mask & 8) != 0);
        glDepthMask(depth_writes_on ? GL_TRUE : GL_FALSE);
        // The replace operation stays in force: in mode 3 a drawn pixel becomes 1 and fails the
        // test from then on, while in mode 2 it is 1 already and can be drawn again.
        glStencilFunc(mode == 2 ? GL_EQUAL : GL_NOTEQUAL, 1, 1);
        break;
    default:
        break;
    }
    return 0;
}
