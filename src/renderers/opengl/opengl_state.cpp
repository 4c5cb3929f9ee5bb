// OpenGLRenderer: applying the dirty state cache and drawing one mesh component.
#include <GL/glew.h>

#include <cstddef>

#include "support/geometry/visual_matrix.h"
#include "renderers/effect_record.h"
#include "renderers/opengl/glsl_shader.h"
#include "renderers/opengl/opengl_renderer.h"

namespace {

// A row of the table below. The equation is used only where the context offers glBlendEquation;
// the two factors are set in either case.
struct BlendFunction {
    GLenum source, destination, equation;
};

// Blend modes 1-20; modes 21 and above only switch blending on.
const BlendFunction kBlendModes[20] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},            // 1 normal
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_FUNC_ADD},                  // 2 interpolation
    {GL_ONE, GL_ONE, GL_FUNC_ADD},                                  // 3 additive
    {GL_ONE_MINUS_DST_COLOR, GL_DST_ALPHA, GL_FUNC_ADD},            // 4 alpha_modulate
    {GL_SRC_COLOR, GL_DST_ALPHA, GL_FUNC_ADD},                      // 5 stamp
    {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_FUNC_ADD},                      // 6 multiply
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},                  // 7 screen
    {GL_ONE, GL_ONE, GL_MAX},                                       // 8 lighten
    {GL_SRC_ALPHA, GL_SRC_COLOR, GL_FUNC_ADD},                      // 9 darken
    {GL_SRC_COLOR, GL_DST_COLOR, GL_FUNC_ADD},                      // 10 soft_dodge
    {GL_SRC_COLOR, GL_SRC_ALPHA, GL_FUNC_ADD},                      // 11 soft_burn
    {GL_ONE, GL_DST_COLOR, GL_FUNC_ADD},                            // 12 color_dodge
    {GL_DST_ALPHA, GL_ONE_MINUS_DST_COLOR, GL_FUNC_SUBTRACT},       // 13 color_burn
    {GL_SRC_COLOR, GL_ONE, GL_FUNC_ADD},                            // 14 warm_burn
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_SUBTRACT},             // 15 heavy_burn
    {GL_ONE, GL_DST_COLOR, GL_FUNC_SUBTRACT},                       // 16 super_burn
    {GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_FUNC_ADD},            // 17 inverse_burn
    {GL_ONE_MINUS_DST_COLOR, GL_DST_COLOR, GL_FUNC_ADD},            // 18 difference
    {GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_FUNC_ADD},                  // 19 exclusion
    {GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD},                            // 20 plasma
};

void switch_cap(GLenum cap, bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

// A null layer and a texture of another renderer both fail the cast and give 0.
// apply_texture_layer reads 0 as "nothing to sample": unit 0 then takes the white texture, units 1
// and 2 are switched off.
uint32_t texture_name_of(const texture& layer) {
    auto* device = dynamic_cast<OpenGLTexture*>(layer.TEXTURE);
    return device ? device->texture_name : 0;
}

// Whether every vertex colour is opaque white, so that multiplying by it changes nothing.
bool colours_all_white(const mesh_component& component) {
    // The scan stops at the first vertex that is not white, so only an all-white mesh pays for the
    // whole pass. White is the same in either byte order, so the test holds for swapped device
    // colours too.
    for (int32_t i = 0; i < component.vertex_count; ++i)
        if (component.vertices[i].color != 0xFFFFFFFFu) return false;
    return true;
}

// Primitive kind and how many primitives n indices make; false for an unknown kind.
bool primitive_of(int32_t kind, int32_t n, GLenum* mode, int32_t* count) {
    // The count feeds the primitive statistics, while the draw call gets the index count itself.
    // Integer division drops incomplete primitives: 7 indices of kind 3 count as 2 triangles, and
    // 7 indices of kind 4 as 5.
    switch (kind) {
    case 0: *mode = GL_POINTS; *count = n; return true;
    case 1: *mode = GL_LINES; *count = n / 2; return true;
    case 2: *mode = GL_LINE_STRIP; *count = n - 1; return true;
    case 3: *mode = GL_TRIANGLES; *count = n / 3; return true;
    case 4: *mode = GL_TRIANGLE_STRIP; *count = n - 2; return true;
    case 5: *mode = GL_TRIANGLE_FAN; *count = n - 2; return true;
    default: return false;
    }
}

}  // namespace

// Red sits in the highest byte and alpha in the lowest: 0xFF800040 gives 1.0, 0.502, 0.0 and
// 0.251.
void colour_to_floats(uint32_t colour, float out[4]) {
    out[0] = ((colour >> 24) & 0xFF) / 255.0f;
    out[1] = ((colour >> 16) & 0xFF) / 255.0f;
    out[2] = ((colour >> 8) & 0xFF) / 255.0f;
    out[3] = (colour & 0xFF) / 255.0f;
}

// The order matters: the unit-0 constant is rebuilt before apply_material, because that call
// lowers the diffuse and lighting flags the constant's test reads.
void OpenGLRenderer::apply_state() {
    // The fixed pipeline keeps world and view as one modelview matrix, so a change of either
    // reloads the product, world first and then view.
    if (dirty.view || dirty.world) {
        mat4 modelview = mat4_then(world, view);
        set_matrix_mode(GL_MODELVIEW);
        glLoadMatrixf(modelview.m);
        dirty.view = dirty.world = false;
    }
    if (dirty.projection) {
        set_matrix_mode(GL_PROJECTION);
        glLoadMatrixf(projection.m);
        dirty.projection = false;
    }
    // The constant is a product of tint and diffuse, so a change on either side rebuilds it. Only
    // the tint flag is lowered here; the material flags must stay up because apply_material still
    // has to send those values to the device.
    if (dirty.tint || dirty.material.diffuse || dirty.material.lighting) {
        GLfloat product[4];
        constant_colour(product);
        select_unit(0);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, product);
        dirty.tint = false;
    }
    if (dirty.blend_mode) apply_blend_mode();
    if (dirty.fog) apply_fog();
    // The changed flag gates the whole material: a single field flag raised without it is not
    // looked at here. That is why disable_color_array raises both.
    if (dirty.material.changed) apply_material();
}

void OpenGLRenderer::constant_colour(float out[4]) const {
    GLfloat t[4], d[4];
    colour_to_floats(tint, t);
    colour_to_floats(material_cache.diffuse, d);
    // A tint of 0xFFFFFF80 over a diffuse of 0xFF0000FF gives 1, 0, 0, 0.502: each channel scales
    // on its own, alpha included.
    for (int i = 0; i < 4; ++i) out[i] = t[i] * d[i];
}

void OpenGLRenderer::apply_blend_mode() {
    dirty.blend_mode = false;
    if (blend_mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // A mode outside the table keeps the factors and equation that the last listed mode left on
    // the device.
    if (blend_mode < 1 || blend_mode > 20) return;
    // Modes count from 1 and rows from 0, so mode 3 reads row 2.
    const BlendFunction& f = kBlendModes[blend_mode - 1];
    glBlendFunc(f.source, f.destination);
    // Sent for each listed mode, not just the unusual ones, or the GL_MAX of mode 8 would stay in
    // force for the next mode. Without glBlendEquation only the factors count, and mode 8 then
    // sets the same state as mode 3.
    if (blend_equation_) glBlendEquation(f.equation);
}

void OpenGLRenderer::apply_fog() {
    dirty.fog = false;
    // While fog is off its parameters are not sent. Nothing is lost by that, since switching it on
    // goes through the branch below, which sends mode, range or density and colour together.
    if (!fog.enabled) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    // Linear fog fades between two distances: with start 100 and end 300, a fragment at distance
    // 200 is half fog colour. The exponential mode uses the density instead and ignores both
    // distances.
    if (fog.linear) {
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, fog.start);
        glFogf(GL_FOG_END, fog.end);
    } else {
        glFogi(GL_FOG_MODE, GL_EXP);
        glFogf(GL_FOG_DENSITY, fog.density);
    }
    GLfloat colour[4];
    colour_to_floats(fog.color, colour);
    glFogfv(GL_FOG_COLOR, colour);
}

// Brings texture unit `layer` (0 to 2) in line with the same layer of the cached material. The
// texture is bound first because the filter and wrap calls act on whatever the active unit has
// bound. For a layer without a texture the other flags stay raised here, so those settings are
// applied once a texture arrives.
void OpenGLRenderer::apply_texture_layer(int layer) {
    texture* layers[3] = {&material_cache.texture0, &material_cache.texture1, &material_cache.texture2};
    texture& t = *layers[layer];
    TextureLayerDirty& d = dirty.material.layers[layer];
    if (d.TEXTURE) {
        uint32_t name = texture_name_of(t);
        if (layer == 0) {
            // Unit 3 multiplies by the vertex colour, but a fixed-function unit does nothing
            // without a usable texture. The white one lets it run without altering the colour.
            if (multitexture_) bind_texture_on(3, white_texture_);
            select_unit(0);
            glEnable(GL_TEXTURE_2D);
            // Unit 0 stays enabled even for an untextured material. Its environment brings in the
            // tint and diffuse constant, and a disabled unit would skip that step; sampling white
            // leaves the constant unchanged.
            bind_texture_on(0, name ? name : white_texture_);
        } else {
            select_unit(layer);
            // Without a device texture the unit is switched off and hands its input on unchanged,
            // so the old binding can stay where it is.
            switch_cap(GL_TEXTURE_2D, name != 0);
            if (name) bind_texture_on(layer, name);
        }
        d.TEXTURE = false;
    }
    if (t.TEXTURE) {
        select_unit(layer);
        // The bias belongs to the texture unit, unlike the filters and wrap modes below, which are
        // stored in the texture object.
        if (d.lod_bias) glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, t.lod_bias);
        if (d.transform) {
            // Angles are in degrees. Each later line puts its step in front of the matrix built so
            // far, so a coordinate is translated first, then scaled, then rotated about x, y and
            // z. With translate 0.5 and scale 2, u = 0.25 becomes (0.25 + 0.5) × 2 = 1.5.
            mat4 m = mat4_then(mat4_rotation_x(t.rotate.x * 3.14159265f / 180), mat4_rotation_y(t.rotate.y * 3.14159265f / 180));
            m = mat4_then(m, mat4_rotation_z(t.rotate.z * 3.14159265f / 180));
            m = mat4_then(mat4_scaling(t.scale.x, t.scale.y, t.scale.z), m);
            m = mat4_then(mat4_translation(t.translate.x, t.translate.y, t.translate.z), m);
            set_matrix_mode(GL_TEXTURE);
            glLoadMatrixf(m.m);
        }
        if (d.has_mipmaps) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Layer 0 takes the nearest level and filters within it; the other layers take the
            // nearest texel in two levels and blend between those.
            GLint with = layer == 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
            // A texture made without levels (mipmapping switched off when it was made) would be
            // incomplete under a mipmap filter, and draw white, whatever the material asks.
            const bool levels = t.has_mipmaps && t.TEXTURE->mipmaps;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels ? with : GL_LINEAR);
        }
        if (d.wrap_s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrap_s ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        if (d.wrap_t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrap_t ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        if (d.wrap_r) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, t.wrap_r ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        d.lod_bias = d.transform = d.has_mipmaps = d.wrap_s = d.wrap_t = d.wrap_r = false;
        // These flags have no device call here; they are lowered so that the layer does not stay
        // dirty.
        d.priority = d.has_border = d.TEXTURE_TYPE = false;
    }
    d.changed = false;
}

// Sends only the fields whose flag is raised and lowers the flags on the way. Several calls act on
// the active texture unit, so each group selects its unit first.
void OpenGLRenderer::apply_material() {
    MaterialDirty& d = dirty.material;
    const material& m = material_cache;
    d.transparency = false;
    if (d.transparent_alpha_ref) {
        // The value only decides whether the test is on; the threshold is fixed. With the test on,
        // a fragment of alpha 0.5 is dropped and one of 0.51 is kept.
        if (m.transparent_alpha_ref < 1) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.5f);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
        d.transparent_alpha_ref = false;
    }
    if (d.additive_color || d.transparent_alpha_channel) {
        select_unit(0);
        // GL_REPLACE takes the texture's colour without the constant. The combine settings that
        // follow are stored in the unit all the same, but they act only while the mode is
        // GL_COMBINE.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m.additive_color ? GL_REPLACE : GL_COMBINE);
        // A glyph page gives only its alpha; the colour is the constant × the vertex colour, once.
        // The closing unit multiplies by the vertex colour (or is off while every vertex is white),
        // so unit 0 passes the constant alone; without it unit 0 is the only one to multiply.
        const bool alpha_only = m.transparent_alpha_channel;
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, alpha_only && multitexture_ ? GL_REPLACE : GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, alpha_only && !multitexture_ ? GL_PRIMARY_COLOR : GL_TEXTURE);
        d.additive_color = d.transparent_alpha_channel = false;
    }
    // Layers 1 and 2 need units of their own, so without multitexturing just layer 0 is applied.
    if (multitexture_) {
        apply_texture_layer(1);
        apply_texture_layer(2);
    }
    apply_texture_layer(0);
    // The fourth entry has no material layer behind it, since unit 3 is the closing unit; its
    // flags are simply reset.
    d.layers[3] = TextureLayerDirty{};
    if (d.effect) apply_effect_shader();
    d.effect = false;

    select_unit(0);
    GLfloat colour[4];
    if (d.ambient) {
        colour_to_floats(m.ambient, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    }
    if (d.diffuse) {
        colour_to_floats(m.diffuse, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    }
    if (d.emissive) {
        colour_to_floats(m.emissive, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
    }
    if (d.specular || d.shininess) {
        // With a shininess, the highlight is kept apart and added after texturing, so the texture
        // does not darken it. With 0, neither exponent nor specular colour is sent.
        if (m.shininess != 0) {
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
            colour_to_floats(m.specular, colour);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
        } else {
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
        }
    }
    d.ambient = d.diffuse = d.emissive = d.specular = d.shininess = false;
    if (d.render_mode) {
        // Any other render mode leaves the polygon mode as it was, though its flag is lowered
        // below.
        if (m.render_mode == RENDER_MODE_NORMAL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        else if (m.render_mode == RENDER_MODE_WIREFRAME) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        d.render_mode = false;
    }
    if (d.gouraud_shading) glShadeModel(m.gouraud_shading ? GL_SMOOTH : GL_FLAT);
    if (d.lighting) {
        switch_cap(GL_LIGHTING, m.lighting);
        // This sets the same GL state as the shininess step above and runs after it, so when both
        // flags are raised the lighting value decides.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, m.lighting ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    }
    if (d.zbuffer) switch_cap(GL_DEPTH_TEST, m.zbuffer);
    if (d.zwrite_enable) {
        glDepthMask(m.zwrite_enable ? GL_TRUE : GL_FALSE);
        // Mirrors the device's depth mask; draw_mesh_component reads it to tell whether a draw has
        // written depth.
        depth_writes_on = m.zwrite_enable;
    }
    if (d.backface_culling) switch_cap(GL_CULL_FACE, m.backface_culling);
    // Normals pass through the modelview matrix, so a scaled world changes their length and with
    // it the brightness of lit surfaces; normalising restores unit length.
    if (d.normalize_normals) switch_cap(GL_NORMALIZE, m.normalize_normals);
    d.gouraud_shading = d.lighting = d.zbuffer = d.zwrite_enable = d.backface_culling = d.normalize_normals = false;
    d.bilinear_filter = d.trilinear_filter = d.anisotropic_filter = false;
    d.changed = false;
}

namespace {

// Compiles the sides whose text changed and links once when either did; dirty flags are lowered.
void refresh_shader_program(Shader& shader) {
    // Read before the flags are lowered, so two changed sides cost one link. The link runs even
    // after a failed compile; the compiled flags then keep apply_effect_draw_state from sending
    // uniforms to the failed side.
    const bool relink = shader.vertex_dirty || shader.fragment_dirty;
    if (shader.vertex_dirty) shader.vertex_compiled = shader.compile_vertex_program(shader.vertex_program) == 0;
    if (shader.fragment_dirty)
        shader.fragment_compiled = shader.compile_fragment_program(shader.fragment_program) == 0;
    if (relink) shader.link();
    shader.vertex_dirty = shader.fragment_dirty = false;
}

}  // namespace

void OpenGLRenderer::apply_effect_shader() {
    // An effect without a shader is treated like no effect: whichever shader was bound before is
    // unbound.
    Shader* shader = material_cache.effect ? material_cache.effect->SHADER : nullptr;
    if (shader) {
        refresh_shader_program(*shader);
        shader->bind();
    } else if (bound_shader_) {
        bound_shader_->unbind();
    }
    bound_shader_ = shader;
}

void OpenGLRenderer::forget_effect(const struct effect* gone) {
    // Gathered meshes may still use the effect, so they are drawn before anything forgets it.
    draw_batch();
    NullRenderer::forget_effect(gone);
    // Reads the effect's SHADER, so the effect must still be alive during this call. The pointer
    // is dropped even without a context; otherwise the next effect change would call unbind
    // through it.
    if (gone && bound_shader_ && bound_shader_ == gone->SHADER) {
        if (context_ok_) bound_shader_->unbind();
        bound_shader_ = nullptr;
    }
}

void OpenGLRenderer::apply_effect_draw_state() {
    if (!context_ok_) return;
    const effect* e = material_cache.effect;
    if (Shader* shader = e ? e->SHADER : nullptr) {
        // A program text may change while the same effect stays applied: it is compiled again here.
        if (shader->vertex_dirty || shader->fragment_dirty) {
            refresh_shader_program(*shader);
            shader->bind();
        }
        // Each side gets its uniforms only if it compiled. They are sent again for every draw
        // because their values may change while the effect stays the same.
        if (shader->vertex_compiled) {
            shader->begin_vertex_uniforms();
            for (const UniformRecord& u : shader->vertex_uniforms) shader->set_vertex_uniform(u);
        }
        if (shader->fragment_compiled) {
            // Set before begin_fragment_uniforms so that the value is in place when the uniforms
            // are started; other shader kinds are passed over.
            if (auto* glsl = dynamic_cast<GLSLShader*>(shader)) glsl->eye_position = eye_position;
            shader->begin_fragment_uniforms();
            for (const UniformRecord& u : shader->fragment_uniforms) shader->set_fragment_uniform(u);
        }
    }
    if (e && e->clip_rect) {
        // Clip rectangles count from the top edge, glScissor from the bottom. On a surface 600
        // high, clip_y 50 with clip_height 100 gives a lower edge of 600 - 50 - 100 = 450.
        glScissor(static_cast<GLint>(e->clip_x),
                  surface_->height() - static_cast<GLint>(e->clip_y) - static_cast<GLint>(e->clip_height),
                  static_cast<GLsizei>(e->clip_width), static_cast<GLsizei>(e->clip_height));
        glEnable(GL_SCISSOR_TEST);
    } else {
        // The scissor is global GL state; left on, it would cut the next draw to this effect's
        // rectangle.
        glDisable(GL_SCISSOR_TEST);
    }
}

void OpenGLRenderer::disable_vertex_array() {
    if (!vertex_array_on_) return;
    glDisableClientState(GL_VERTEX_ARRAY);
    vertex_array_on_ = false;
}

void OpenGLRenderer::set_vertex_array(int32_t stride, const void* pointer) {
    if (!vertex_array_on_) glEnableClientState(GL_VERTEX_ARRAY);
    vertex_array_on_ = true;
    // The pointer is sent on every call: GL ties it to the buffer object bound at this moment, so
    // an equal offset may still mean other data. The buffer must therefore be bound, or unbound,
    // before the array setters run.
    glVertexPointer(3, GL_FLOAT, stride, pointer);
}

void OpenGLRenderer::disable_normal_array() {
    if (!normal_array_on_) return;
    glDisableClientState(GL_NORMAL_ARRAY);
    normal_array_on_ = false;
}

void OpenGLRenderer::set_normal_array(int32_t stride, const void* pointer) {
    if (!normal_array_on_) glEnableClientState(GL_NORMAL_ARRAY);
    normal_array_on_ = true;
    glNormalPointer(GL_FLOAT, stride, pointer);
}

void OpenGLRenderer::disable_texcoord_array(int unit) {
    // Unit 3 has no coordinate array, as its white texture looks the same at any coordinate.
    // Without multitexturing only unit 0 exists.
    if (unit == 3 || (unit > 0 && !multitexture_) || !texcoord_array_on_[unit]) return;
    // The client-side active unit is separate from the one select_unit caches and is not cached
    // itself, so it is set before each coordinate array call.
    if (multitexture_) glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    texcoord_array_on_[unit] = false;
}

void OpenGLRenderer::set_texcoord_array(int unit, int32_t stride, const void* pointer) {
    if (unit == 3 || (unit > 0 && !multitexture_)) return;
    if (multitexture_) glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    if (!texcoord_array_on_[unit]) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    texcoord_array_on_[unit] = true;
    glTexCoordPointer(2, GL_FLOAT, stride, pointer);
}

void OpenGLRenderer::disable_color_array() {
    if (!color_array_on_) return;
    glDisableClientState(GL_COLOR_ARRAY);
    color_array_on_ = false;
    // Without the array the material colour applies again.
    dirty.material.diffuse = dirty.material.changed = true;
}

void OpenGLRenderer::set_color_array(int32_t stride, const void* pointer) {
    if (!color_array_on_) glEnableClientState(GL_COLOR_ARRAY);
    color_array_on_ = true;
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, pointer);
}

// Draws one component at once with its own material. The open batches go first, so that they are
// drawn before this component and with the state they were gathered under. Empty input returns 0,
// an unknown primitive kind returns -1 before any state is touched.
int32_t OpenGLRenderer::draw_mesh_component(mesh_component& component) {
    draw_batch();
    if (!context_ok_ || component.vertex_count <= 0 || component.index_count <= 0 || !component.vertices) return 0;
    GLenum mode;
    int32_t primitives;
    if (!primitive_of(component.primitive_type, component.index_count, &mode, &primitives)) return -1;
    if (string_marker_) glStringMarkerGREMEDY(0, "drawMeshComponent");
    primitive_count += primitives;
    // Has to come before the array setup, since the layer tests below and apply_state read the
    // material from the cache.
    set_material(component.material);

    // Vertex data comes from a buffer object when the component carries a buffer cell (uploaded
    // once), else from client memory; the buffer binding is cleared for client-memory draws.
    const char* base = reinterpret_cast<const char*>(component.vertices);
    auto* cell = static_cast<GLuint*>(component.VBO);
    if (cell && buffer_objects_) {
        // The cell holds the buffer's name, 0 meaning not uploaded yet. Later edits of the
        // vertices do not reach an existing buffer; release_mesh_buffers zeroes the cell, and the
        // next draw uploads afresh.
        if (*cell == 0) {
            glGenBuffersARB(1, cell);
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, *cell);
            glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(component.vertex_count) * sizeof(vertex),
                            component.vertices, GL_STATIC_DRAW_ARB);
        } else {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, *cell);
        }
        // With a buffer bound, GL reads the pointer arguments as byte offsets into it, so the base
        // becomes null and each array passes just its field's offset.
        base = nullptr;
    } else if (buffer_objects_) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
    const GLsizei stride = sizeof(vertex);
    set_vertex_array(stride, base + offsetof(vertex, position));
    const texture* layers[3] = {&material_cache.texture0, &material_cache.texture1, &material_cache.texture2};
    for (int unit : {1, 2, 0}) {
        // All units share the one uv set of the vertex; layers differ through their texture
        // matrices.
        if (layers[unit]->TEXTURE) set_texcoord_array(unit, stride, base + offsetof(vertex, uv));
        else disable_texcoord_array(unit);
    }
    set_normal_array(stride, base + offsetof(vertex, normal));
    set_color_array(stride, base + offsetof(vertex, color));
    // Returns the client side to unit 0 even if the loop made no call for it, as happens when its
    // array was already off.
    if (multitexture_) glClientActiveTextureARB(GL_TEXTURE0_ARB);

    apply_state();
    // A buffer object holds the colours of its upload, which client memory may no longer show.
    switch_closing_unit(material_cache.lighting || base == nullptr || !colours_all_white(component));
    // Must follow apply_state, which may just have bound another shader: the uniforms belong to
    // the one now in use.
    apply_effect_draw_state();
    // One pass by the material's render mode (fill or lines); the mode applied stays cached, so a
    // following component with another mode is seen as a change.
    if (component.indices) glDrawElements(mode, component.index_count, GL_UNSIGNED_SHORT, component.indices);
    else glDrawArrays(mode, 0, component.vertex_count);
    // Records that the depth buffer now holds values from a draw.
    if (depth_writes_on) depth_clear_pending = true;
    return 0;
}

int32_t OpenGLRenderer::release_mesh_buffers(mesh_component& component) {
    // A gathered mesh may belong to this component, so the batches are drawn while its buffer
    // still exists.
    draw_batch();
    auto* cell = static_cast<GLuint*>(component.VBO);
    if (context_ok_ && buffer_objects_ && cell && *cell) {
        glDeleteBuffersARB(1, cell);
        *cell = 0;
    }
    return 0;
}
