// OpenGLRenderer: device textures, their mipmap levels and render targets.
#include <GL/glew.h>

#include <vector>

#include "renderers/opengl/opengl_renderer.h"
#include "support/core/error_log.h"

namespace {

// `pixel` describes the bytes handed over by the caller, `internal` what GL is asked to store.
struct Formats {
    GLenum pixel;
    GLint internal;
};

// An unknown kind returns false and leaves *out untouched. The BGR kind differs from RGB in the
// order of the caller's bytes; its internal 3 is GL's old component count for a three-channel
// texture.
bool formats_of(uint32_t kind, Formats* out) {
    switch (kind) {
    case TEXTURE_ALPHA: *out = {GL_ALPHA, GL_ALPHA8}; return true;
    case TEXTURE_RGB: *out = {GL_RGB, GL_RGB}; return true;
    case TEXTURE_BGR: *out = {GL_BGR_EXT, 3}; return true;
    case TEXTURE_RGBA: *out = {GL_RGBA, GL_RGBA}; return true;
    default: return false;
    }
}

// Nearest-neighbour scaling of packed pixels of the given size.
void scale_nearest(const std::vector<uint8_t>& from, int32_t fw, int32_t fh, std::vector<uint8_t>& to, int32_t tw,
                   int32_t th, int32_t pixel) {
    // Pixels are tightly packed, so `from` must hold fw × fh × pixel bytes. The cast comes first
    // so that the product is computed in size_t.
    to.resize(static_cast<size_t>(tw) * th * pixel);
    for (int32_t y = 0; y < th; ++y) {
        // Rounding down keeps the source row below fh: from 5 rows to 2, the target rows 0 and 1
        // read source rows 0 and 2. The 64-bit product avoids overflow for large sizes.
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * fh / th);
        for (int32_t x = 0; x < tw; ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * fw / tw);
            const uint8_t* s = &from[(static_cast<size_t>(sy) * fw + sx) * pixel];
            std::copy(s, s + pixel, &to[(static_cast<size_t>(y) * tw + x) * pixel]);
        }
    }
}

const char* frame_buffer_status_text(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: return "FBO has one or several incomplete image attachments.";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return "FBO missing an image attachment.";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "FBO has one or several image attachments with different dimensions.";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "FBO has one or several image attachments with different internal formats.";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return "FBO has invalid draw buffer.";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return "FBO has invalid read buffer.";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return "FBO format unsupported.";
    default: return "FBO unknown error.";
    }
}

}  // namespace

// A renderer without a surface has nothing to switch to and counts as current.
bool OpenGLRenderer::own_context_current() { return !surface_ || surface_->make_current(); }

// Only draws what is pending; the GL objects are not freed here. That is release_texture's work,
// which has to be done before the object is deleted.
OpenGLTexture::~OpenGLTexture() {
    if (auto* renderer = dynamic_cast<OpenGLRenderer*>(device_renderer())) renderer->flush();
}

// Returns a new object that the caller owns, or null for an unknown kind, an empty size or a
// device failure.
Texture* OpenGLRenderer::create_texture(uint32_t kind, uint32_t flags, int32_t width, int32_t height) {
    draw_batch();
    Formats formats;
    if (!context_ok_ || !formats_of(kind, &formats) || width <= 0 || height <= 0) return nullptr;
    auto* t = new OpenGLTexture(kind, flags, width, height);
    t->pixel_format = formats.pixel;
    t->internal_format = static_cast<uint32_t>(formats.internal);
    glGenTextures(1, &t->texture_name);
    if (realize_texture(t) != 0) {
        // Release comes before delete because the destructor does not free the GL name.
        release_texture(t);
        delete t;
        return nullptr;
    }
    count_texture_created(*t, LOG_DEBUG4, false);
    return t;
}

// Expects unit 0 to be active. With 7 cached and 9 used, 7 is bound again; with 9 cached nothing
// is done; with -1 cached the binding is unknown, so 9 is simply recorded.
void OpenGLRenderer::restore_unit0_binding(uint32_t used_name) {
    // The operation bound used_name on unit 0 behind the cache's back when the cache held another.
    if (bound_texture_[0] >= 0 && bound_texture_[0] != static_cast<int64_t>(used_name))
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound_texture_[0]));
    else if (bound_texture_[0] < 0)
        bound_texture_[0] = used_name;
}

// Gives the texture its storage and sampling settings, without content. Unit 0 is borrowed for the
// work and handed back through restore_unit0_binding.
int32_t OpenGLRenderer::realize_texture(Texture* texture) {
    if (!own_context_current()) return -1;
    draw_batch();
    ++device_changes;  // what the texture shows changes without a draw of this frame
    auto* t = dynamic_cast<OpenGLTexture*>(texture);
    Formats formats;
    if (!context_ok_ || !t || !formats_of(t->kind, &formats)) return -1;
    // The result below is read from the error flags: errors that earlier calls left in them are not
    // this texture's (a driver may hold several flags; a lost context would report forever).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    select_unit(0);
    glBindTexture(GL_TEXTURE_2D, t->texture_name);
    t->hardware_mipmaps = t->mipmaps && generate_mipmap_;
    // Has to be set before the image call, since the driver builds the levels when level 0 is
    // specified.
    if (generate_mipmap_) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, t->hardware_mipmaps ? GL_TRUE : GL_FALSE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(t->internal_format), t->width, t->height, 0, t->pixel_format,
                 GL_UNSIGNED_BYTE, nullptr);
    software_mipmaps(*t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    // Sampling stops at level 3, an eighth of the size: a texture 256 wide is not sampled below
    // 32.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, 3);
    restore_unit0_binding(t->texture_name);
    // The flags were drained above, so an error found here comes from the calls in between, the
    // software levels included.
    return glGetError() == GL_NO_ERROR ? 0 : -1;
}

int32_t OpenGLRenderer::release_texture(Texture* texture) {
    if (!own_context_current()) return -1;
    draw_batch();
    ++device_changes;  // what the texture shows changes without a draw of this frame
    auto* t = dynamic_cast<OpenGLTexture*>(texture);
    if (!context_ok_ || !t) return -1;
    // GL may hand a deleted name to the next new texture. An entry left in the cache would make
    // that texture look bound already, and its bind would be skipped.
    for (int64_t& bound : bound_texture_)
        if (bound == static_cast<int64_t>(t->texture_name)) bound = -1;
    // Done before the name is deleted: leaving a target without a frame buffer copies the drawn
    // pixels into the texture.
    if (render_target == texture) set_render_target(nullptr);
    // A second release finds the name 0 and is not counted again.
    bool counted = t->texture_name != 0;
    glDeleteTextures(1, &t->texture_name);
    t->texture_name = 0;
    if (framebuffer_objects_) {
        if (t->frame_buffer) glDeleteFramebuffersEXT(1, &t->frame_buffer);
        if (t->render_buffer) glDeleteRenderbuffersEXT(1, &t->render_buffer);
    }
    t->frame_buffer = t->render_buffer = 0;
    forget_texture(texture);
    if (counted) count_texture_dropped(*t, LOG_DEBUG4, false);
    return 0;
}

int32_t OpenGLRenderer::update_texture(Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                       const void* pixels) {
    if (!own_context_current()) return -1;
    draw_batch();
    ++device_changes;  // what the texture shows changes without a draw of this frame
    auto* t = dynamic_cast<OpenGLTexture*>(texture);
    // The rectangle must lie wholly inside the texture; one that sticks out is refused, not
    // clipped.
    if (!context_ok_ || !t || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > t->width ||
        y + height > t->height)
        return -1;
    select_unit(0);
    glBindTexture(GL_TEXTURE_2D, t->texture_name);
    // A full-size update specifies level 0 anew, while a smaller one writes into the existing
    // storage.
    if (x == 0 && y == 0 && width == t->width && height == t->height)
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(t->internal_format), width, height, 0, t->pixel_format,
                     GL_UNSIGNED_BYTE, pixels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, t->pixel_format, GL_UNSIGNED_BYTE, pixels);
    // The lower levels still show the old picture, so they are rebuilt even after a partial
    // update. With hardware mipmaps this returns at once and the driver does it.
    software_mipmaps(*t);
    restore_unit0_binding(t->texture_name);
    return 0;
}

// The destination must have room for all of level 0, whatever rectangle is passed.
int32_t OpenGLRenderer::read_texture(Texture* texture, int32_t, int32_t, int32_t, int32_t, void* destination) {
    if (!own_context_current()) return -1;
    draw_batch();
    auto* t = dynamic_cast<OpenGLTexture*>(texture);
    if (!context_ok_ || !t || !destination) return -1;
    // An active unit that is not known (-1) falls back to unit 0. The bind goes through the cache,
    // so nothing has to be restored afterwards.
    int unit = active_unit_ < 0 ? 0 : active_unit_;
    select_unit(unit);
    glEnable(GL_TEXTURE_2D);
    bind_texture_on(unit, t->texture_name);
    glGetTexImage(GL_TEXTURE_2D, 0, t->pixel_format, GL_UNSIGNED_BYTE, destination);
    return 0;
}

// Level after level down to 1×1, each scaled from the previous by nearest neighbour (the texture
// is bound on the active unit).
void OpenGLRenderer::software_mipmaps(OpenGLTexture& t) {
    if (t.hardware_mipmaps || !t.mipmaps || (t.width == 1 && t.height == 1) || t.byte_size <= 0) return;
    std::vector<uint8_t> level(static_cast<size_t>(t.byte_size)), next;
    // Level 0 is read back from the device, not taken from the caller, so this also works after an
    // update of just a part.
    glGetTexImage(GL_TEXTURE_2D, 0, t.pixel_format, GL_UNSIGNED_BYTE, level.data());
    int32_t w = t.width, h = t.height;
    // A side that reaches 1 stays there while the other goes on halving: 8×2 gives 4×1, 2×1 and
    // 1×1 as levels 1 to 3.
    for (GLint index = 1; w > 1 || h > 1; ++index) {
        int32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        scale_nearest(level, w, h, next, nw, nh, t.bytes_per_pixel);
        glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(t.internal_format), nw, nh, 0, t.pixel_format,
                     GL_UNSIGNED_BYTE, next.data());
        // The level just built becomes the source of the next; swapping reuses both buffers
        // instead of copying.
        level.swap(next);
        w = nw;
        h = nh;
    }
}

// Binds directly, without the caches, which suits its caller: set_render_target has just forgotten
// them. The filter is set to plain linear so that sampling the target uses level 0 alone.
void OpenGLRenderer::attach_frame_buffer(OpenGLTexture& t) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t.texture_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (framebuffer_objects_) {
        glGenRenderbuffersEXT(1, &t.render_buffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, t.render_buffer);
        // The depth buffer takes the texture's size because this extension requires all
        // attachments to have equal dimensions.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, t.width, t.height);
        glGenFramebuffersEXT(1, &t.frame_buffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, t.frame_buffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, t.texture_name, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, t.render_buffer);
        GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        // The window's frame buffer is bound again whatever the status; set_render_target binds
        // the new one itself if it was kept.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
            log_printf(LOG_INFO, "%s", frame_buffer_status_text(status));
            // A refused frame buffer is removed with its depth buffer, and the zero names steer
            // set_render_target to copying.
            glDeleteFramebuffersEXT(1, &t.frame_buffer);
            glDeleteRenderbuffersEXT(1, &t.render_buffer);
            t.frame_buffer = t.render_buffer = 0;
        }
    }
    t.flags |= kTextureRenderTarget;  // without a frame buffer the target works by copying
}

// Ends the previous target, then starts the new one. Null, or a texture of another renderer, makes
// the window the target again.
int32_t OpenGLRenderer::set_render_target(Texture* texture) {
    draw_batch();
    ++device_changes;  // what the texture shows changes without a draw of this frame
    if (!context_ok_) return -1;
    // The colour mask is opened, all state is marked dirty and the device caches are forgotten, so
    // the next draw sets everything up afresh for the new target.
    color_mask = 0xF;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mark_all_dirty();
    forget_device_caches();
    if (auto* previous = dynamic_cast<OpenGLTexture*>(render_target)) {
        if (framebuffer_objects_ && previous->frame_buffer) {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        } else {
            // Without a frame buffer the target was drawn into the window's buffer. Its lower-left
            // width × height pixels are copied out now, before later draws cover them.
            glBindTexture(GL_TEXTURE_2D, previous->texture_name);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, previous->width, previous->height);
        }
    }
    auto* t = dynamic_cast<OpenGLTexture*>(texture);
    render_target = t;
    if (!t) return 0;
    // A target is prepared once; a texture that carries the render-target flag from its creation
    // is filled by copying.
    if (!(t->flags & kTextureRenderTarget)) attach_frame_buffer(*t);
    if (framebuffer_objects_ && t->frame_buffer) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, t->frame_buffer);
    // Clearing depth obeys the depth mask, so writing is switched on for the pending clear. The
    // material's own setting returns with the next applied state, as everything was marked dirty
    // above.
    depth_writes_on = true;
    glDepthMask(GL_TRUE);
    depth_clear_pending = true;
    return 0;
}
